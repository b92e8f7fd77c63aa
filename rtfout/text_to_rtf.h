// Text to RTF, and the value run: the one shape in which a formatted value goes into the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ustring.h"

namespace zortf {

// How the characters above ASCII are written. A character the code page has no bytes for is
// always written as \u with a fallback byte, so that no character is lost.
enum class TextForm : uint8_t {
  kCodePage,    // in the code page: \'hh (each byte of a double-byte character), or the byte
                // itself for the characters above 255 of a single-byte code page
  kUnicode,     // \u with the code page's byte as fallback for every character above 255
  kAllUnicode,  // \u for every character above 127: the document's fonts declare several
                // character sets, and \'hh reads differently in each
};

// The RTF form of s appended to out: RTF's special characters escaped, \'hh for the characters
// 128 to 255 and the bytes of double-byte characters, \u as `form` says; control characters
// other than tab, line feed, vertical tab, form feed and carriage return dropped.
void AppendRtfText(String& out, StringView s, TextForm form);
// The same in the code page's bytes.
void AppendRtfBytes(std::string& out, StringView s, TextForm form);
// \lang, the language number, a blank, the value's RTF, then the residual RTF, appended to out.
void AppendValueRun(String& out, StringView langText, StringView value, StringView residual, TextForm form);
// The value run in the code page's bytes, built at the start of `storage` (grown when it is too
// small, kept by the caller for the next value); returns its length in bytes.
size_t PutValueRun(std::string& storage, StringView langText, StringView value, StringView residual, TextForm form);

}  // namespace zortf
