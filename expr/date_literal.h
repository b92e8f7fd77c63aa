// The text of a date literal {yyyy-mm-dd} as a date tag prints it.
#pragma once

#include "platform/ustring.h"

namespace zortf {

// The date of a {yyyy-mm-dd} literal in the short date format of the process-wide settings.
// Raises EConvertError when a part is not a number or the date does not exist.
String DateLiteralToText(const String& literal);

}  // namespace zortf
