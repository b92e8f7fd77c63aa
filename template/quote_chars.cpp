// The quote characters of tag texts: straight and typographic quotes, backquote, tilde and
// guillemets, and the character that closes each.
#include "report/base_rtf_report.h"

namespace zortf {

bool TZoBaseRTFReport::IsQuoteChar(Char ch) {
  switch (ch) {
    case 34: case 39: case 96: case 126: case 171: case 187: case 8220: case 8221:
      return true;
    default:
      return false;
  }
}

bool TZoBaseRTFReport::IsClosingQuote(Char open, Char ch) {
  switch (open) {
    case 34: case 39: case 96: case 126: return ch == open;
    case 171: case 187: return ch == 187;
    case 8220: case 8221: return ch == 8221;
    default: return false;
  }
}

bool TZoBaseRTFReport::IsQuotedString(const String& s) {
  if (s.size() < 3 || !IsQuoteChar(s.front()) || !IsClosingQuote(s.front(), s.back())) return false;
  return s.find(s.back(), 1) == s.size() - 1;
}

}  // namespace zortf
