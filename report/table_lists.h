// The per-run lists of the output document's font table and colour table entries.
#pragma once

#include "platform/string_list.h"

namespace zortf {

// Font table entries: one complete font group per entry.
class TZoFontStringList : public TStringList {};

// Colour table entries: one colour definition ending in ';' per entry.
class TZoColorStringList : public TStringList {};

}  // namespace zortf
