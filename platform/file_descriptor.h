// Files used through their descriptors: opened once, by name or only from inside a folder, then
// checked and read through the descriptor, so that nothing a check saw can change before the read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/ustring.h"

namespace zortf {

// An open file descriptor, owned: closed when the object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  ~FileDescriptor();

  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens the file fileName for reading. A pipe or a device is opened without waiting for the other
// end; the caller looks at what it opened (RegularFileSize). Raises EFOpenError "Cannot open file
// "<name>". <reason>".
FileDescriptor OpenFile(const String& fileName);

// Opens the file fileName for reading only as a file inside the folder directory. Both names are
// taken relative to the current directory with ".", ".." and symbolic links resolved as far as
// they exist, as the user means them; the place inside the folder that this gives is then opened
// with OpenInside, so a link that is changed after the name was resolved cannot lead outside.
// Raises EFOpenError "Cannot open file "<name>". <reason>", the reason being "Not inside the
// folder" for a file outside it.
FileDescriptor OpenFileBeneath(const String& fileName, const String& directory);

// Opens place, a name taken from the folder open as folder, for reading without ever leaving that
// folder, and waits for no pipe, as OpenFile. With openat2 and RESOLVE_BENEATH the kernel refuses
// "..", absolute names and symbolic links that lead out (those that stay inside it follows); on a
// kernel without openat2 the folder is walked one name at a time and no link is followed at all.
// Raises EFOpenError "Cannot open file "<fileName>". <reason>": "Not inside the folder" for a step
// out, else the system's reason.
FileDescriptor OpenInside(const FileDescriptor& folder, const std::filesystem::path& place, const String& fileName);

// The size of the regular file open as file. Raises EFOpenError "Cannot open file "<name>". Not a
// regular file" for a folder, a pipe or a device.
int64_t RegularFileSize(const FileDescriptor& file, const String& fileName);

// The first size bytes of the file open as file. Raises EReadError "Stream read error" when the
// file holds fewer.
std::vector<uint8_t> ReadFileBytes(const FileDescriptor& file, int64_t size);

}  // namespace zortf
