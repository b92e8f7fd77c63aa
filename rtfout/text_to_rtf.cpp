// Text to RTF: the escapes of RTF's special characters, \'hh for the characters 128 to 255 and the
// bytes of double-byte characters, and \u with a fallback byte for the characters the code page
// lacks (and for more when the component writes Unicode); control characters
// without a control word of their own left out; and the value run, the one shape in which a
// formatted value goes into the document.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/codepage.h"
#include "rtfout/text_to_rtf.h"

namespace zortf {

namespace {

// What a character below 128 becomes: itself, or the text written in its place.
struct AsciiRow {
  bool itself = true;
  std::string_view text;
};

// The control characters other than tab, line feed, vertical tab, form feed and carriage return
// (0 to 8, 14 to 31 and 127) are left out, whatever data brings them: they have no visible form,
// RTF readers take them each in their own way, and the XML of the formats a document is converted
// to (DOCX, ODT) cannot hold them at all.
constexpr auto kAsciiRows = [] {
  std::array<AsciiRow, 128> rows{};
  for (int c = 0; c < 32; ++c) rows[static_cast<size_t>(c)] = {false, ""};
  rows[127] = {false, ""};
  rows[9] = {false, "\\tab "};
  rows[10] = {};  // passes: RTF readers ignore a line feed
  rows[11] = {false, "\\line "};
  rows[12] = {false, "\\page "};
  rows[13] = {false, "\\par "};
  rows['\\'] = {false, "\\\\"};
  rows['{'] = {false, "\\{"};
  rows['}'] = {false, "\\}"};
  return rows;
}();

// The most one code unit becomes ("\u-32768 \'3F"), and the Unicode group around the text.
constexpr size_t kMostPerCodeUnit = 13;
constexpr size_t kUnicodeGroup = 7;

// The encoder below writes text (C = Char) or the code page's bytes (C = char) through a pointer
// into room its caller made.
template <class C>
C* PutAscii(C* p, std::string_view ascii) {
  for (char ch : ascii) *p++ = static_cast<C>(ch);
  return p;
}

template <class C>
C* PutHexByte(C* p, std::string_view prefix, unsigned value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  p = PutAscii(p, prefix);
  *p++ = static_cast<C>(kHex[(value >> 4) & 15]);
  *p++ = static_cast<C>(kHex[value & 15]);
  return p;
}

// A character that passes unchanged: itself in text, its code page byte in bytes.
template <class C>
C Unchanged(Char c);
template <>
Char Unchanged<Char>(Char c) {
  return c;
}
template <>
char Unchanged<char>(Char c) {
  return static_cast<char>(CharToAnsiByte(c));
}

// How one character above 127 is written.
struct HighChar {
  int n = 0;  // its bytes in the code page: 0 (none), 1 or 2
  unsigned char bytes[2] = {0, 0};
  bool asUnicode = false;
};

HighChar Classify(Char c, TextForm form) {
  HighChar h;
  h.n = CharToAnsiBytes(c, h.bytes);
  h.asUnicode = h.n == 0 || form == TextForm::kAllUnicode || (form == TextForm::kUnicode && c > 255);
  return h;
}

// The characters below 128 that pass unchanged, as bits.
constexpr auto kPassingAscii = [] {
  std::array<uint64_t, 2> bits{};
  for (size_t c = 0; c < kAsciiRows.size(); ++c)
    if (kAsciiRows[c].itself) bits[c / 64] |= uint64_t{1} << (c % 64);
  return bits;
}();

template <class C>
C* EncodeRtf(C* p, StringView s, TextForm form) {
  // Most values are such characters alone: copied as they are checked, and written again below
  // when one is not.
  C* const start = p;
  size_t passing = 0;
  for (const Char c : s) {
    if (c >= 128 || (kPassingAscii[c / 64] >> (c % 64) & 1) == 0) break;
    *p++ = static_cast<C>(c);
    ++passing;
  }
  if (passing == s.size()) return p;
  p = start;
  const bool group = std::any_of(s.begin(), s.end(), [form](Char c) { return c > 127 && Classify(c, form).asUnicode; });
  const bool doubleByte = AnsiIsDoubleByte();
  if (group) p = PutAscii(p, "{\\uc1 ");
  for (const Char c : s) {
    if (c < 128) {
      const AsciiRow& row = kAsciiRows[c];
      if (row.itself)
        *p++ = static_cast<C>(c);
      else
        p = PutAscii(p, row.text);
      continue;
    }
    const HighChar h = Classify(c, form);
    if (h.asUnicode) {
      // The fallback is the code page's byte, or '?' where one byte cannot stand for the character.
      p = PutAscii(p, "\\u");
      p = PutAscii(p, std::to_string(static_cast<int16_t>(c)));
      p = PutHexByte(p, " \\'", h.n == 1 ? h.bytes[0] : static_cast<unsigned char>('?'));
    } else if (c <= 255 || doubleByte) {
      for (int k = 0; k < h.n; ++k) p = PutHexByte(p, "\\'", h.bytes[k]);
    } else {
      *p++ = Unchanged<C>(c);
    }
  }
  if (group) *p++ = static_cast<C>('}');
  return p;
}

// EncodeRtf(s) appended to out.
template <class Out>
void AppendRtf(Out& out, StringView s, TextForm form) {
  const size_t at = out.size();
  out.resize(at + s.size() * kMostPerCodeUnit + kUnicodeGroup);
  out.resize(static_cast<size_t>(EncodeRtf(out.data() + at, s, form) - out.data()));
}

// s in the code page's bytes ('?' for a character it has none for); at most two bytes a character.
char* PutAnsi(char* p, StringView s) {
  for (const Char c : s) {
    if (c < 128) {
      *p++ = static_cast<char>(c);
      continue;
    }
    unsigned char bytes[2];
    const int n = CharToAnsiBytes(c, bytes);
    if (n == 0) *p++ = '?';
    for (int k = 0; k < n; ++k) *p++ = static_cast<char>(bytes[k]);
  }
  return p;
}

}  // namespace

void AppendRtfText(String& out, StringView s, TextForm form) { AppendRtf(out, s, form); }

void AppendRtfBytes(std::string& out, StringView s, TextForm form) { AppendRtf(out, s, form); }

void AppendValueRun(String& out, StringView langText, StringView value, StringView residual, TextForm form) {
  out += u"\\lang";
  out += langText;
  out += u' ';
  AppendRtf(out, value, form);
  out += residual;
}

size_t PutValueRun(std::string& storage, StringView langText, StringView value, StringView residual, TextForm form) {
  const size_t most = 6 + 2 * langText.size() + value.size() * kMostPerCodeUnit + kUnicodeGroup + 2 * residual.size();
  if (storage.size() < most) storage.resize(most);
  char* const begin = storage.data();
  char* p = PutAscii(begin, "\\lang");
  p = PutAnsi(p, langText);
  *p++ = ' ';
  p = EncodeRtf(p, value, form);
  p = PutAnsi(p, residual);
  return static_cast<size_t>(p - begin);
}

}  // namespace zortf
