// Reading the bytes of a data file, in chunks or whole, with errors that name the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ustring.h"

namespace zortf {

// How much of its data sources a run reads at most, so that a file that never ends (a pipe that
// keeps writing) or one far beyond any real report ends with a message that names the limit and
// its setting (an option of the zortf command) instead of exhausting memory.
struct TSourceLimits {
  int64_t MaxQueryFileSize = int64_t{1} << 20;  // --max-query-file: a query read from a file
  int64_t MaxCSVFieldSize = int64_t{64} << 20;  // --max-csv-field: one field of a CSV file
  int64_t MaxJSONSize = int64_t{1} << 30;       // --max-json: a JSON file
};

// The most bytes a TSourceFile reads, what the file is for and the setting, for the message.
struct TReadLimit {
  int64_t maxBytes = -1;  // none
  const char16_t* what = u"";
  const char16_t* setting = u"";
};

// Raises EDataSourceError "<what>: beyond the limit of <limit> (setting <setting>)".
[[noreturn]] void RaiseSourceLimit(const String& what, int64_t limit, const char16_t* setting);

// An open data file read front to back. Raises EDataSourceError "cannot read <file>: <reason>"
// when the file cannot be opened or read.
class TSourceFile {
 public:
  // With a limit, reading beyond limit.maxBytes raises EDataSourceError "<what> <file> of more than
  // <maxBytes> bytes: beyond the limit of <maxBytes> (setting <setting>)".
  explicit TSourceFile(const String& fileName, TReadLimit limit = {});

  // The next bytes of the file, at most `capacity`; the empty view at its end. The view stays
  // valid until the next call.
  std::string_view ReadChunk(size_t capacity = 1 << 16);
  // The same into `into`: the number of bytes read, 0 at the end.
  size_t Read(char* into, size_t capacity);
  std::FILE* Handle() const { return file_.get(); }
  const String& FileName() const { return fileName_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  String fileName_;
  TReadLimit limit_;
  int64_t read_ = 0;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string buffer_;
};

// The whole file, within `limit`.
std::string ReadSourceFile(const String& fileName, TReadLimit limit = {});

}  // namespace zortf
