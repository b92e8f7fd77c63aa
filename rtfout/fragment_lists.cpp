// A fragment's lists in the document: each list gets an id and each override a number that the
// document does not use yet, so that a fragment inserted once per record numbers each insertion
// from its start; fonts inside the list levels are translated like the body's.
#include <string>

#include "platform/codepage.h"
#include "platform/float_convert.h"
#include "rtf/group_end.h"
#include "rtfout/fragment_stream.h"
#include "rtfout/table_group.h"

namespace zortf {

namespace {

// The text with the number after the first `word` replaced by `number`.
std::string WithNumber(std::string_view text, std::string_view word, bool signed_, int32_t number) {
  int32_t old = 0;
  size_t at = 0, end = 0;
  if (!NumberAfterWord(text, word, signed_, old, &at, &end)) return std::string(text);
  return std::string(text.substr(0, at)) + std::string(word) + std::to_string(number) + std::string(text.substr(end));
}

// An entry that readers would not take for one whole group (an escaped brace counted as a brace)
// would unbalance the document's header.
bool IsEntry(std::string_view entry, std::string_view head) {
  return entry.substr(0, head.size()) == head && rtf::IsWholeGroup(entry);
}

}  // namespace

// Each entry's fonts are translated first; its own ids are set after, so that they are never
// taken for fragment numbers.
void TZoStream::ReadListTable(std::string_view group) {
  if (!FLists) return;
  ForEachTableEntry(group, [this](std::string_view entry) {
    int32_t id = 0;
    if (!IsEntry(entry, "{\\list") || !NumberAfterWord(entry, "\\listid", true, id)) return;
    const int32_t newId = FLists->TakeListId(id);
    FListIds[id] = newId;
    FLists->AddList(WithNumber(Renumbered(entry), "\\listid", true, newId));
  });
}

void TZoStream::ReadListOverrideTable(std::string_view group) {
  if (!FLists) return;
  ForEachTableEntry(group, [this](std::string_view entry) {
    int32_t id = 0, number = 0;
    if (!IsEntry(entry, "{\\listoverride") || !NumberAfterWord(entry, "\\listid", true, id) ||
        !NumberAfterWord(entry, "\\ls", false, number))
      return;
    const auto list = FListIds.find(id);
    if (list == FListIds.end()) return;
    const int32_t newNumber = FLists->TakeOverrideNumber();
    const std::string text = WithNumber(WithNumber(Renumbered(entry), "\\listid", true, list->second), "\\ls", false, newNumber);
    FOverrides[number] = newNumber;
    FLists->AddOverride(text);
  });
}

int32_t TZoStream::OverrideNumber(int32_t number) const {
  const auto found = FOverrides.find(number);
  return found == FOverrides.end() ? -1 : found->second;
}

void TZoStream::WriteListOverride() {
  const int32_t number = OverrideNumber(StrToInt(AnsiToString(FLastParam)));
  if (number < 0) {
    DropWord();
    return;
  }
  WriteWord("\\ls" + std::to_string(number) + FLastDelimeter);
}

}  // namespace zortf
