// "Did you mean ...?": the known names nearest to a name that was not found.
#pragma once

#include <vector>

#include "platform/ustring.h"

namespace zortf {

// The edit distance between a and b, ASCII case ignored: insertions, deletions, substitutions and
// swaps of two neighbouring characters count one each.
int32_t NameDistance(StringView a, StringView b);

// The candidates nearest to `name` (all those at the smallest distance, in the order given), when
// that distance is small for the name's length (at most a third of it, and at most 1 for names of
// up to three characters); otherwise none. A candidate equal to name is never suggested.
std::vector<String> NearestNames(StringView name, const std::vector<String>& candidates);

// "did you mean A?", "did you mean A or B?"; empty for no names.
String DidYouMean(const std::vector<String>& names);

}  // namespace zortf
