#include "report/error_place.h"

#include <algorithm>

namespace zortf {

TZoTemplatePlace PlaceInText(std::string_view bytes, int64_t offset, const TZoTemplatePlace& from) {
  TZoTemplatePlace p;
  p.offset = offset;
  const size_t end = std::min(bytes.size(), static_cast<size_t>(std::max<int64_t>(offset, 0)));
  int32_t line = 1;
  size_t lineStart = 0, i = 0;
  if (from.line > 0 && from.offset >= 0 && static_cast<size_t>(from.offset) <= end) {
    i = static_cast<size_t>(from.offset);
    line = from.line;
    lineStart = i - static_cast<size_t>(from.column - 1);
  }
  for (; i < end; ++i) {
    const char c = bytes[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  p.line = line;
  p.column = static_cast<int32_t>(end - lineStart) + 1;
  return p;
}

}  // namespace zortf
