// The lexical reader of RTF: reads bytes as an RTF reader reads them, one token at a time. It
// knows no destinations and no documents; whoever needs more (where a group ends, what a fragment
// says) builds on its tokens.
//
//   control word    \ letters [ [-] digits ] [ one blank, taken as the delimiter ]
//   \binN           a control word whose N bytes of data follow its delimiter
//   \uN             a Unicode character; the \uc count of fallback characters after it are marked
//   control symbol  \ and one character that is no letter
//   \'hh            a byte in hexadecimal
//   { }             a group opens, closes
//   text            a run of other bytes
// In a double-byte code page a raw lead byte and the byte after it are text together (see
// rtf/double_byte.h). Control words are case-sensitive: \bin is only that word in lower case. The reader works on any
// character type, so a tag text (UTF-16) reads as the template's bytes do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/codepage.h"
#include "rtf/chars.h"
#include "rtf/unicode_skip.h"

namespace zortf::rtf {

enum class TokenKind : uint8_t {
  kEnd,            // no more input
  kText,           // bytes that are text: [begin, end)
  kGroupOpen,      // "{"
  kGroupClose,     // "}"
  kControlWord,    // name, and number when hasNumber
  kControlSymbol,  // value: the character after the backslash, -1 when the input ends there
  kHexChar,        // value: the byte, -1 when the two characters are no hexadecimal number
  kUnicode,        // value: the code unit (a negative number counts from 65536)
  kBinary,         // \binN: data [dataBegin, dataEnd)
};

template <class C>
struct BasicToken {
  TokenKind kind = TokenKind::kEnd;
  size_t begin = 0;  // the token's first character
  size_t end = 0;    // behind its last one, the delimiter and binary data included
  std::basic_string_view<C> name;  // a control word's letters, without the backslash
  bool hasNumber = false;
  int32_t number = 0;
  bool blankDelimiter = false;  // a control word ended by a blank, which it took along
  int32_t value = 0;
  size_t dataBegin = 0, dataEnd = 0;
  // A fallback character of the \uN before it, which a Unicode-aware reader drops.
  bool fallback = false;
  // The input ended inside the token (a backslash, \' or \bin data cut short).
  bool truncated = false;
  int depth = 0;  // the group depth after the token
};

template <class C>
class BasicReader {
 public:
  using Token = BasicToken<C>;

  // Reads text[from, size) at group depth `depth`.
  explicit BasicReader(std::basic_string_view<C> text, size_t from = 0, int depth = 0)
      : s_(text), pos_(from), depth_(depth) {}

  size_t Pos() const { return pos_; }
  // Goes on reading at `pos`, for a caller that read the text since by rules of its own.
  void Seek(size_t pos) { pos_ = pos; }
  int Depth() const { return depth_; }
  const UnicodeSkip& Unicode() const { return uc_; }
  UnicodeSkip& Unicode() { return uc_; }

  Token Next();

 private:
  static constexpr int32_t kMaxNumber = std::numeric_limits<int32_t>::max();

  int At(size_t i) const { return i < s_.size() ? static_cast<int>(Unit(s_[i])) : -1; }
  static uint32_t Unit(C c) { return static_cast<std::make_unsigned_t<C>>(c); }
  static bool NameIs(std::basic_string_view<C> name, std::string_view word) {
    return std::equal(name.begin(), name.end(), word.begin(), word.end(),
                      [](C a, char b) { return Unit(a) == static_cast<unsigned char>(b); });
  }
  void ReadWord(Token& t);
  // 1, or 2 for a raw lead byte of a double-byte code page at i, which takes the next byte
  // whatever it is, unless \'hh follows to give the second byte.
  size_t TrailBytes(size_t i) const {
    if (!doubleByte_ || !AnsiLeadByte(static_cast<unsigned char>(Unit(s_[i])))) return 1;
    return At(i + 1) == '\\' && At(i + 2) == '\'' ? 1 : 2;
  }
  // Marks a fallback character and counts it.
  void Fallback(Token& t) {
    if (fallbackLeft_ <= 0) return;
    t.fallback = true;
    --fallbackLeft_;
  }

  std::basic_string_view<C> s_;
  // Bytes of a double-byte code page pair up; a tag text (UTF-16) holds characters already.
  const bool doubleByte_ = sizeof(C) == 1 && AnsiIsDoubleByte();
  size_t pos_;
  int depth_;
  UnicodeSkip uc_;
  int32_t fallbackLeft_ = 0;
};

using Reader = BasicReader<char>;
using Token = BasicToken<char>;

template <class C>
BasicToken<C> BasicReader<C>::Next() {
  Token t;
  t.begin = pos_;
  const int b = At(pos_);
  if (b < 0) {
    t.kind = TokenKind::kEnd;
  } else if (b == '{') {
    t.kind = TokenKind::kGroupOpen;
    ++pos_;
    ++depth_;
    uc_.OpenGroup();
    fallbackLeft_ = 0;
  } else if (b == '}') {
    t.kind = TokenKind::kGroupClose;
    ++pos_;
    --depth_;
    uc_.CloseGroup();
    fallbackLeft_ = 0;
  } else if (b != '\\') {
    t.kind = TokenKind::kText;
    size_t e = pos_ + 1;
    if (fallbackLeft_ > 0) {
      Fallback(t);  // a fallback run is one character long, so that each is counted
      e = std::min(s_.size(), pos_ + TrailBytes(pos_));
    } else if (doubleByte_) {
      e = std::min(s_.size(), pos_ + TrailBytes(pos_));
      while (e < s_.size() && s_[e] != '\\' && s_[e] != '{' && s_[e] != '}') e = std::min(s_.size(), e + TrailBytes(e));
    } else {
      while (e < s_.size() && s_[e] != '\\' && s_[e] != '{' && s_[e] != '}') ++e;
    }
    pos_ = e;
  } else {
    const int d = At(pos_ + 1);
    if (IsAsciiLetter(d)) {
      ReadWord(t);
    } else if (d == '\'') {
      t.kind = TokenKind::kHexChar;
      const int hi = HexDigitValue(At(pos_ + 2)), lo = HexDigitValue(At(pos_ + 3));
      t.value = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
      t.truncated = pos_ + 4 > s_.size();
      pos_ = std::min(pos_ + 4, s_.size());
      Fallback(t);
    } else {
      t.kind = TokenKind::kControlSymbol;
      t.value = d;
      t.truncated = d < 0;
      pos_ = std::min(pos_ + 2, s_.size());
      Fallback(t);
    }
  }
  t.end = pos_;
  t.depth = depth_;
  return t;
}

template <class C>
void BasicReader<C>::ReadWord(Token& t) {
  t.kind = TokenKind::kControlWord;
  size_t e = pos_ + 1;
  while (IsAsciiLetter(At(e))) ++e;
  t.name = s_.substr(pos_ + 1, e - pos_ - 1);
  const bool negative = At(e) == '-' && IsAsciiDigit(At(e + 1));
  if (negative) ++e;
  if (IsAsciiDigit(At(e))) {
    t.hasNumber = true;
    int64_t n = 0;
    while (IsAsciiDigit(At(e))) {
      n = std::min<int64_t>(n * 10 + (At(e) - '0'), kMaxNumber);
      ++e;
    }
    t.number = static_cast<int32_t>(negative ? -n : n);
  }
  if (At(e) == ' ') {
    t.blankDelimiter = true;
    ++e;
  }
  pos_ = e;
  if (!t.hasNumber) return;
  if (NameIs(t.name, "bin") && t.number >= 0) {
    // The data follows the delimiter; without a blank the next character is the first byte.
    t.kind = TokenKind::kBinary;
    t.dataBegin = pos_;
    t.dataEnd = std::min(s_.size(), pos_ + static_cast<size_t>(t.number));
    t.truncated = pos_ + static_cast<size_t>(t.number) > s_.size();
    pos_ = t.dataEnd;
    Fallback(t);
  } else if (NameIs(t.name, "u")) {
    t.kind = TokenKind::kUnicode;
    t.value = t.number < 0 ? t.number + 65536 : t.number;
    fallbackLeft_ = uc_.Count();
  } else if (NameIs(t.name, "uc")) {
    uc_.SetCount(t.number);
  }
}

}  // namespace zortf::rtf
