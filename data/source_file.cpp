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

TSourceFile::TSourceFile(const String& fileName) : fileName_(fileName) {
  std::string name = StringToUtf8(fileName);
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) CannotRead(fileName, errno);
  if (S_ISDIR(st.st_mode)) CannotRead(fileName, EISDIR);
  file_.reset(std::fopen(name.c_str(), "rb"));
  if (!file_) CannotRead(fileName, errno);
}

std::string_view TSourceFile::ReadChunk(size_t capacity) {
  buffer_.resize(capacity);
  size_t n = std::fread(buffer_.data(), 1, capacity, file_.get());
  if (n < capacity && std::ferror(file_.get())) CannotRead(fileName_, errno ? errno : EIO);
  return std::string_view(buffer_.data(), n);
}

std::string ReadSourceFile(const String& fileName) {
  TSourceFile file(fileName);
  std::string bytes;
  for (std::string_view chunk; !(chunk = file.ReadChunk()).empty();) bytes.append(chunk);
  return bytes;
}

}  // namespace zortf
