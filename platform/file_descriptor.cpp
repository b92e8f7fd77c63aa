#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/exception.h"

namespace zortf {

namespace {

namespace fs = std::filesystem;

// Reading only; a pipe is not waited for and no terminal becomes the process's own.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// How often openat2 is asked again when it could not vouch for a ".." because something was
// renamed meanwhile.
constexpr int kOpenAttempts = 8;

[[noreturn]] void ThrowOpenError(const String& fileName, StringView reason) {
  String message = u"Cannot open file \"" + fileName + u"\". ";
  message += reason;
  throw EFOpenError(message);
}

String SystemReason(int error) { return Utf8ToString(std::strerror(error)); }

// The reason given for a file outside the folder, and for any file of a folder that cannot be
// opened.
constexpr StringView kNotInside = u"Not inside the folder";

// The name that file, an absolute name with links resolved, has inside folder, one of the same
// kind; empty when the file does not lie inside.
fs::path PlaceInside(const fs::path& file, const fs::path& folder) {
  fs::path place = file.lexically_relative(folder);
  if (place.empty() || *place.begin() == "..") return {};
  return place;
}

// Opens place from the folder open as folder with openat2 and RESOLVE_BENEATH: the kernel refuses
// "..", absolute names and symbolic links that would leave the folder, checking each step of the
// very lookup that opens the file. Returns the descriptor, or minus the error.
int OpenAt2Beneath(int folder, const fs::path& place) {
  open_how how{};
  how.flags = kReadFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (int attempt = 1;; ++attempt) {
    const long fd = ::syscall(SYS_openat2, folder, place.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno != EINTR && (errno != EAGAIN || attempt == kOpenAttempts)) return -errno;
  }
}

// Opens place from the folder open as folder one name at a time, where the kernel has no openat2:
// each folder on the way is opened from the one before, and the file from the last, without
// following a symbolic link; "." is passed over, ".." and an absolute name are refused. It follows
// no link at all, stricter than openat2, which follows those that stay inside: a resolved name
// holds none, unless one was put in its way since. Returns the descriptor, or minus the error.
int WalkBeneath(int folder, const fs::path& place) {
  std::vector<std::string> names;
  for (const fs::path& part : place) {
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.has_root_directory()) return -EXDEV;
    names.push_back(part.native());
  }
  FileDescriptor here(-1);
  int at = folder;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const int next = ::openat(at, names[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return -errno;
    here = FileDescriptor(next);
    at = next;
  }
  const int fd = ::openat(at, names.empty() ? "." : names.back().c_str(), kReadFlags | O_NOFOLLOW);
  return fd >= 0 ? fd : -errno;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor OpenFile(const String& fileName) {
  const int fd = ::open(StringToUtf8(fileName).c_str(), kReadFlags);
  if (fd < 0) ThrowOpenError(fileName, SystemReason(errno));
  return FileDescriptor(fd);
}

FileDescriptor OpenFileBeneath(const String& fileName, const String& directory) {
  std::error_code error;
  const fs::path folder = fs::canonical(fs::absolute(StringToUtf8(directory), error), error);
  if (error) ThrowOpenError(fileName, kNotInside);
  const FileDescriptor folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0) ThrowOpenError(fileName, kNotInside);

  const fs::path file = fs::weakly_canonical(fs::absolute(StringToUtf8(fileName), error), error);
  if (error) ThrowOpenError(fileName, Utf8ToString(error.message()));
  const fs::path place = PlaceInside(file, folder);
  if (place.empty()) ThrowOpenError(fileName, kNotInside);
  return OpenInside(folderFd, place, fileName);
}

FileDescriptor OpenInside(const FileDescriptor& folder, const fs::path& place, const String& fileName) {
  int fd = OpenAt2Beneath(folder.get(), place);
  // ENOSYS: a kernel before openat2; EPERM: a sandbox that refuses system calls it does not know.
  if (fd == -ENOSYS || fd == -EPERM) fd = WalkBeneath(folder.get(), place);
  if (fd == -EXDEV) ThrowOpenError(fileName, kNotInside);
  if (fd < 0) ThrowOpenError(fileName, SystemReason(-fd));
  return FileDescriptor(fd);
}

int64_t RegularFileSize(const FileDescriptor& file, const String& fileName) {
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) ThrowOpenError(fileName, SystemReason(errno));
  if (!S_ISREG(st.st_mode)) ThrowOpenError(fileName, u"Not a regular file");
  return static_cast<int64_t>(st.st_size);
}

std::vector<uint8_t> ReadFileBytes(const FileDescriptor& file, int64_t size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(file.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EReadError(u"Stream read error");
    done += static_cast<size_t>(n);
  }
  return bytes;
}

}  // namespace zortf
