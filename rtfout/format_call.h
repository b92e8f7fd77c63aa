// Recognising a format call such as FFIX(Qr:Price, 10:2) around a tag's text.
#pragma once

#include "expr/expression_host.h"
#include "platform/ustring.h"
#include "program/command_stream.h"
#include "program/row_content.h"

namespace zortf {

// When `s` is a format call, `s` becomes the call's first argument and `fmt` receives the call's
// settings: FCUR without decimals takes `currencyDecimals`, FDTM's pattern text goes into the
// string pool of `stream`. Otherwise `fmt` is "no format function" and `s` stays. Raises
// EIllegalFunctionUse for a call with unbalanced brackets, too few or too many arguments, or a
// numeric argument it cannot read. `host` decides what a quoted text is.
void ParseFormatCall(TZoExpressionHost& host, TZoCommandStream& stream, int currencyDecimals, String& s,
                     TZoFieldFormat& fmt);

}  // namespace zortf
