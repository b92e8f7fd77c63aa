// Upper and lower case of any letter, by the rules of the thread locale (ThreadLocale()): Turkish
// maps 'i' to 'İ', Greek drops accents in capitals. One UTF-16 code unit in gives one out: where the
// full mapping would change the length (German ß to "SS"), the character takes its one-to-one
// mapping instead (ß stays ß), as Windows' CharUpperBuff does. ASCII-only mapping is
// UpperCaseAscii / LowerCaseAscii in ustring.h.
#pragma once

#include "platform/ustring.h"

namespace zortf {

String AnsiUpperCase(StringView s);
String AnsiLowerCase(StringView s);

}  // namespace zortf
