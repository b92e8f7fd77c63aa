#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/exception.h"

namespace zortf {

int64_t TStream::Size() {
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(u"Stream read error");
}

void TStream::WriteThroughStream(const void* buffer, int64_t count) {
  if (maxSize_ >= 0 && count > 0) {
    const int64_t size = Position() + count;
    if (size > maxSize_) beyond_(size);
  }
  if (count != 0 && Write(buffer, count) != count) ThrowWriteError();
}

void TStream::ThrowWriteError() { throw EWriteError(u"Stream write error"); }

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (dynamic_cast<TDiscardStream*>(&source)) {
    if (!dynamic_cast<TDiscardStream*>(this)) throw EReadError(u"Stream read error");
    source.Seek(count, TSeekOrigin::soCurrent);
    // The bytes were never kept: the target counts them, within its limit, as written.
    WriteThroughStream(nullptr, count);
    return count;
  }
  if (auto* mem = dynamic_cast<TMemoryStream*>(&source)) {
    int64_t pos = mem->Position();
    if (pos < 0 || pos + count > mem->Size()) throw EReadError(u"Stream read error");
    WriteBuffer(mem->Memory() + pos, count);
    mem->SetPosition(pos + count);
    return count;
  }
  int64_t left = count;
  auto* file = dynamic_cast<TFileStream*>(&source);
  if (auto* target = dynamic_cast<TFileStream*>(this); file && target) left -= target->CopyWithinSystem(*file, count);
  constexpr int64_t kChunk = 1 << 16;
  std::vector<uint8_t> buf(static_cast<size_t>(std::min(std::max<int64_t>(left, 1), kChunk)));
  while (left > 0) {
    int64_t n = std::min(left, kChunk);
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

int64_t TDiscardStream::Write(const void*, int64_t count) {
  if (count <= 0) return 0;
  pos_ += count;
  size_ = std::max(size_, pos_);
  return count;
}

int64_t TDiscardStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? pos_ : size_;
  pos_ = std::max<int64_t>(base + offset, 0);
  return pos_;
}

void TDiscardStream::SetSize(int64_t size) {
  size_ = std::max<int64_t>(size, 0);
  pos_ = std::min(pos_, size_);
}

void TMemoryStream::ThrowReadError() { throw EReadError(u"Stream read error"); }

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  int64_t n = std::clamp<int64_t>(Size() - pos_, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || pos_ < 0) return 0;
  if (pos_ == Size()) {
    auto* b = static_cast<const uint8_t*>(buffer);
    data_.insert(data_.end(), b, b + count);
    pos_ += count;
    return count;
  }
  if (pos_ + count > Size()) data_.resize(static_cast<size_t>(pos_ + count));
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: pos_ = offset; break;
    case TSeekOrigin::soCurrent: pos_ += offset; break;
    case TSeekOrigin::soEnd: pos_ = Size() + offset; break;
  }
  return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
  data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  pos_ = std::min(pos_, Size());
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  TFileStream f(fileName, TFileMode::fmOpenRead);
  int64_t size = f.Size();
  data_.resize(static_cast<size_t>(size));
  f.ReadBuffer(data_.data(), size);
  pos_ = 0;
}

void TMemoryStream::SaveToFile(const String& fileName) {
  TFileStream f(fileName, TFileMode::fmCreate);
  f.WriteBuffer(data_.data(), Size());
}

TFileStream::TFileStream(const String& fileName, TFileMode mode) : fileName_(fileName) {
  std::string path = StringToUtf8(fileName);
  int flags = 0;
  switch (mode) {
    case TFileMode::fmCreate: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    case TFileMode::fmOpenRead: flags = O_RDONLY; break;
    case TFileMode::fmOpenWrite: flags = O_WRONLY; break;
    case TFileMode::fmOpenReadWrite: flags = O_RDWR; break;
  }
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    String reason = Utf8ToString(std::strerror(errno));
    if (mode == TFileMode::fmCreate)
      throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + reason);
    throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + reason);
  }
}

TFileStream::~TFileStream() {
  if (fd_ < 0) return;
  if (PendingSize() > 0) WriteThrough(pending_.get(), static_cast<int64_t>(PendingSize()));
  ::close(fd_);
}

namespace {
constexpr size_t kFileBuffer = 1 << 16;
}  // namespace

void TFileStream::Flush() {
  if (PendingSize() == 0) return;
  auto n = static_cast<int64_t>(PendingSize());
  int64_t done = WriteThrough(pending_.get(), n);
  put_ = pending_.get();
  if (done != n) ThrowWriteError();
}

void TFileStream::ThrowWriteError() { throw EWriteError(u"Stream write error", writeError_, fileName_); }

int64_t TFileStream::Read(void* buffer, int64_t count) {
  Flush();
  int64_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(fd_, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  auto* b = static_cast<const uint8_t*>(buffer);
  if (PendingSize() + static_cast<size_t>(count) <= kFileBuffer) {
    if (!pending_) {
      pending_ = std::make_unique_for_overwrite<uint8_t[]>(kFileBuffer);
      put_ = pending_.get();
      room_ = pending_.get() + kFileBuffer;
    }
    std::memcpy(put_, b, static_cast<size_t>(count));
    put_ += count;
    return count;
  }
  Flush();
  return WriteThrough(buffer, count);
}

int64_t TFileStream::WriteThrough(const void* buffer, int64_t count) {
  int64_t done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(fd_, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing and says no reason: the disk is full.
      writeError_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += n;
  }
  return done;
}

int64_t TFileStream::CopyWithinSystem(TFileStream& source, int64_t count) {
  Flush();
  source.Flush();
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::copy_file_range(source.fd_, nullptr, fd_, nullptr, static_cast<size_t>(count - done), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the rest goes through the process, which reports any failure
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  Flush();
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
               : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                   : SEEK_END;
  return ::lseek(fd_, offset, whence);
}

void TFileStream::SetSize(int64_t size) {
  Flush();
  if (::ftruncate(fd_, size) != 0)
    throw EStreamError(u"Error setting stream size of \"" + fileName_ + u"\"");
}

}  // namespace zortf
