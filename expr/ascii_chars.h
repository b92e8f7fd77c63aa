// The ASCII letters and digits that names and numbers of expressions are made of: no other
// script's letters or digits count.
#pragma once

#include "platform/ustring.h"

namespace zortf {

constexpr bool IsAsciiLetter(Char ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }
constexpr bool IsAsciiDigit(Char ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace zortf
