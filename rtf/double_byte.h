// Double-byte characters in RTF. In a double-byte code page (932, 936, 949, 950) a lead byte and
// the byte after it are one character, whether they stand as raw bytes or as \'hh each: a second
// byte of 0x5C, 0x7B or 0x7D is part of the character, never a backslash or a brace. A raw lead
// byte takes the next byte whatever it is (or the \'hh after it); a lead written \'hh takes the
// \'hh after it, or a raw byte that is no backslash and no brace.
#pragma once

#include <cstdint>

#include "platform/codepage.h"
#include "rtf/chars.h"

namespace zortf::rtf {

// One double-byte character as written: its character and the bytes its form takes.
struct DoubleByteChar {
  Char c = 0;
  int32_t length = 0;  // 0 when no double-byte character starts here
};

// The double-byte character of code page `cp` whose form starts at `i`, reading through at(i),
// which gives the byte at i or -1 past the end; none in a single-byte code page.
template <class At>
DoubleByteChar DoubleByteCharAt(const At& at, int64_t i, const TAnsiCodePage& cp) {
  if (!cp.DoubleByte()) return {};
  auto hexAt = [&](int64_t k) {
    if (at(k) != '\\' || at(k + 1) != '\'') return -1;
    const int hi = HexDigitValue(at(k + 2)), lo = HexDigitValue(at(k + 3));
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
  };
  int lead = hexAt(i);
  const bool rawLead = lead < 0;
  int32_t length = 4;
  if (rawLead) {
    lead = at(i);
    length = 1;
  }
  if (lead < 128 || !cp.Lead(static_cast<unsigned char>(lead))) return {};
  int trail = hexAt(i + length);
  if (trail >= 0) return {cp.PairToChar(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)), length + 4};
  trail = at(i + length);
  if (trail < 0 || (!rawLead && (trail == '\\' || trail == '{' || trail == '}'))) return {};
  return {cp.PairToChar(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)), length + 1};
}

}  // namespace zortf::rtf
