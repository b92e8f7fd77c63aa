// Date literals to text.
#include "expr/date_literal.h"

#include <algorithm>

#include "platform/date_time.h"
#include "platform/float_convert.h"

namespace zortf {

String DateLiteralToText(const String& literal) {
  const StringView s = literal;
  auto part = [s](size_t from, size_t count) { return StrToInt(s.substr(std::min(from, s.size()), count)); };
  return DateToStr(EncodeDate(part(1, 4), part(6, 2), part(9, 2)), FormatSettings());
}

}  // namespace zortf
