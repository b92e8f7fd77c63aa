// Merging a fragment's fonts into the document's font table.
#include "rtfout/font_strings.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/float_convert.h"
#include "rtf/chars.h"
#include "rtf/group_end.h"
#include "rtfout/fragment_stream.h"
#include "rtfout/table_group.h"

namespace zortf {

namespace {

constexpr int32_t kMaxFontNumber = 0xFFFF;

}  // namespace

bool TZOFontStrings::Parse(std::string_view entry, TZOFontStr& font) const {
  if (entry.size() < 6 || entry.front() != '{' || entry.back() != '}') return false;
  size_t i = 1;
  while (i + 1 < entry.size() && entry[i] == '\\' && rtf::IsAsciiLetter(entry[i + 1])) {
    if (entry[i + 1] == 'f' && i + 2 < entry.size() && rtf::IsAsciiDigit(entry[i + 2])) break;
    size_t j = i + 1;
    while (j < entry.size() && rtf::IsAsciiLetter(entry[j])) ++j;
    if (j < entry.size() && (rtf::IsAsciiDigit(entry[j]) || entry[j] == '-')) return false;
    if (j < entry.size() && entry[j] == ' ') ++j;
    i = j;
  }
  if (i + 2 >= entry.size() || entry[i] != '\\' || entry[i + 1] != 'f' || !rtf::IsAsciiDigit(entry[i + 2])) return false;
  size_t digits = i + 2, end = digits;
  while (end < entry.size() && rtf::IsAsciiDigit(entry[end])) ++end;
  int32_t number = 0;
  if (!TryStrToInt(AnsiToString(entry.substr(digits, end - digits)), number) || number > kMaxFontNumber) return false;
  font.n = static_cast<uint16_t>(number);
  font.prefix = std::string(entry.substr(1, i - 1));
  font.text = std::string(entry.substr(end));
  return true;
}

bool TZOFontStrings::Add(std::string_view entry) {
  TZOFontStr font;
  if (!Parse(entry, font)) return false;
  FHighNumber = std::max<int32_t>(FHighNumber, font.n);
  FStrings.push_back(std::move(font));
  return true;
}

bool TZOFontStrings::AddNew(std::string_view entry) {
  TZOFontStr font;
  // An entry that is not one whole group, as readers see it, would unbalance the document.
  if (!rtf::IsWholeGroup(entry) || !Parse(entry, font)) return false;
  const int32_t old = font.n;
  int32_t number = -1;
  for (const auto& f : FStrings)
    if (f.text == font.text && f.prefix == font.prefix) {
      number = f.n;
      break;
    }
  if (number < 0) {
    number = FHighNumber + 1;
    FHighNumber = number;
    font.n = static_cast<uint16_t>(number);
    FStrings.push_back(std::move(font));
  }
  AddReplacement(old, number);
  return true;
}

std::vector<String> TZOFontStrings::AddFromList(const TStringList& list) {
  std::vector<String> refused;
  for (int i = 0; i < list.Count(); ++i)
    if (!Add(StringToAnsi(list.Strings(i)))) refused.push_back(list.Strings(i));
  return refused;
}

std::string TZOFontStrings::GetString(int32_t index) const {
  if (index < 0 || index >= Count()) return std::string();
  const TZOFontStr& f = FStrings[static_cast<size_t>(index)];
  return "{" + f.prefix + "\\f" + std::to_string(f.n) + f.text;
}

void TZOFontStrings::ReadFontTable(std::string_view group) {
  if (group.size() <= 16) return;
  std::string bare;  // text outside the font groups since the last font
  for (size_t i = 1; i < group.size(); ++i) {
    const char c = group[i];
    if (c == '{') {
      const size_t end = TableGroupEnd(group, i);
      if (end == std::string_view::npos) break;
      AddNew(group.substr(i, end - i + 1));
      bare.clear();
      i = end;
      continue;
    }
    if (c == '}') break;
    bare += c;
    // A font declared without braces of its own ends at its semicolon.
    if (c == ';') {
      for (size_t at = bare.find("\\f"); at != std::string::npos; at = bare.find("\\f", at + 1))
        if (at + 2 < bare.size() && rtf::IsAsciiDigit(bare[at + 2])) {
          AddNew("{" + bare.substr(at) + "}");
          break;
        }
      bare.clear();
    }
  }
  const std::string& deff = FOwnerZOS.DefFont();
  FOwnerZOS.SetNewDefFont(std::to_string(Replace(StrToInt(AnsiToString(deff.empty() ? "0" : deff)))));
}

}  // namespace zortf
