// Text to RTF, and the value run: the one shape in which a formatted value goes into the document.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ustring.h"

namespace zortf {

// The RTF form of s appended to out: RTF's special characters escaped, \'hh for the characters
// 128 to 255, with `unicode` \u for the others (with the code page's byte as fallback); control
// characters other than tab, line feed, vertical tab, form feed and carriage return dropped.
void AppendRtfText(String& out, StringView s, bool unicode);
// The same in the code page's bytes.
void AppendRtfBytes(std::string& out, StringView s, bool unicode);
// \lang, the language number, a blank, the value's RTF, then the residual RTF, appended to out.
void AppendValueRun(String& out, StringView langText, StringView value, StringView residual, bool unicode);
// The value run in the code page's bytes, built at the start of `storage` (grown when it is too
// small, kept by the caller for the next value); returns its length in bytes.
size_t PutValueRun(std::string& storage, StringView langText, StringView value, StringView residual, bool unicode);

}  // namespace zortf
