// The ANSI code page: how template bytes become characters and characters become output bytes.
// One of the Windows ANSI code pages, the double-byte ones of East Asia included; Windows-1252 until
// changed. The process has one, and a run may choose its own for the thread that runs it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ustring.h"

namespace zortf {

// Whether `codePage` is one of the Windows ANSI code pages: 874, 932, 936, 949, 950, 1250..1258.
bool IsAnsiCodePage(int codePage);

// Throws Exception, naming the Windows ANSI code pages, when `codePage` is none of them.
void CheckAnsiCodePage(int codePage);

// Selects the process's code page by its Windows number. Throws Exception for any other.
void SetAnsiCodePage(int codePage);
// The code page in force on this thread: its run's, else the process's.
int AnsiCodePage();

// While it lives, the calling thread reads and writes in `codePage` (checked as SetAnsiCodePage
// checks it), whatever the process's code page; the previous one returns when it ends.
class TCodePageScope {
 public:
  explicit TCodePageScope(int codePage);
  ~TCodePageScope();
  TCodePageScope(const TCodePageScope&) = delete;
  TCodePageScope& operator=(const TCodePageScope&) = delete;

 private:
  const void* saved_;
};

// The tables of one code page, for code that reads text of several (the fonts of a document may
// each have their own character set).
class TAnsiCodePage {
 public:
  // The tables of a Windows ANSI code page, built once; throws Exception for any other number.
  static const TAnsiCodePage& Of(int codePage);
  // The calling thread's: its run's, else the process's.
  static const TAnsiCodePage& Current();

  int Number() const { return number_; }
  int Charset() const { return charset_; }
  bool DoubleByte() const { return doubleByte_; }
  bool Lead(unsigned char b) const { return lead_[b]; }
  Char ByteToChar(unsigned char b) const { return toChar_[b]; }
  Char PairToChar(unsigned char lead, unsigned char trail) const {
    return doubleByte_ ? pairToChar_[static_cast<size_t>(lead << 8 | trail)] : u'\uFFFD';
  }
  unsigned char SingleByte(Char c) const { return toByte_[c]; }
  int Encode(Char c, unsigned char out[2]) const;

 private:
  friend struct TAnsiCodePageBuilder;
  int number_ = 0;
  int charset_ = 0;
  std::array<Char, 256> toChar_{};
  // The byte of every UTF-16 code unit, '?' where the code page has no single byte for it: a
  // table, because every character of a document passes through it. In a double-byte code page
  // the code unit of a lead byte's value maps to that byte, which is no character of its own.
  std::array<unsigned char, 0x10000> toByte_{};
  // Double-byte code pages only: the lead bytes, the character of each pair (lead << 8 | trail)
  // and the pair of each character (0 where it has none).
  bool doubleByte_ = false;
  std::array<bool, 256> lead_{};
  std::vector<Char> pairToChar_;
  std::vector<uint16_t> toPair_;
};

// The Windows ANSI code page of a font's character set (128 is 932, 204 is 1251, ...); 0 for a set
// that has none (default, symbol, Mac, OEM).
int CodePageOfCharset(int charset);

// One byte to its character: a byte the code page leaves undefined maps to the code unit of the
// same value, as the Windows conversion does. A lead byte of a double-byte code page stands for
// no character alone and maps to itself too.
Char AnsiByteToChar(unsigned char b);
// One character to its byte: '?' when the code page has no single byte for it.
unsigned char CharToAnsiByte(Char c);

// A double-byte code page (932, 936, 949, 950): a lead byte and the byte after it are one
// character, whatever that second byte is.
bool AnsiIsDoubleByte();
bool AnsiLeadByte(unsigned char b);
// The character of a lead byte and its trail byte; U+FFFD when the code page defines none.
Char AnsiPairToChar(unsigned char lead, unsigned char trail);
// The bytes of c in the code page, into out; their number: 1, 2 (a lead and a trail byte), or 0
// when the code page has no bytes for c.
int CharToAnsiBytes(Char c, unsigned char out[2]);

// The RTF/Windows character set that stands for the current code page (0 for 1252, 204 for 1251,
// 128 for 932, ...): what the default character set means on this system.
int AnsiCharset();

// Bytes to characters and back; a character without bytes in the code page becomes '?'.
String AnsiToString(std::string_view bytes);
std::string StringToAnsi(StringView s);
// Appends s in the code page to out.
void AppendAnsi(StringView s, std::string& out);

}  // namespace zortf
