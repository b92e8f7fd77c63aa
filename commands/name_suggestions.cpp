/*
 * Finds the known names closest to a misspelt one and words them as a question. NearestNames
 * scores each candidate with NameDistance, and DidYouMean joins the names it is given in their
 * order.
 */
#include "commands/name_suggestions.h"

#include <algorithm>
#include <numeric>

namespace zortf {

namespace {

Char Folded(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - u'a' + u'A') : c; }

}  // namespace

int32_t NameDistance(StringView a, StringView b) {
  // Three rows of the table: two characters swapped count as one edit, the commonest slip.
  std::vector<int32_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  // Row 0: reaching the first j characters of b from nothing takes j insertions.
  std::iota(previous.begin(), previous.end(), 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int32_t>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int32_t cost = Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      // For "ab" and "ba" the plain steps give 2; the swap takes before[0] + 1 = 1.
      if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // Rotates the rows without copying; the stale one left in row is wholly overwritten by the
    // next pass.
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

std::vector<String> NearestNames(StringView name, const std::vector<String>& candidates) {
  const auto limit = static_cast<int32_t>(std::max<size_t>(1, name.size() / 3));
  int32_t best = limit;
  std::vector<String> nearest;
  for (const String& c : candidates) {
    const int32_t d = NameDistance(name, c);
    if (d == 0 || d > limit || d > best) continue;
    // A closer name discards the farther ones: distances 2, 1, 2, 1 under a limit of 2 leave the
    // second and fourth.
    if (d < best) nearest.clear();
    best = d;
    if (std::find(nearest.begin(), nearest.end(), c) == nearest.end()) nearest.push_back(c);
  }
  return nearest;
}

String DidYouMean(const std::vector<String>& names) {
  if (names.empty()) return String();
  String text = u"did you mean ";
  for (size_t i = 0; i < names.size(); ++i) {
    // Three names read "A, B or C".
    if (i > 0) text += i + 1 == names.size() ? u" or " : u", ";
    text += names[i];
  }
  return text + u"?";
}

}  // namespace zortf
