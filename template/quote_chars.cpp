// The quote characters of tag texts, as the table of quote marks gives them.
#include "report/base_rtf_report.h"
#include "rtf/quote_marks.h"

namespace zortf {

bool TZoBaseRTFReport::IsQuoteChar(Char ch) { return rtf::IsTagQuote(ch); }

bool TZoBaseRTFReport::IsClosingQuote(Char open, Char ch) { return rtf::ClosesTagQuote(open, ch); }

bool TZoBaseRTFReport::IsQuotedString(const String& s) {
  if (s.size() < 3 || !IsQuoteChar(s.front()) || !IsClosingQuote(s.front(), s.back())) return false;
  return s.find(s.back(), 1) == s.size() - 1;
}

}  // namespace zortf
