// Where a template is read differently from how an RTF reader reads RTF. The template scanner
// compares control-word names upper-cased (RTF is case-sensitive), takes \intbl and \pard by
// their beginning, and reads a tag body's control words for the residual RTF. Each such rule is
// here, by name, so the differences stand in one place.
#pragma once

#include <array>
#include <string_view>

#include "platform/ustring.h"
#include "rtf/chars.h"
#include "rtf/group_end.h"
#include "rtf/header_table.h"
#include "rtf/template_cursor.h"

namespace zortf::rtf {

// Whether the upper-cased look-ahead `peek` begins with `word` and the character after it is no
// letter: a control word of the template, in any case.
inline bool TemplateWordAt(StringView peek, std::u16string_view word) {
  return peek.size() > word.size() && peek.substr(0, word.size()) == word && !IsAsciiLetter(peek[word.size()]);
}

// Whether the upper-cased look-ahead begins with `word`, whatever follows it.
inline bool TemplateWordBegins(StringView peek, std::u16string_view word) {
  return peek.substr(0, word.size()) == word;
}

// The paragraph-level control words: a command alone between two of them stands alone in its
// paragraph, and a tag body that meets one outside quotes is abandoned.
inline constexpr std::array<std::u16string_view, 7> kBoundaryWords{u"TROWD", u"ROW", u"CELL", u"PAGE",
                                                                   u"SECT", u"LINE", u"PAR"};

// ch, just read, with the upper-cased look-ahead after it, is the backslash of a boundary word.
inline bool BoundaryWordAt(uint8_t ch, StringView peek) {
  if (ch != '\\') return false;
  for (auto w : kBoundaryWords)
    if (TemplateWordAt(peek, w)) return true;
  return false;
}

// ch, just read, opens a group that is copied as it stands, tags and all: a field (unless its
// result is to be processed), a field instruction, a picture, an object, a shape's result.
inline bool CopiedGroupAt(uint8_t ch, StringView peek, bool processFormFields) {
  if (ch != '{') return false;
  return (!processFormFields && TemplateWordAt(peek, u"\\FIELD")) || TemplateWordAt(peek, u"\\*\\FLDINST") ||
         TemplateWordAt(peek, u"\\PICT") || TemplateWordAt(peek, u"\\OBJECT") || TemplateWordAt(peek, u"\\SHPRSLT");
}

// The words of the header tables, in the order they are looked for.
struct HeaderTableWord {
  HeaderTable table;
  std::u16string_view word;  // the upper-cased text after the opening brace
};
inline constexpr std::array<HeaderTableWord, 4> kHeaderTableWords{{
    {HeaderTable::kFonts, u"\\FONTTBL"},
    {HeaderTable::kColors, u"\\COLORTBL"},
    {HeaderTable::kStyles, u"\\STYLESHEET"},
    {HeaderTable::kInfo, u"\\INFO"},
}};

// The header table whose group an opening brace with the look-ahead `peek` opens, or kNone.
inline HeaderTable HeaderTableAt(StringView peek) {
  for (const auto& h : kHeaderTableWords)
    if (TemplateWordAt(peek, h.word)) return h.table;
  return HeaderTable::kNone;
}

// The list tables' words are longer than the look-ahead: a look-ahead that begins so may open one,
// which ListTableAt decides on a longer one.
inline bool MayBeListTable(StringView peek) {
  return TemplateWordBegins(peek, u"\\*\\LIST") || TemplateWordBegins(peek, u"\\LISTOVERRI");
}
inline constexpr std::array<HeaderTableWord, 3> kListTableWords{{
    {HeaderTable::kLists, u"\\*\\LISTTABLE"},
    {HeaderTable::kListOverrides, u"\\*\\LISTOVERRIDETABLE"},
    {HeaderTable::kListOverrides, u"\\LISTOVERRIDETABLE"},
}};
inline constexpr int kListTableLookahead = 22;
// `ahead`: kListTableLookahead characters after the brace, upper-cased.
inline HeaderTable ListTableAt(StringView ahead) {
  for (const auto& h : kListTableWords)
    if (TemplateWordAt(ahead, h.word)) return h.table;
  return HeaderTable::kNone;
}

// The bytes a header table's word takes after its opening brace.
constexpr int32_t HeaderTableWordBytes(HeaderTable t) {
  for (const auto& h : kHeaderTableWords)
    if (h.table == t) return static_cast<int32_t>(h.word.size());
  return 0;
}

// Whether the byte just read, with the two characters after it, can begin one of the words the
// scanner looks for: after a backslash TROWD, ROW, CELL, PAGE, SECT, LINE, PAR, UC, INTBL, or a
// second backslash or an apostrophe (a delimiter); after an opening brace a control word. A cheap
// test that lets the scanner pass most control words without looking further.
inline bool MayStartTemplateWord(uint8_t ch, Char next0, Char next1) {
  if (ch != '\\' && ch != '{') return false;
  if (ch == '{') return next0 == u'\\';
  if (next0 == u'\\' || next0 == u'\'') return true;
  const Char a = UpperAscii(next0), b = UpperAscii(next1);
  static constexpr std::array<std::array<Char, 2>, 8> kPrefixes{
      {{u'T', u'R'}, {u'R', u'O'}, {u'C', u'E'}, {u'P', u'A'}, {u'S', u'E'}, {u'L', u'I'}, {u'U', u'C'}, {u'I', u'N'}}};
  for (const auto& p : kPrefixes)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

// The tag delimiter: the typed backslash of a tag, which RTF writes as \\ or \'5c. The backslash at
// position pnt - 1 has just been read; the delimiter's second half follows it directly (a
// backslash before a line break is a paragraph mark of RTF), and a delimiter followed by an
// asterisk is none.
inline bool TagDelimiterAt(const TemplateCursor& c) {
  const int32_t p = c.Pos();
  if (c.At(p) == '\\') return c.At(p + 1) != '*';
  return c.At(p) == '\'' && c.At(p + 1) == '5' && (c.At(p + 2) == 'c' || c.At(p + 2) == 'C') && c.At(p + 3) != '*';
}

// Whether a character of a tag body belongs to the tag's plain text: printable ASCII but for the
// backslash, the braces and ^, and every character from ~ up to U+044F (Latin-1 to the basic
// Cyrillic letters). An RTF reader takes the others as text too; here they go to the residual RTF.
constexpr bool IsTagTextChar(char16_t c) {
  return (c >= 32 && c <= 91) || c == 93 || (c >= 95 && c <= 122) || c == 124 || (c >= 126 && c <= 1103);
}

// The position behind the group whose opening brace the cursor has just read, or behind the
// template's end when the group does not close. The template's control bytes count as RTF readers
// count them: not at all.
inline int32_t BehindGroup(const TemplateCursor& c) {
  const std::string_view bytes(reinterpret_cast<const char*>(c.Bytes()), static_cast<size_t>(c.Length()));
  const size_t end = FindGroupEnd(bytes, static_cast<size_t>(c.Pos() - 1));
  return end == std::string_view::npos ? c.Length() + 1 : static_cast<int32_t>(end) + 1;
}

// The end of a control word inside a tag body, for the residual RTF: the backslash at `at`, its
// letters and optional signed number, or the one character of a control symbol (or `end`). This
// is where an RTF reader ends it: a line break or any other character behind it is no part of it,
// so a word processor that splits a tag into runs (a line break after `\loch`, a bold half) leaves
// the tag's text whole. The blank that may delimit a word is the caller's.
template <class S>
size_t TagBodyControlWordEnd(const S& s, size_t at, size_t end) {
  size_t e = at + 1;
  if (e >= end) return e;
  if (!IsAsciiLetter(s[e])) return e + 1;
  while (e < end && IsAsciiLetter(s[e])) ++e;
  if (e + 1 < end && s[e] == '-' && IsAsciiDigit(s[e + 1])) ++e;
  while (e < end && IsAsciiDigit(s[e])) ++e;
  return e;
}

}  // namespace zortf::rtf
