#include "platform/ustring.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <unicode/unistr.h>

namespace zortf {

String Utf8ToString(std::string_view utf8) {
  // ASCII, the common case of data, widens byte by byte.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
    return String(utf8.begin(), utf8.end());
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return String(reinterpret_cast<const char16_t*>(u.getBuffer()), static_cast<size_t>(u.length()));
}

std::string StringToUtf8(StringView s) {
  icu::UnicodeString u(false, s.data(), static_cast<int32_t>(s.size()));
  std::string out;
  u.toUTF8String(out);
  return out;
}

String Ascii(std::string_view ascii) { return String(ascii.begin(), ascii.end()); }

Char UpCaseAscii(Char c) { return (c >= u'a' && c <= u'z') ? static_cast<Char>(c - 32) : c; }

static Char LowCaseAscii(Char c) { return (c >= u'A' && c <= u'Z') ? static_cast<Char>(c + 32) : c; }

String UpperCaseAscii(StringView s) {
  String r(s);
  for (auto& c : r) c = UpCaseAscii(c);
  return r;
}

String LowerCaseAscii(StringView s) {
  String r(s);
  for (auto& c : r) c = LowCaseAscii(c);
  return r;
}

bool SameTextAscii(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  // Names are mostly written alike: the same code units settle it at once.
  if (std::memcmp(a.data(), b.data(), a.size() * sizeof(Char)) == 0) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpCaseAscii(a[i]) != UpCaseAscii(b[i])) return false;
  return true;
}

String TrimLeft(StringView s) {
  size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  return String(s.substr(b));
}

StringView TrimRightView(StringView s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return s.substr(0, e);
}

String TrimRight(StringView s) { return String(TrimRightView(s)); }

void TrimRightInPlace(String& s) { s.resize(TrimRightView(s).size()); }

void TrimInPlace(String& s) {
  TrimRightInPlace(s);
  size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  s.erase(0, b);
}

bool IsBlank(StringView s) { return TrimRightView(s).empty(); }

String Trim(StringView s) { return TrimLeft(TrimRight(s)); }

String IntToStr(int64_t value) {
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return String(static_cast<const char*>(text), end);
}

int32_t DecimalPrefix(StringView s) {
  int64_t v = 0;
  for (size_t i = 0; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(v);
}

String IntToHex(uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  String r;
  do {
    r.insert(r.begin(), static_cast<Char>(kDigits[value & 0xF]));
    value >>= 4;
  } while (value != 0);
  while (static_cast<int>(r.size()) < digits) r.insert(r.begin(), u'0');
  return r;
}

}  // namespace zortf
