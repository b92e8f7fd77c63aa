// The colour table of an inserted fragment merged into the document's: an entry's index is its
// colour number; a fragment colour reuses the first equal entry or is appended, and the map
// translates the fragment's colour numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtfout/repl_table.h"

namespace zortf {

class TZOColorStrings : public TZOReplTable {
 public:
  // Appends a colour definition ("\red255\green0\blue0;", or ";" for the automatic colour);
  // false (and nothing changes) for a text that is empty or does not end in ";".
  bool Add(std::string_view s);
  // The fragment's colour `old`: reuses the first equal entry or appends s, and maps old to its
  // index. False when refused, as for Add.
  bool AddNew(int32_t old, std::string_view s);
  // The entry at index, or the empty text outside the table.
  std::string GetString(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(FStrings.size()); }

  // Merges the fragment's colour table group ({\colortbl ...}): the bytes after "{\colortbl" up to
  // and including each ";" are the fragment's colours 0, 1, 2 ..., exactly as written. A group of
  // 11 bytes or less has no effect.
  void ReadColorTable(std::string_view group);

 private:
  std::vector<std::string> FStrings;
};

}  // namespace zortf
