// Reading the bytes of a data file, in chunks or whole, with errors that name the file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ustring.h"

namespace zortf {

// An open data file read front to back. Raises EDataSourceError "cannot read <file>: <reason>"
// when the file cannot be opened or read.
class TSourceFile {
 public:
  explicit TSourceFile(const String& fileName);

  // The next bytes of the file, at most `capacity`; the empty view at its end. The view stays
  // valid until the next call.
  std::string_view ReadChunk(size_t capacity = 1 << 16);
  std::FILE* Handle() const { return file_.get(); }
  const String& FileName() const { return fileName_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  String fileName_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string buffer_;
};

// The whole file.
std::string ReadSourceFile(const String& fileName);

}  // namespace zortf
