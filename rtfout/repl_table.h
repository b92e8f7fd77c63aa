// The map from the numbers an inserted fragment uses for its fonts, colours or styles to the
// numbers those entries have in the document's merged table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"

namespace zortf {

struct TZOReplCell {
  int32_t old;   // the number in the fragment
  int32_t new_;  // the number in the merged table
};

class TZOReplTable : public TObject {
 public:
  // Appends a cell; the map is sorted again at the next Replace.
  void AddReplacement(int32_t old, int32_t new_);
  // The merged number of a fragment number; a number the map does not hold comes back unchanged.
  // Of two cells with the same fragment number, the one added first wins.
  int32_t Replace(int32_t n);
  int32_t ReplCount() const { return static_cast<int32_t>(FRepl.size()); }

 private:
  std::vector<TZOReplCell> FRepl;
  bool FReplSorted = true;
};

}  // namespace zortf
