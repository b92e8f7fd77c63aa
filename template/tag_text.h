// Splitting a tag body into the tag's plain text and the RTF codes that stood inside it.
#pragma once

#include "platform/ustring.h"
#include "rtf/quote_marks.h"
#include "rtf/unicode_skip.h"

namespace zortf {

// Splits `body` into `plain`, the tag's text (blanks dropped outside quotes and brackets), and
// `codes`, the control words, groups and braces that stood in it (the residual RTF). `quotes`
// decides what a quoted text is; \uc words in the body change `unicodeSkip`, the template's
// \uc state, as they do in the rest of the template.
void ExtractTagText(rtf::TZoQuoteRule& quotes, rtf::UnicodeSkip& unicodeSkip, const String& body, String& plain,
                    String& codes);

}  // namespace zortf
