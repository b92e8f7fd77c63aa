// The control words an inserted RTF fragment may contain, each with what the fragment re-writer
// does with it: write it, translate its number, drop it, or drop, copy or merge its group. A word
// that is not in the table is dropped, so the table is also the list of what the merger lets through.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zortf {

// What the re-writer does with a control word.
enum TZOkwActionMethod : uint8_t {
  amSkip = 0,          // dropped; a carriage return stands for the blank that ended it
  amSave = 1,          // written as read
  amSaveChange = 2,    // written with its number translated or replaced, by its procedure
  amSaveRun = 3,       // runs its procedure ("\par" is written and remembered)
  amSkipRun = 4,       // not written; its procedure records its parameter ("\deff")
  amSkipBlock = 5,     // the group it stands in is left out
  amSaveBlock = 6,     // the group it stands in is copied unchanged
  amReadBlockRun = 7,  // the group it stands in is a header table, merged and not written
  amSkipInTable = 8,   // written, except when the tag lies inside a table row of the document
};

// The procedures that refine an action; 0 for none.
enum TZOkwProc : uint16_t {
  kwpNone = 0,
  kwpDefFont = 1,           // "\deff": the fragment's default font
  kwpFontTable = 2,         // "\fonttbl"
  kwpBin = 3,               // "\bin": binary data follows
  kwpColorTable = 4,        // "\colortbl"
  kwpStyleSheet = 5,        // "\stylesheet"
  kwpFont = 6,              // "\f": font number
  kwpBackColor = 7,         // "\cb": colour number
  kwpColor = 8,             // "\cf" and the other colour words that keep their name
  kwpStyle = 9,             // "\s"
  kwpCharStyle = 10,        // "\cs"
  kwpSectionStyle = 11,     // "\ds"
  kwpPlain = 12,            // "\plain": followed by the default font
  kwpHighlight = 13,        // "\highlight": colour number
  kwpRow = 14,              // "\row": "\line" inside a table row
  kwpNumberingFont = 15,    // "\pnf": font number
  kwpPard = 16,             // "\pard": "\pard\intbl" inside a table row
  kwpCellColor = 17,        // "\clcbpat", "\clcfpat": dropped inside a table row
  kwpPar = 18,              // "\par"
  kwpTableStyle = 19,       // "\ts"
  kwpListTable = 20,        // "\listtable"
  kwpListOverrideTable = 21,  // "\listoverridetable"
  kwpListOverride = 22,     // "\ls": the list override number
  kwpListText = 23,         // "\listtext": the number as text, for readers without lists
  kwpFootnote = 24,         // "\footnote": copied with its numbers translated
};

// One row: the word with its backslash, lower case, without parameter ("\fs").
struct TZOkwAction {
  std::string_view n;
  TZOkwActionMethod a;
  TZOkwProc proc;
};

inline constexpr int kControlWordCount = 652;

// The rows, sorted by name in ascending byte order ("\charscalex" and "\mdefjc" fill two rows each).
const std::array<TZOkwAction, kControlWordCount>& ControlWordTable();

// The row of a control word's name (backslash and letters, any case), by halving the sorted
// table; a name not in the table gives amSkip with procedure 0 and an empty name.
TZOkwAction FindControlWord(std::string_view name);

}  // namespace zortf
