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

// The text with the number after the first `word` (at `at`, ending at `end`) replaced.
std::string WithNumber(std::string_view text, size_t at, size_t end, std::string_view word, int32_t number) {
  return std::string(text.substr(0, at)) + std::string(word) + std::to_string(number) + std::string(text.substr(end));
}

}  // namespace

void TZoStream::ReadListTable(std::string_view group) {
  if (!FLists) return;
  ForEachTableEntry(group, [this](std::string_view entry) {
    int32_t id = 0;
    size_t at = 0, end = 0;
    // An entry that readers would not take for one whole group (an escaped brace counted as a
    // brace) would unbalance the document's header.
    if (entry.substr(0, 6) != "{\\list" || !rtf::IsWholeGroup(entry) ||
        !NumberAfterWord(entry, "\\listid", true, id, &at, &end))
      return;
    const int32_t newId = FLists->TakeListId(id);
    FListIds[id] = newId;
    const std::string numbered = WithNumber(entry, at, end, "\\listid", newId);
    FLists->AddList(Renumbered(numbered));
  });
}

void TZoStream::ReadListOverrideTable(std::string_view group) {
  if (!FLists) return;
  ForEachTableEntry(group, [this](std::string_view entry) {
    int32_t id = 0, number = 0;
    size_t at = 0, end = 0;
    if (entry.substr(0, 14) != "{\\listoverride" || !rtf::IsWholeGroup(entry) ||
        !NumberAfterWord(entry, "\\listid", true, id, &at, &end))
      return;
    const auto list = FListIds.find(id);
    if (list == FListIds.end()) return;
    std::string text = WithNumber(entry, at, end, "\\listid", list->second);
    if (!NumberAfterWord(text, "\\ls", false, number, &at, &end)) return;
    const int32_t newNumber = FLists->TakeOverrideNumber();
    FOverrides[number] = newNumber;
    text = WithNumber(text, at, end, "\\ls", newNumber);
    FLists->AddOverride(Renumbered(text));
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
