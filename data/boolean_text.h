// The words that stand for true and false in data and on the command line.
#pragma once

#include "platform/ustring.h"

namespace zortf {

// true/false, t/f, yes/no, y/n, on/off, 1/0, in any ASCII case. False when s is none of them.
bool TryTextToBoolean(StringView s, bool& value);

}  // namespace zortf
