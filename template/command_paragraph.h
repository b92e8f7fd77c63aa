// Taking a command's paragraph mark along when the command stands alone in its paragraph.
#pragma once

#include <cstdint>

#include "platform/ustring.h"
#include "rtf/quote_marks.h"
#include "rtf/template_cursor.h"
#include "rtf/unicode_skip.h"

namespace zortf {

// After a command tag that stands alone in its paragraph (no text between `lastBoundary`, the
// last paragraph boundary, and `commandPnt`, the tag's opening delimiter; none between the tag and
// the next \par): moves the cursor past that \par and its blank, makes it the last boundary and
// returns the codes between the tag and it. Otherwise moves nothing and returns the empty text.
String TakeCommandParagraph(rtf::TemplateCursor cursor, rtf::TZoQuoteRule& quotes, rtf::UnicodeSkip& unicodeSkip,
                            int32_t& lastBoundary, int32_t commandPnt);

}  // namespace zortf
