// UTF-16 text, the string type of the whole engine, and the small helpers on it that
// every folder needs (ASCII case, trimming, decimal and hexadecimal digits, UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zortf {

using String = std::u16string;
using StringView = std::u16string_view;
using Char = char16_t;

// UTF-8 <-> UTF-16; ill-formed input becomes U+FFFD.
String Utf8ToString(std::string_view utf8);
std::string StringToUtf8(StringView s);

// Text made of ASCII characters only (literals of messages, control words).
String Ascii(std::string_view ascii);

// Case mapping that touches only 'a'..'z' / 'A'..'Z', as names of the template language compare.
Char UpCaseAscii(Char c);
String UpperCaseAscii(StringView s);
String LowerCaseAscii(StringView s);
bool SameTextAscii(StringView a, StringView b);

// Removes characters at or below the blank (control characters included) from both ends.
String Trim(StringView s);
String TrimLeft(StringView s);
String TrimRight(StringView s);
// TrimRight without a copy: the part of s it keeps.
StringView TrimRightView(StringView s);
void TrimRightInPlace(String& s);
void TrimInPlace(String& s);
// Whether s is empty or only control characters and blanks, which Trim removes.
bool IsBlank(StringView s);

String IntToStr(int64_t value);
// The value of the decimal digits at the start of s (0 when there are none), saturating at INT32_MAX.
int32_t DecimalPrefix(StringView s);
// Upper-case hexadecimal, at least `digits` digits (zero-padded).
String IntToHex(uint64_t value, int digits);

}  // namespace zortf
