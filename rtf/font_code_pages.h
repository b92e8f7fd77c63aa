// The code page of each font of a document, from the character set its font-table entry declares
// (\fN ... \fcharsetM): the bytes of its text pair up as that code page's do. And the font in force
// as text is read: a group keeps the font of its opening and restores it when it closes; \fN
// changes it, \plain returns to the default font.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"
#include "rtf/reader.h"

namespace zortf::rtf {

class FontCodePages {
 public:
  // Reads the font table of the document `rtf` (the first group of its header that is one), and
  // the default font (\deffN).
  explicit FontCodePages(std::string_view rtf) {
    Reader reader(rtf);
    if (reader.Next().kind != TokenKind::kGroupOpen) return;
    for (;;) {
      Token t = reader.Next();
      if (t.kind == TokenKind::kControlWord && t.name == "deff" && t.hasNumber) deff_ = t.number;
      if (t.kind == TokenKind::kText && rtf.find_first_not_of(" \r\n\t", t.begin) >= t.end) continue;  // line breaks
      if (t.kind == TokenKind::kEnd || t.kind == TokenKind::kText || t.kind == TokenKind::kGroupClose) return;
      if (t.kind != TokenKind::kGroupOpen) continue;
      t = reader.Next();
      // The table may stand in a \upr group, beside the Unicode one of the same fonts.
      if (t.kind == TokenKind::kControlWord && t.name == "upr") continue;
      if (t.kind != TokenKind::kControlWord || t.name != "fonttbl") {
        // Another group of the header: passed over whole.
        while (t.kind != TokenKind::kEnd && !(t.kind == TokenKind::kGroupClose && t.depth == 1)) t = reader.Next();
        continue;
      }
      ReadTable(reader);
      return;
    }
  }

  // Whether any font declares a set of a Windows ANSI code page.
  bool Any() const { return !codePages_.empty(); }

  // Follows the text: a group opens or closes, a font is chosen, \plain.
  void OpenGroup() { stack_.push_back(font_); }
  void CloseGroup() {
    if (stack_.empty()) return;
    font_ = stack_.back();
    stack_.pop_back();
  }
  void SetFont(int32_t n) { font_ = n; }
  void Plain() { font_ = deff_; }

  // The code page of the font in force, 0 when its set has none (or it declares no set).
  int Current() const {
    const auto it = codePages_.find(font_ < 0 ? deff_ : font_);
    return it == codePages_.end() ? 0 : it->second;
  }

 private:
  void ReadTable(Reader& reader) {
    int32_t font = -1;
    for (;;) {
      const Token t = reader.Next();
      if (t.kind == TokenKind::kEnd || (t.kind == TokenKind::kGroupClose && t.depth <= 1)) return;
      if (t.kind != TokenKind::kControlWord || !t.hasNumber) continue;
      if (t.name == "f") font = t.number;
      if (t.name == "fcharset" && font >= 0)
        if (const int cp = CodePageOf(t.number)) codePages_[font] = cp;
    }
  }

  // The Windows code page of a set; the Macintosh sets of East Asia pair their bytes as the
  // Windows code pages they were made from do.
  static int CodePageOf(int charset) {
    switch (charset) {
      case 78: return 932;
      case 79: return 949;
      case 80: return 936;
      case 81: return 950;
      default: return CodePageOfCharset(charset);
    }
  }

  std::unordered_map<int32_t, int> codePages_;
  int32_t deff_ = 0;
  int32_t font_ = -1;  // none chosen yet: the default font
  std::vector<int32_t> stack_;
};

}  // namespace zortf::rtf
