// Tag classification: which of the block commands, data tags or plain text a tag is.
#pragma once

#include <cstdint>

#include "core/zo_types.h"
#include "platform/ustring.h"
#include "program/row_content.h"

namespace zortf {

class TZoCommandStream;
class TZoExpressionHost;

// The kind code of a tag text (a tg code of program/tag_kinds.h). For data tags an outer format
// call is stripped into fmt (its texts pooled in `pool`; FCUR's default decimals are
// `currencyDecimals`) and a simple tag is reduced to its token. `host` gives the quote rule and
// the options.
int32_t ClassifyTag(TZoExpressionHost& host, TZoCommandStream& pool, int currencyDecimals, String& text,
                    TZoFieldFormat& fmt);

}  // namespace zortf
