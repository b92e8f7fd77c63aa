// What the readers of JSON data share: the kinds of value a key may hold and the field type each
// makes, texts of UTF-8, JSON pointer segments, and the message of a syntax error.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "data/data_error.h"
#include "platform/dataset.h"

namespace zortf::json_kinds {

// The kinds of value a key may hold; integers and other numbers mix into numbers.
enum class Kind { kNone, kInteger, kNumber, kBoolean, kString };

inline const char16_t* KindText(Kind k) {
  switch (k) {
    case Kind::kInteger:
    case Kind::kNumber: return u"a number";
    case Kind::kBoolean: return u"true or false";
    default: return u"a string";
  }
}

inline TFieldType KindFieldType(Kind k) {
  switch (k) {
    case Kind::kInteger: return TFieldType::ftLargeint;
    case Kind::kNumber: return TFieldType::ftFloat;
    case Kind::kBoolean: return TFieldType::ftBoolean;
    default: return TFieldType::ftString;
  }
}

// Whether a key that held `was` may hold `now` as well: the same kind, or numbers both.
inline bool KindsMix(Kind was, Kind now) {
  auto number = [](Kind k) { return k == Kind::kInteger || k == Kind::kNumber; };
  return was == now || (number(was) && number(now));
}

// UTF-8 text (well-formed, as the parsers leave it) as a string; plain ASCII is widened in place.
inline String Utf8Text(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return Utf8ToString(s);
  return String(s.begin(), s.end());
}

// A JSON pointer (RFC 6901) segment: '~' and '/' escaped.
inline std::string PointerSegment(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Raises the parser's syntax error as EDataSourceError "<where>, line <l>, column <c>: <what>".
[[noreturn]] inline void RaiseSyntaxError(const String& where, std::size_t position,
                                          const nlohmann::detail::exception& ex) {
  // The library's message reads "[json.exception.parse_error.101] parse error at line 2,
  // column 5: syntax error ..."; keep the position and the reason.
  std::string what = ex.what();
  size_t at = what.find(" at line ");
  size_t colon = at == std::string::npos ? at : what.find(": ", at);
  if (colon != std::string::npos)
    throw EDataSourceError(where + u", " + Utf8ToString(what.substr(at + 4, colon - at - 4)) + u": " +
                           Utf8ToString(what.substr(colon + 2)));
  throw EDataSourceError(where + u", byte " + IntToStr(static_cast<int64_t>(position)) + u": " + Utf8ToString(what));
}

}  // namespace zortf::json_kinds
