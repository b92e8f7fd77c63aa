// Taking the font table, colour table, style sheet and information group out of the template:
// their entries go into the run's lists.
#include "template/header_tables.h"

#include <algorithm>

#include "core/zo_types.h"
#include "platform/codepage.h"
#include "platform/float_convert.h"
#include "rtf/template_rules.h"

namespace zortf {

bool CollectGroups(rtf::TemplateCursor cursor, int32_t wordLength, TStringList& list, bool bareFonts) {
  cursor.Advance(wordLength);
  uint8_t ch = 0;
  String bare;  // text at the table's own level since the last entry
  for (;;) {
    for (;;) {
      if (cursor.AtEnd()) return false;
      ch = cursor.ReadChar();
      if (ch == '{' || ch == '}') break;
      bare += AnsiByteToChar(ch);
      // A font declared without braces of its own ends at its semicolon; it becomes an entry
      // in braces, so that the document keeps it.
      if (ch == ';' && bareFonts) {
        String entry = Trim(bare);
        if (entry.size() > 2 && entry[0] == u'\\' && entry[1] == u'f' && rtf::IsAsciiDigit(entry[2]))
          list.Add(u"{" + entry + u"}");
        bare.clear();
      }
    }
    bare.clear();
    if (ch == '}') return true;
    String group(1, u'{');
    int depth = 1;
    while (depth > 0) {
      if (cursor.AtEnd()) return false;
      ch = cursor.ReadChar();
      if (ch == '{') ++depth;
      if (ch == '}') --depth;
      group += AnsiByteToChar(ch);
    }
    list.Add(std::move(group));
  }
}

// With the default character set (1) every font keeps the set it declares, a font without one
// taking the code page's; a set given to the component goes to every font that declares one. The
// default set, wherever it stands, is written as the code page's own number: readers that do not
// run on the system that wrote the document could not resolve "default" to the code page the
// values were written in.
bool CaptureFontTable(rtf::TemplateCursor cursor, TZoFontStringList& fonts, uint8_t charsetSetting) {
  const String error = u"Can't read font table from input file";
  if (!CollectGroups(cursor, rtf::HeaderTableWordBytes(rtf::HeaderTable::kFonts), fonts, true)) throw EBadRtfFormat(error);
  const int codePageSet = AnsiCharset();
  bool otherSets = false;
  for (int i = 0; i < fonts.Count(); ++i) {
    const String& entry = fonts.Strings(i);
    size_t at = entry.find(u"fcharset");
    if (at == String::npos) {
      // {\fN...: the code page's set goes behind the font's number (the byte-identical 0 is left
      // unsaid, as readers take it).
      if (charsetSetting != 1 || codePageSet == 0 || entry.compare(0, 3, u"{\\f") != 0) continue;
      size_t end = 3;
      while (end < entry.size() && rtf::IsAsciiDigit(entry[end])) ++end;
      if (end == 3) continue;
      fonts.SetStrings(i, entry.substr(0, end) + u"\\fcharset" + IntToStr(codePageSet) + entry.substr(end));
      continue;
    }
    size_t digits = at + 8, end = digits;
    while (end < entry.size() && rtf::IsAsciiDigit(entry[end])) ++end;
    if (end == digits) throw EBadRtfFormat(error);
    int32_t declared = 0;
    if (!TryStrToInt(StringView(entry).substr(digits, end - digits), declared)) declared = -1;
    const int charset = charsetSetting != 1 ? charsetSetting : declared == 1 ? codePageSet : declared;
    // The symbol set holds no text of a script.
    if (charset != codePageSet && charset != 2) otherSets = true;
    fonts.SetStrings(i, entry.substr(0, digits) + IntToStr(charset) + entry.substr(end));
  }
  return otherSets;
}

void CaptureColorTable(rtf::TemplateCursor cursor, TZoColorStringList& colors, TZoColorArray& docColors) {
  cursor.Advance(rtf::HeaderTableWordBytes(rtf::HeaderTable::kColors));
  String text;
  int depth = 1;
  uint8_t ch = 0;
  while (depth > 0) {
    if (cursor.AtEnd()) throw EBadRtfFormat(u"Can't read color table from input file");
    ch = cursor.ReadChar();
    if (ch == '{') ++depth;
    if (ch == '}') --depth;
    text += AnsiByteToChar(ch);
  }
  // The text before the first backslash is the automatic colour's entry; without any colour it
  // is everything before the table's closing brace.
  size_t firstBackslash = text.find(u'\\');
  size_t autoEnd = firstBackslash == String::npos ? text.size() - 1 : firstBackslash;
  if (autoEnd > 0) colors.Add(text.substr(0, autoEnd));
  // The number after the next occurrence of word from `from` on (which moves behind it), or -1
  // when there is none: the i-th red pairs with the i-th green and the i-th blue. A word without
  // its number is an error: readers differ on the colour it means.
  auto component = [&](std::u16string_view word, size_t& from) -> int {
    size_t at = text.find(word, from);
    if (at == String::npos) return -1;
    size_t d = at + word.size(), e = d;
    while (e < text.size() && rtf::IsAsciiDigit(text[e])) ++e;
    if (e == d) {
      const String written = (at > 0 && text[at - 1] == u'\\' ? u"\\" : u"") + String(word);
      const size_t number = docColors.size() + (autoEnd > 0 ? 1 : 0);
      throw EBadRtfFormat(u"Can't read color table from input file: " + written + u" of color " +
                          IntToStr(static_cast<int>(number)) + u" has no number");
    }
    from = e;
    return static_cast<int>(StrToInt(StringView(text).substr(d, e - d)) & 0xFF);
  };
  size_t r = 0, g = 0, b = 0;
  for (;;) {
    int red = component(u"red", r);
    if (red < 0) break;
    int green = component(u"green", g);
    int blue = component(u"blue", b);
    auto c = std::make_unique<TZoColor>(static_cast<uint8_t>(red), static_cast<uint8_t>(std::max(green, 0)),
                                        static_cast<uint8_t>(std::max(blue, 0)));
    colors.Add(u"\\red" + IntToStr(c->r()) + u"\\green" + IntToStr(c->g()) + u"\\blue" + IntToStr(c->b()) + u";");
    docColors.push_back(std::move(c));
  }
}

}  // namespace zortf
