// The character classes of RTF, which are ASCII whatever the code page: control-word letters,
// the digits of a parameter, hexadecimal digits. They take any character type (bytes of a
// template, code units of a tag text) and never look at locales.
#pragma once

namespace zortf::rtf {

template <class C>
constexpr bool IsAsciiLetter(C c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <class C>
constexpr bool IsAsciiDigit(C c) {
  return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit (either case), -1 for any other character.
template <class C>
constexpr int HexDigitValue(C c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// c with a to z upper-cased; every other character as it is.
template <class C>
constexpr C UpperAscii(C c) {
  return (c >= 'a' && c <= 'z') ? static_cast<C>(c - 'a' + 'A') : c;
}

}  // namespace zortf::rtf
