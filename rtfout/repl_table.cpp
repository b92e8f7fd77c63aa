// The number map of the fragment's merged tables.
#include "rtfout/repl_table.h"

#include <algorithm>

namespace zortf {

void TZOReplTable::AddReplacement(int32_t old, int32_t new_) {
  FRepl.push_back(TZOReplCell{old, new_});
  FReplSorted = false;
}

int32_t TZOReplTable::Replace(int32_t n) {
  if (FRepl.empty()) return n;
  auto byOld = [](const TZOReplCell& a, const TZOReplCell& b) { return a.old < b.old; };
  if (!FReplSorted) {
    std::stable_sort(FRepl.begin(), FRepl.end(), byOld);
    FReplSorted = true;
  }
  auto at = std::lower_bound(FRepl.begin(), FRepl.end(), TZOReplCell{n, 0}, byOld);
  return at != FRepl.end() && at->old == n ? at->new_ : n;
}

}  // namespace zortf
