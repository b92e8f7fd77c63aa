// Lookups in the format-function table.
#include "program/format_table.h"

namespace zortf {

namespace {
constexpr bool IdsAreRowIndexes() {
  for (size_t i = 0; i < kFormatFunctions.size(); ++i)
    if (kFormatFunctions[i].id != static_cast<int32_t>(i)) return false;
  return true;
}
// FormatFunctionById takes the id straight as an array index and FindFormatFunction returns the id
// column, so a row moved without renumbering must stop the build.
static_assert(IdsAreRowIndexes(), "format ids must equal their row indexes");
}  // namespace

int32_t FindFormatFunction(StringView name) {
  for (const auto& row : kFormatFunctions)
    if (SameTextAscii(name, row.name)) return row.id;
  return -1;
}

}  // namespace zortf
