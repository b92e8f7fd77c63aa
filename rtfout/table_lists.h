// The per-run lists of the output document's font table and colour table entries.
#pragma once

#include "platform/string_list.h"

namespace zortf {

// Font table entries: one complete font group per entry.
class TZoFontStringList : public TStringList {};

// Colour table entries: one colour definition ending in ';' per entry.
class TZoColorStringList : public TStringList {
 public:
  // The colour number of a definition such as \red255\green0\blue0; (letter case ignored),
  // added at the end when the list lacks it; an empty list first gets the automatic colour ";"
  // as number 0.
  int UseColor(const String& color) {
    const int i = IndexOf(color);
    if (i >= 0) return i;
    if (Count() == 0) Add(u";");
    return Add(color);
  }
};

}  // namespace zortf
