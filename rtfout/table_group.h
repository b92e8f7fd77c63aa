// The entries of a fragment's header table are its sub-groups, found by counting every brace.
#pragma once

#include <string_view>

namespace zortf {

// The index of the brace that closes the group opening at `open`, every "{" and "}" counted,
// escaped or not; npos when the text ends first.
inline size_t TableGroupEnd(std::string_view s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '{') ++depth;
    if (s[i] == '}' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Calls f with every entry of a table group (its sub-groups up to its closing brace), in order; an
// entry that does not close ends the table.
template <class F>
void ForEachTableEntry(std::string_view table, F f) {
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i] == '}') break;
    if (table[i] != '{') continue;
    const size_t end = TableGroupEnd(table, i);
    if (end == std::string_view::npos) break;
    f(table.substr(i, end - i + 1));
    i = end;
  }
}

}  // namespace zortf
