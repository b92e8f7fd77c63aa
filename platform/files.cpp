/*
 * Looks up paths with stat and creates temporary files, converting String names to UTF-8 for the
 * system. The lookups follow symbolic links and report failure through their result instead of
 * raising.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/exception.h"
#include "platform/new_file.h"

namespace zortf {

bool FileExists(const String& fileName) {
  struct stat st {};
  return ::stat(StringToUtf8(fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const String& directory) {
  struct stat st {};
  return ::stat(StringToUtf8(directory).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(const String& fileName) {
  struct stat st {};
  if (::stat(StringToUtf8(fileName).c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool DeleteFile(const String& fileName) { return ::unlink(StringToUtf8(fileName).c_str()) == 0; }

String FileBesideDocument(const String& fileName, const String& documentFile) {
  if (fileName.empty() || fileName.front() == u'/') return fileName;
  const size_t slash = documentFile.rfind(u'/');
  if (slash == String::npos) return fileName;
  struct stat st {};
  // Any kind of entry counts here, a folder too, unlike in FileExists.
  if (::stat(StringToUtf8(fileName).c_str(), &st) == 0) return fileName;
  // The slash is kept, so "/a/b.doc" and "c.png" give "/a/c.png".
  const String beside = documentFile.substr(0, slash + 1) + fileName;
  return ::stat(StringToUtf8(beside).c_str(), &st) == 0 ? beside : fileName;
}

String TempDirectory() {
  const char* env = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so dir has a last character to test below.
  std::string dir = (env && *env) ? env : "/tmp";
  if (dir.back() != '/') dir += '/';
  return Utf8ToString(dir);
}

std::unique_ptr<TFileStream> CreateUniqueTempStream(const String& prefix) {
  // Mode 0600 limits access to the owner; a prefix shorter than three characters is used whole.
  return CreateNewFile(StringToUtf8(TempDirectory() + prefix.substr(0, 3)), ".tmp", 0600);
}

String CreateUniqueTempFile(const String& prefix) { return CreateUniqueTempStream(prefix)->FileName(); }

}  // namespace zortf
