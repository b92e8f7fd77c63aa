// Byte streams: the abstract stream, a growable memory stream, a file stream and a stream that
// only counts.
#pragma once

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/ustring.h"

namespace zortf {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Read and Write move up to count bytes and return how many they moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t size) = 0;

  // Hands bytes a stream still holds to where they go; raises when that fails.
  virtual void Flush() {}

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }

  // Move exactly count bytes or raise EReadError "Stream read error" / EWriteError
  // "Stream write error".
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count) {
    // Into the room of a stream that gathers its writes, without a call, while the bytes fit.
    if (count > 0 && count <= room_ - put_) {
      std::memcpy(put_, buffer, static_cast<size_t>(count));
      put_ += count;
      return;
    }
    WriteThroughStream(buffer, count);
  }
  void WriteBytes(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); }

  // Copies count bytes from source's position on; count 0 copies the whole source from its start.
  // Returns the number of bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);

  // From now on a write that would take the stream beyond maxSize bytes calls `beyond` with the
  // size it would reach, and `beyond` raises. It is checked where a write does not fit the
  // stream's room, so a stream that gathers its writes is stopped at most one room past the size.
  void LimitSize(int64_t maxSize, std::function<void(int64_t)> beyond) {
    maxSize_ = maxSize;
    beyond_ = std::move(beyond);
  }

 protected:
  // Where a stream that gathers its writes takes more bytes: WriteBuffer copies them to put_ and
  // moves put_ on, up to room_; such a stream counts what lies before put_ as written, in each of
  // its own operations. Both null (no room) in other streams.
  uint8_t* put_ = nullptr;
  uint8_t* room_ = nullptr;

  // Raises the EWriteError "Stream write error" of a write the stream did not take whole.
  [[noreturn]] virtual void ThrowWriteError();

 private:
  void WriteThroughStream(const void* buffer, int64_t count);

  int64_t maxSize_ = -1;  // none
  std::function<void(int64_t)> beyond_;
};

class TMemoryStream : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t size) override;

  void Clear();
  // ReadBuffer without a virtual call, for the many small reads of a record stream.
  void ReadExact(void* buffer, size_t count) {
    if (pos_ < 0 || static_cast<size_t>(pos_) + count > data_.size()) ThrowReadError();
    std::memcpy(buffer, data_.data() + pos_, count);
    pos_ += static_cast<int64_t>(count);
  }
  // Reserves room for `capacity` bytes without changing the size.
  void Reserve(int64_t capacity) { data_.reserve(static_cast<size_t>(capacity)); }
  const uint8_t* Memory() const { return data_.data(); }
  uint8_t* Memory() { return data_.data(); }
  std::string_view View() const {
    return std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size());
  }
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

 private:
  [[noreturn]] static void ThrowReadError();

  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// A stream that keeps none of the bytes written to it, only where they would stand: the output of
// a run that nobody reads. Reading it gives nothing; copying it into another such stream moves
// both positions on, and into any other stream raises EReadError "Stream read error".
class TDiscardStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return size_; }
  void SetSize(int64_t size) override;

 private:
  int64_t pos_ = 0;
  int64_t size_ = 0;
};

// File modes of TFileStream.
enum class TFileMode {
  fmCreate,         // create or empty the file, then read and write it
  fmOpenRead,       // an existing file, reading only
  fmOpenWrite,      // an existing file, writing only
  fmOpenReadWrite,  // an existing file
};

// A stream over a file (UTF-8 file name on this system). Writes are gathered in a buffer (the
// stream's room) that goes to the file before any other operation and when the stream is destroyed. Opening failures raise EFCreateError
// "Cannot create file "<name>". <reason>" or EFOpenError "Cannot open file "<name>". <reason>".
class TFileStream : public TStream {
 public:
  TFileStream(const String& fileName, TFileMode mode);
  // Takes over fd, a descriptor open on the file fileName, and closes it when destroyed.
  TFileStream(int fd, const String& fileName) : fileName_(fileName), fd_(fd) {}
  ~TFileStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;
  const String& FileName() const { return fileName_; }
  // Writes the gathered bytes to the file; raises EWriteError when the file refuses them.
  void Flush() override;
  // Copies up to count bytes from source's position to this stream's position within the system,
  // without passing them through this process; returns how many it copied (fewer, or none, where
  // the system cannot copy between these files).
  int64_t CopyWithinSystem(TFileStream& source, int64_t count);

 protected:
  // With the system's reason for the last write that failed, and the file's name.
  [[noreturn]] void ThrowWriteError() override;

 private:
  int64_t WriteThrough(const void* buffer, int64_t count);

  String fileName_;
  int fd_ = -1;
  int writeError_ = 0;  // errno of the last write that failed
  // The bytes written and not yet passed to the file: pending_ up to put_. pending_ is allocated
  // at its full size with the first write, and room_ is its end.
  size_t PendingSize() const { return static_cast<size_t>(put_ - pending_.get()); }
  std::unique_ptr<uint8_t[]> pending_;
};

}  // namespace zortf
