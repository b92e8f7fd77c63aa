#include "cli/output_format.h"

#include <cctype>
#include <iterator>

#include "cli/usage_error.h"

namespace zortf {

namespace {

// The format of `extension` (as written, without the dot); raises EUsageError naming `output`
// when there is none.
const TOutputFormat& FormatOfExtension(std::string_view extension, const std::string& output) {
  for (const TOutputFormat& format : kOutputFormats) {
    bool same = format.extension.size() == extension.size();
    for (size_t i = 0; same && i < extension.size(); ++i)
      same = format.extension[i] == static_cast<char>(std::tolower(static_cast<unsigned char>(extension[i])));
    if (same) return format;
  }
  std::string list;
  const size_t count = std::size(kOutputFormats);
  for (size_t i = 0; i < count; ++i)
    list += (i == 0 ? "." : i + 1 == count ? " and ." : ", .") + std::string(kOutputFormats[i].extension);
  throw EUsageError(Utf8ToString("-o " + output + ": unknown document type ." + std::string(extension) +
                                 "; the types are " + list));
}

// The last step of a path: what follows its last '/'.
std::string_view LastStep(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

const TOutputFormat& Rtf() { return kOutputFormats[0]; }

}  // namespace

const TOutputFormat& OutputFormatOf(const std::string& output) {
  const std::string_view name = LastStep(output);
  // A leading dot makes a hidden file, not an extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return Rtf();
  return FormatOfExtension(name.substr(dot + 1), output);
}

const TOutputFormat& PatternFormatOf(const std::string& pattern) {
  const std::string_view name = LastStep(pattern);
  const size_t dot = name.rfind('.');
  const size_t close = name.rfind('}');
  if (dot == std::string_view::npos || (close != std::string_view::npos && dot < close) ||
      (close == std::string_view::npos && dot == 0))
    return Rtf();
  return FormatOfExtension(name.substr(dot + 1), pattern);
}

}  // namespace zortf
