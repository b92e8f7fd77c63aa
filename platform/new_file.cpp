#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/exception.h"

namespace zortf {

namespace {

[[noreturn]] void CannotCreate(const std::string& name, int error) {
  throw EFCreateError(u"Cannot create file \"" + Utf8ToString(name) + u"\". " + Utf8ToString(std::strerror(error)));
}

// Six characters of letters and digits, from the system's random source.
std::string RandomPart() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EFCreateError(u"Cannot create file: no random source. " + Utf8ToString(std::strerror(errno)));
    got += static_cast<size_t>(n);
  }
  std::string part;
  for (unsigned char b : bytes) part += kChars[b % (sizeof kChars - 1)];
  return part;
}

// The folder part of a file name, with its separator ("" for a bare name), and the name in it.
std::pair<std::string, std::string> SplitFolder(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {"", name};
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

}  // namespace

std::unique_ptr<TFileStream> CreateNewFile(const std::string& prefix, const std::string& suffix, mode_t mode) {
  for (int attempt = 0;; ++attempt) {
    const std::string name = prefix + RandomPart() + suffix;
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return std::make_unique<TFileStream>(fd, Utf8ToString(name));
    if (errno != EEXIST || attempt == 100) CannotCreate(name, errno);
  }
}

std::unique_ptr<TFileStream> CreateFileBeside(const std::string& name) {
  const auto [folder, base] = SplitFolder(name);
  // Short enough to be a name however long the destination's name is.
  return CreateNewFile(folder + "." + base.substr(0, 200) + ".", "", 0666);
}

TReplacementFile::TReplacementFile(const String& fileName) : fileName_(fileName) {
  const std::string name = StringToUtf8(fileName);
  struct stat st {};
  const bool exists = ::lstat(name.c_str(), &st) == 0;
  if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // O_NOFOLLOW and the second look at the open file: a link or a regular file swapped in for
    // the device in the meantime is not written in place.
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) CannotCreate(name, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || (opened.st_mode & S_IFMT) != (st.st_mode & S_IFMT)) {
      ::close(fd);
      CannotCreate(name, EEXIST);
    }
    stream_ = std::make_unique<TFileStream>(fd, fileName);
    return;
  }
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    CannotCreate(name, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  TStopSignalsHeldBack heldBack;
  stream_ = CreateFileBeside(name);
  newName_ = StringToUtf8(stream_->FileName());
  held_ = std::make_unique<TRemovedOnStop>(newName_);
}

TReplacementFile::~TReplacementFile() {
  stream_.reset();
  if (!committed_ && !newName_.empty()) ::unlink(newName_.c_str());
}

void TReplacementFile::Commit() {
  stream_->Flush();
  if (!newName_.empty() && std::rename(newName_.c_str(), StringToUtf8(fileName_).c_str()) != 0)
    CannotCreate(StringToUtf8(fileName_), errno);
  committed_ = true;
  held_.reset();
}

}  // namespace zortf
