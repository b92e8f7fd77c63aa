// The control-word table of the fragment re-writer and its halving lookup.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "rtfout/control_words.h"

using namespace zortf;

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

TEST(ControlWords, TheLookupFindsEveryRowInAnyCase) {
  for (const auto& row : ControlWordTable()) {
    for (const std::string& name : {std::string(row.n), Upper(row.n)}) {
      const TZOkwAction found = FindControlWord(name);
      EXPECT_EQ(found.n, row.n) << name;
      EXPECT_EQ(found.a, row.a) << name;
      EXPECT_EQ(found.proc, row.proc) << name;
    }
  }
}

TEST(ControlWords, RowsAreSortedAndOnlyTwoNamesRepeat) {
  const auto& table = ControlWordTable();
  std::set<std::string_view> repeated;
  for (size_t i = 1; i < table.size(); ++i) {
    EXPECT_LE(table[i - 1].n, table[i].n) << table[i].n;
    if (table[i - 1].n == table[i].n) repeated.insert(table[i].n);
  }
  EXPECT_EQ(repeated, (std::set<std::string_view>{"\\charscalex", "\\mdefjc"}));
}

struct LookupCase {
  std::string_view name;
  std::string_view row;  // empty: not in the table
  TZOkwActionMethod a;
  TZOkwProc proc;
};

TEST(ControlWords, WhatWordsDo) {
  const LookupCase cases[] = {
      // written as read, whatever the case
      {"\\fs", "\\fs", amSave, kwpNone},
      {"\\FS", "\\fs", amSave, kwpNone},
      {"\\u", "\\u", amSave, kwpNone},
      // not in the table: dropped
      {"\\af", "", amSkip, kwpNone},
      {"\\ltrch", "", amSkip, kwpNone},
      {"\\rtlch", "", amSkip, kwpNone},
      {"\\loch", "", amSkip, kwpNone},
      {"\\hich", "", amSkip, kwpNone},
      {"\\dbch", "", amSkip, kwpNone},
      {"\\sectd", "", amSkip, kwpNone},
      // before the first row, after the last, and between neighbours
      {"\\a", "", amSkip, kwpNone},
      {"\\zzz", "", amSkip, kwpNone},
      {"\\", "", amSkip, kwpNone},
      {"", "", amSkip, kwpNone},
      {"\\pa", "", amSkip, kwpNone},
      {"\\pare", "", amSkip, kwpNone},
      // dropped, in the table
      {"\\rtf", "\\rtf", amSkip, kwpNone},
      {"\\ansicpg", "\\ansicpg", amSkip, kwpNone},
      // groups left out, copied, merged
      {"\\info", "\\info", amSkipBlock, kwpNone},
      {"\\generator", "\\generator", amSkipBlock, kwpNone},
      {"\\pict", "\\pict", amSaveBlock, kwpNone},
      {"\\object", "\\object", amSaveBlock, kwpNone},
      {"\\fonttbl", "\\fonttbl", amReadBlockRun, kwpFontTable},
      {"\\colortbl", "\\colortbl", amReadBlockRun, kwpColorTable},
      {"\\stylesheet", "\\stylesheet", amReadBlockRun, kwpStyleSheet},
      // procedures
      {"\\deff", "\\deff", amSkipRun, kwpDefFont},
      {"\\par", "\\par", amSaveRun, kwpPar},
      {"\\bin", "\\bin", amSaveRun, kwpBin},
      {"\\pard", "\\pard", amSaveChange, kwpPard},
      {"\\f", "\\f", amSaveChange, kwpFont},
      {"\\ulc", "\\ulc", amSaveChange, kwpColor},
      {"\\clcfpat", "\\clcfpat", amSaveChange, kwpCellColor},
      {"\\ts", "\\ts", amSaveChange, kwpTableStyle},
      {"\\cell", "\\cell", amSkipInTable, kwpNone},
      {"\\trwwidthb", "\\trwwidthb", amSkipInTable, kwpNone},
  };
  for (const auto& c : cases) {
    const TZOkwAction found = FindControlWord(c.name);
    EXPECT_EQ(found.n, c.row) << c.name;
    EXPECT_EQ(found.a, c.a) << c.name;
    EXPECT_EQ(found.proc, c.proc) << c.name;
  }
}

}  // namespace
