#include "data/source_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "data/data_error.h"

namespace zortf {

namespace {

[[noreturn]] void CannotRead(const String& fileName, int error) {
  throw EDataSourceError(u"cannot read " + fileName + u": " + Utf8ToString(std::strerror(error)));
}

}  // namespace

void RaiseSourceLimit(const String& what, int64_t limit, const char16_t* setting) {
  throw EDataSourceError(what + u": beyond the limit of " + IntToStr(limit) + u" (setting " + setting + u")");
}

TSourceFile::TSourceFile(const String& fileName, TReadLimit limit) : fileName_(fileName), limit_(limit) {
  std::string name = StringToUtf8(fileName);
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) CannotRead(fileName, errno);
  if (S_ISDIR(st.st_mode)) CannotRead(fileName, EISDIR);
  // A device (/dev/zero, /dev/urandom) may never end; a pipe ends when its writer does.
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    throw EDataSourceError(u"cannot read " + fileName + u": it is a device, not a file");
  file_.reset(std::fopen(name.c_str(), "rb"));
  if (!file_) CannotRead(fileName, errno);
}

std::string_view TSourceFile::ReadChunk(size_t capacity) {
  buffer_.resize(capacity);
  return std::string_view(buffer_.data(), Read(buffer_.data(), capacity));
}

size_t TSourceFile::Read(char* into, size_t capacity) {
  size_t n = std::fread(into, 1, capacity, file_.get());
  if (n < capacity && std::ferror(file_.get())) CannotRead(fileName_, errno ? errno : EIO);
  read_ += static_cast<int64_t>(n);
  if (limit_.maxBytes >= 0 && read_ > limit_.maxBytes)
    RaiseSourceLimit(String(limit_.what) + u" " + fileName_ + u" of more than " + IntToStr(limit_.maxBytes) + u" bytes",
                     limit_.maxBytes, limit_.setting);
  return n;
}

std::string ReadSourceFile(const String& fileName, TReadLimit limit) {
  TSourceFile file(fileName, limit);
  std::string bytes;
  for (std::string_view chunk; !(chunk = file.ReadChunk()).empty();) bytes.append(chunk);
  return bytes;
}

}  // namespace zortf
