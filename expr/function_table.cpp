// Lookups in the built-in function table.
#include "expr/function_table.h"

namespace zortf {

namespace {
constexpr bool IdsRunWithoutGaps() {
  for (size_t i = 0; i < kBaseFunctions.size(); ++i)
    if (kBaseFunctions[i].id != -static_cast<int32_t>(i) - 1) return false;
  return true;
}
static_assert(IdsRunWithoutGaps(), "built-in ids must run from -1 down without gaps");
}  // namespace

const TZOBaseFunctionIDs* BaseFunctionByName(StringView name) {
  const String key = UpperCaseAscii(Trim(name));
  if (key.empty()) return nullptr;
  for (const auto& row : kBaseFunctions)
    if (row.name == key) return &row;
  return nullptr;
}

}  // namespace zortf
