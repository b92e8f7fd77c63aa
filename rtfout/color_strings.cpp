// Merging a fragment's colours into the document's colour table.
#include "rtfout/color_strings.h"

#include "rtf/group_end.h"

namespace zortf {

namespace {

bool IsColorEntry(std::string_view s) { return !s.empty() && s.back() == ';'; }

}  // namespace

bool TZOColorStrings::Add(std::string_view s) {
  if (!IsColorEntry(s)) return false;
  FStrings.emplace_back(s);
  return true;
}

bool TZOColorStrings::AddNew(int32_t old, std::string_view s) {
  // A brace or binary data in a fragment's colour would unbalance the document's colour table.
  if (!IsColorEntry(s) || !rtf::IsWholeGroup("{" + std::string(s) + "}")) return false;
  size_t index = 0;
  while (index < FStrings.size() && FStrings[index] != s) ++index;
  if (index == FStrings.size()) FStrings.emplace_back(s);
  AddReplacement(old, static_cast<int32_t>(index));
  return true;
}

std::string TZOColorStrings::GetString(int32_t index) const {
  if (index < 0 || index >= Count()) return std::string();
  return FStrings[static_cast<size_t>(index)];
}

void TZOColorStrings::ReadColorTable(std::string_view group) {
  if (group.size() <= 11) return;
  int32_t number = 0;
  size_t start = 10;
  for (size_t semicolon = group.find(';', start); semicolon != std::string_view::npos;
       semicolon = group.find(';', start)) {
    AddNew(number++, group.substr(start, semicolon - start + 1));
    start = semicolon + 1;
  }
}

}  // namespace zortf
