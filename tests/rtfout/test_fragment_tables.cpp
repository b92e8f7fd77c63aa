// The merge tables of an inserted fragment: the number map, fonts, colours and styles.
#include <gtest/gtest.h>

#include "rtfout/fragment_stream.h"
#include "test_support.h"

using namespace zortf;

namespace {

// The tables of a re-writer over an empty fragment.
class FragmentTables : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the stream must come before the re-writer made over
  // it, and the re-writer before the references bound to its tables.
  TMemoryStream empty_;
  TZoStream zos_{false, empty_};
  TZOFontStrings& fonts_ = zos_.FontTable();
  TZOColorStrings& colors_ = zos_.ColorTable();
  TZOStyleStrings& styles_ = zos_.StyleTable();

  // Entries are rebuilt one by one through GetString, in table order, so a comparison covers the
  // order, the number now in each entry and its text together.
  std::vector<std::string> Fonts() const {
    std::vector<std::string> all;
    for (int32_t i = 0; i < fonts_.Count(); ++i) all.push_back(fonts_.GetString(i));
    return all;
  }
  std::vector<std::string> Colors() const {
    std::vector<std::string> all;
    for (int32_t i = 0; i < colors_.Count(); ++i) all.push_back(colors_.GetString(i));
    return all;
  }
  std::vector<std::string> Styles() const {
    std::vector<std::string> all;
    for (int32_t i = 0; i < styles_.Count(); ++i) all.push_back(styles_.GetString(i));
    return all;
  }
};

using Strings = std::vector<std::string>;

// The number map.

TEST(ReplTable, AnEmptyMapReturnsItsArgument) {
  TZOReplTable map;
  // With nothing to look up, zero, negative and large numbers must all come back as they went in.
  for (int32_t n : {0, 1, 7, -3, 65535}) EXPECT_EQ(map.Replace(n), n);
}

TEST(ReplTable, MapsAddedInAnyOrderAndPassesOthersThrough) {
  TZOReplTable map;
  map.AddReplacement(5, 1);
  map.AddReplacement(1, 7);
  map.AddReplacement(3, 2);
  EXPECT_EQ(map.Replace(1), 7);
  EXPECT_EQ(map.Replace(3), 2);
  EXPECT_EQ(map.Replace(5), 1);
  // 4 lies between the mapped 3 and 5, so a search that stops at a neighbour must still check for
  // equality.
  EXPECT_EQ(map.Replace(4), 4);
  // Added after a lookup: sorted again.
  map.AddReplacement(4, 9);
  // Two cells arrive with no lookup between them, and 0 belongs before every cell already there. 6
  // then tests a number past the highest one mapped.
  map.AddReplacement(0, 8);
  EXPECT_EQ(map.Replace(4), 9);
  EXPECT_EQ(map.Replace(0), 8);
  EXPECT_EQ(map.Replace(6), 6);
}

// The cell for 1 comes between the two for 2, so the cells need reordering. Ordering them must not
// let the later 12 get ahead of the earlier 10.
TEST(ReplTable, OfTwoCellsForOneNumberTheFirstWins) {
  TZOReplTable map;
  map.AddReplacement(2, 10);
  map.AddReplacement(1, 11);
  map.AddReplacement(2, 12);
  EXPECT_EQ(map.Replace(2), 10);
}

// Fonts.

TEST_F(FragmentTables, FragmentFontsReuseEqualEntriesOrTakeTheNextNumber) {
  // Add enters a font of the document under its own number. AddNew enters one of the fragment and
  // also records what the fragment's number becomes.
  ASSERT_TRUE(fonts_.Add("{\\f0\\froman Times New Roman;}"));
  ASSERT_TRUE(fonts_.Add("{\\f1\\fswiss Arial;}"));
  // Arial is already font 1 of the document, so 0 maps to 1 and no entry is added. Courier New has
  // no equal, so it takes the highest number plus one, 1 + 1 = 2.
  EXPECT_TRUE(fonts_.AddNew("{\\f0\\fswiss Arial;}"));
  EXPECT_TRUE(fonts_.AddNew("{\\f1\\fmodern Courier New;}"));
  EXPECT_EQ(fonts_.Replace(0), 1);
  EXPECT_EQ(fonts_.Replace(1), 2);
  EXPECT_EQ(fonts_.HighNumber(), 2);
  EXPECT_EQ(Fonts(), (Strings{"{\\f0\\froman Times New Roman;}", "{\\f1\\fswiss Arial;}", "{\\f2\\fmodern Courier New;}"}));
}

// An empty table still does not hand out 0: the fragment's font 0 becomes 1, and the entry is
// written back with the new number.
TEST_F(FragmentTables, WithoutDocumentFontsTheFirstNewFontIsNumberOne) {
  EXPECT_TRUE(fonts_.AddNew("{\\f0\\fswiss Arial;}"));
  EXPECT_EQ(fonts_.Replace(0), 1);
  EXPECT_EQ(Fonts(), (Strings{"{\\f1\\fswiss Arial;}"}));
}

TEST_F(FragmentTables, FontEntryForms) {
  struct Case {
    std::string_view entry;
    bool accepted;
    // Compared for accepted entries only; a refused case leaves the loop before its number is
    // read.
    int32_t number;
  } cases[] = {
      {"{\\f0 A;}", true, 0},
      {"{\\f12\\fnil\\fcharset204 Arial Cyr;}", true, 12},
      // Word's theme fonts carry a word without parameter before their number
      {"{\\flomajor\\f31500\\fbidi \\froman Times New Roman;}", true, 31500},
      {"{\\fdbmajor \\f10 \\fnil Light;}", true, 10},
      {"{\\f0}", false, 0},              // shorter than six bytes
      {"{\\fnil Arial;}", false, 0},     // no number
      {"\\f0 Arial;}", false, 0},        // no brace before
      {"{\\f0 Arial;", false, 0},        // no brace after
      {"{\\f-1 Arial;}", false, 0},
      {"{\\fs20\\f1 Arial;}", false, 0},  // a word with a parameter before the number
      {"{\\f65535 A;}", true, 65535},
      {"{\\f65536 A;}", false, 0},
      {"{\\f99999999999 A;}", false, 0},
  };
  for (const auto& c : cases) {
    // A new table for each case keeps the entry at index 0 and stops the highest number of an
    // earlier case from showing in this one.
    TZOFontStrings fonts(zos_);
    EXPECT_EQ(fonts.Add(c.entry), c.accepted) << c.entry;
    if (!c.accepted) {
      EXPECT_EQ(fonts.Count(), 0) << c.entry;
      // A refused fragment font must not leave a mapping behind either, or its number would be
      // translated to a font that is not in the table.
      EXPECT_FALSE(fonts.AddNew(c.entry)) << c.entry;
      EXPECT_EQ(fonts.ReplCount(), 0) << c.entry;
      continue;
    }
    EXPECT_EQ(fonts.Strings(0).n, c.number) << c.entry;
    EXPECT_EQ(fonts.GetString(0), c.entry);
    EXPECT_EQ(fonts.HighNumber(), c.number) << c.entry;
  }
}

// The number takes no part in the comparison but the word before it does. Without \flomajor the
// first font finds no equal and gets 31500 + 1 = 31501; the second has the word and reuses 31500,
// although its own number is 7.
TEST_F(FragmentTables, FontsAreComparedWithTheirLeadingWords) {
  ASSERT_TRUE(fonts_.Add("{\\flomajor\\f31500\\froman Times;}"));
  EXPECT_TRUE(fonts_.AddNew("{\\f0\\froman Times;}"));
  EXPECT_TRUE(fonts_.AddNew("{\\flomajor\\f7\\froman Times;}"));
  EXPECT_EQ(fonts_.Replace(0), 31501);
  EXPECT_EQ(fonts_.Replace(7), 31500);
}

TEST_F(FragmentTables, FragmentEntriesThatWouldUnbalanceTheDocumentAreRefused) {
  // The two backslashes are one escaped backslash, so the brace after them is real and closes the
  // entry early.
  EXPECT_FALSE(fonts_.AddNew("{\\f0 A\\\\};}"));
  // \bin99 announces more bytes than the entry has, so a reader would take the closing brace, and
  // document text after it, as data.
  EXPECT_FALSE(fonts_.AddNew("{\\f1 Times\\bin99 x;}"));
  EXPECT_FALSE(fonts_.AddNew("{\\f2 x;}}"));
  EXPECT_FALSE(colors_.AddNew(0, "\\red0{;"));
  // One closing and one opening brace add up to a balance, but the first closes a group the entry
  // did not open. The depth must not fall below zero at any point; an equal count is not enough.
  EXPECT_FALSE(colors_.AddNew(1, "}{\\red0;"));
  EXPECT_FALSE(colors_.AddNew(2, "\\red0\\bin5 ;"));
  EXPECT_FALSE(styles_.AddNew("{\\s1 a\\\\}b;}"));
  EXPECT_FALSE(styles_.AddNew("{\\s2 x\\\n{y};}"));  // without its line break, "\{" is text
  EXPECT_EQ(fonts_.Count() + colors_.Count() + styles_.Count(), 0);
  EXPECT_EQ(fonts_.ReplCount() + colors_.ReplCount() + styles_.ReplCount(), 0);
  // escaped braces that balance, and hexadecimal characters, are text
  EXPECT_TRUE(fonts_.AddNew("{\\f3 A\\{\\}\\'7b;}"));
  // \'7d is the code of a closing brace, but written in hexadecimal it is a character and closes
  // nothing.
  EXPECT_TRUE(colors_.AddNew(3, "\\'7d;"));
}

// Each table holds one entry, so -1 and 1 are the indexes just outside either end.
TEST_F(FragmentTables, GetStringOutsideTheTableIsEmpty) {
  ASSERT_TRUE(fonts_.Add("{\\f0 A;}"));
  ASSERT_TRUE(colors_.Add(";"));
  ASSERT_TRUE(styles_.Add("{\\s0 Normal;}"));
  for (int32_t i : {-1, 1}) {
    EXPECT_EQ(fonts_.GetString(i), "");
    EXPECT_EQ(colors_.GetString(i), "");
    EXPECT_EQ(styles_.GetString(i), "");
  }
}

TEST_F(FragmentTables, TheFontTableReaderTakesGroupsAndFontsWithoutBraces) {
  ASSERT_TRUE(fonts_.Add("{\\f0\\fswiss Helvetica;}"));
  // A font without braces runs to its semicolon and is stored with braces put round it. Font 2 is
  // a group, so it runs to its own closing brace, past the nested \panose group.
  fonts_.ReadFontTable("{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fnil Menlo;{\\f2{\\*\\panose 0}Symbol;}}");
  EXPECT_EQ(fonts_.Replace(0), 0);
  // Replace also returns 1 for a number without a mapping, so this line and the next would pass if
  // the fonts were never added; the comparison of the whole table settles it.
  EXPECT_EQ(fonts_.Replace(1), 1);
  EXPECT_EQ(fonts_.Replace(2), 2);
  EXPECT_EQ(Fonts(), (Strings{"{\\f0\\fswiss Helvetica;}", "{\\f1\\fnil Menlo;}", "{\\f2{\\*\\panose 0}Symbol;}"}));
  // No "\deff" met: the default font is the fragment's font 0.
  EXPECT_EQ(zos_.NewDefFont(), "0");
}

TEST_F(FragmentTables, AShortFontTableGroupHasNoEffect) {
  fonts_.ReadFontTable("{\\fonttbl{\\f0a}}");  // 16 bytes
  EXPECT_EQ(fonts_.Count(), 0);
  EXPECT_EQ(zos_.NewDefFont(), "");
  // At 18 bytes the group is read: font 0 becomes 1, and the default font follows that mapping.
  fonts_.ReadFontTable("{\\fonttbl{\\f0 a;}}");
  EXPECT_EQ(Fonts(), (Strings{"{\\f1 a;}"}));
  EXPECT_EQ(zos_.NewDefFont(), "1");
}

TEST_F(FragmentTables, ATruncatedFontTableKeepsItsCompleteFonts) {
  // The second group never closes, so only Arial enters the table, as number 1.
  fonts_.ReadFontTable("{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Tim");
  EXPECT_EQ(Fonts(), (Strings{"{\\f1\\fswiss Arial;}"}));
}

// Colours.

TEST_F(FragmentTables, FragmentColoursReuseEqualEntries) {
  // Colour entries carry no number of their own: the position in the table is the number, so red
  // here is colour 2.
  for (auto c : {";", "\\red0\\green0\\blue255;", "\\red255\\green0\\blue0;"}) ASSERT_TRUE(colors_.Add(c));
  colors_.ReadColorTable("{\\colortbl;\\red255\\green0\\blue0;}");
  EXPECT_EQ(colors_.Replace(0), 0);
  EXPECT_EQ(colors_.Replace(1), 2);
  EXPECT_EQ(colors_.Count(), 3);
}

TEST_F(FragmentTables, AColourIsTakenExactlyAsWritten) {
  ASSERT_TRUE(colors_.Add(";"));
  // The blank after \colortbl belongs to the first colour, so " ;" does not equal the document's
  // ";" and is added as colour 1. The line break before the last colour is kept in the same way.
  colors_.ReadColorTable("{\\colortbl ;\\red255\\green0\\blue0;\r\n\\red0\\green0\\blue0;}");
  EXPECT_EQ(Colors(), (Strings{";", " ;", "\\red255\\green0\\blue0;", "\r\n\\red0\\green0\\blue0;"}));
  EXPECT_EQ(colors_.Replace(0), 1);
  EXPECT_EQ(colors_.Replace(1), 2);
  EXPECT_EQ(colors_.Replace(2), 3);
}

TEST_F(FragmentTables, ColourEntryForms) {
  // An entry must end with its semicolon, for the document and the fragment alike, and a refused
  // one leaves neither a colour nor a mapping.
  EXPECT_FALSE(colors_.Add(""));
  EXPECT_FALSE(colors_.Add("\\red0\\green0\\blue0"));
  EXPECT_FALSE(colors_.AddNew(0, "\\red0"));
  EXPECT_EQ(colors_.Count(), 0);
  EXPECT_EQ(colors_.ReplCount(), 0);
  colors_.ReadColorTable("{\\colortbl;}");  // 12 bytes: the automatic colour
  EXPECT_EQ(Colors(), (Strings{";"}));
  colors_.ReadColorTable("{\\colortbl}");  // 11 bytes
  EXPECT_EQ(colors_.Count(), 1);
}

// Styles.

TEST_F(FragmentTables, StylePrefixesAndNumbers) {
  // An entry is kept as kind, number and remaining text, and its start is rebuilt from the first
  // two: kinds 2 and 4 are written with \* and kinds 1 and 3 without it, whatever the entry had.
  // So \*\ds3 loses the mark and \cs4 gains it.
  struct Case {
    std::string_view entry;
    uint8_t kind;
    int32_t number;
    std::string_view written;
  } cases[] = {
      {"{\\s2\\ql heading;}", 1, 2, "{\\s2\\ql heading;}"},
      {"{\\*\\cs10 \\additive Default Paragraph Font;}", 2, 10, "{\\*\\cs10 \\additive Default Paragraph Font;}"},
      {"{\\*\\ds3 Section;}", 3, 3, "{\\ds3 Section;}"},
      {"{\\*\\ts11\\tsrowd Normal Table;}", 4, 11, "{\\*\\ts11\\tsrowd Normal Table;}"},
      {"{\\cs4 Strong;}", 2, 4, "{\\*\\cs4 Strong;}"},
      {"{\\ds5 Section;}", 3, 5, "{\\ds5 Section;}"},
      {"{\\ts6 Grid;}", 4, 6, "{\\*\\ts6 Grid;}"},
      // no number: the paragraph style 0
      {"{\\sa120 Body;}", 1, 0, "{\\s0\\sa120 Body;}"},
      {"{\\*\\cs Odd;}", 1, 0, "{\\s0\\*\\cs Odd;}"},
      // control characters go
      {"{\\s1\\ql\r\n\\snext1 Title;}", 1, 1, "{\\s1\\ql\\snext1 Title;}"},
  };
  for (const auto& c : cases) {
    TZOStyleStrings styles(zos_);
    ASSERT_TRUE(styles.Add(c.entry)) << c.entry;
    EXPECT_EQ(styles.Strings(0).t, c.kind) << c.entry;
    EXPECT_EQ(styles.Strings(0).n, c.number) << c.entry;
    EXPECT_EQ(styles.GetString(0), c.written) << c.entry;
  }
}

TEST_F(FragmentTables, StyleEntriesThatAreRefused) {
  // One table serves all the cases because no call may leave anything in it; the counts after the
  // loop check them together.
  for (std::string_view entry :
       {"{\\s;}", "{\\s1 Heading}", "\\s1 Heading;}", "{\\s1 Heading;}x", "{\r\n;}", "{\\s65536 Big;}"}) {
    EXPECT_FALSE(styles_.Add(entry)) << entry;
    EXPECT_FALSE(styles_.AddNew(entry)) << entry;
  }
  EXPECT_EQ(styles_.Count(), 0);
  EXPECT_EQ(styles_.ReplCount(), 0);
}

// \sbasedon0 names a style by number, and the same number may mean different styles in the two
// documents, so equal text proves nothing. Normal is reused as 0, while Quote becomes 15 + 1 = 16
// and its own \snext15 turns into \snext16.
TEST_F(FragmentTables, AStyleBasedOnAnotherIsAlwaysNewAndRenumberedInside) {
  ASSERT_TRUE(styles_.Add("{\\s0 Normal;}"));
  ASSERT_TRUE(styles_.Add("{\\s15\\sbasedon0\\snext15 Quote;}"));
  styles_.ReadStyleSheet("{\\stylesheet{\\s0 Normal;}{\\s15\\sbasedon0\\snext15 Quote;}}");
  EXPECT_EQ(styles_.Replace(0), 0);
  EXPECT_EQ(styles_.Replace(15), 16);
  EXPECT_EQ(Styles(), (Strings{"{\\s0 Normal;}", "{\\s15\\sbasedon0\\snext15 Quote;}", "{\\s16\\sbasedon0\\snext16 Quote;}"}));
}

// \snext0 points away from style 2 itself, so the equal text is not enough for reuse and the style
// becomes 3.
TEST_F(FragmentTables, AStyleWhoseNextIsAnotherIsAlwaysNew) {
  ASSERT_TRUE(styles_.Add("{\\s2\\ql\\snext0 heading;}"));
  EXPECT_TRUE(styles_.AddNew("{\\s2\\ql\\snext0 heading;}"));
  EXPECT_EQ(styles_.Replace(2), 3);
}

TEST_F(FragmentTables, AStyleThatStandsAloneReusesAnEqualOne) {
  ASSERT_TRUE(styles_.Add("{\\s1\\snext1 Heading;}"));
  ASSERT_TRUE(styles_.Add("{\\*\\cs2 Strong;}"));
  EXPECT_TRUE(styles_.AddNew("{\\s5\\snext5 Heading;}"));  // "\snext" compared without its number
  EXPECT_TRUE(styles_.AddNew("{\\s6 Strong;}"));           // the kind is not compared
  EXPECT_TRUE(styles_.AddNew("{\\s7 Heading;}"));          // one has "\snext", the other not
  EXPECT_EQ(styles_.Replace(5), 1);
  EXPECT_EQ(styles_.Replace(6), 2);
  EXPECT_EQ(styles_.Replace(7), 3);
  EXPECT_EQ(styles_.HighNumber(), 3);
}

TEST_F(FragmentTables, NewStylesGetTheirFontsColoursAndStylesTranslated) {
  ASSERT_TRUE(fonts_.Add("{\\f0 Arial;}"));
  ASSERT_TRUE(colors_.Add(";"));
  ASSERT_TRUE(colors_.Add("\\red0\\green0\\blue255;"));
  ASSERT_TRUE(styles_.Add("{\\s0 Normal;}"));
  // The fragment's fonts and colours must be in their tables before its style sheet is read,
  // because the numbers inside the styles are translated through these maps: font 0 to 1, colour 1
  // to 2.
  fonts_.AddNew("{\\f0 Courier;}");
  colors_.AddNew(0, ";");
  colors_.AddNew(1, "\\red255\\green0\\blue0;");
  styles_.ReadStyleSheet(
      "{\\stylesheet{\\s3\\sbasedon4\\snext3\\slink9\\f0\\fs20\\cf1\\cb1\\af0 Quote;}{\\*\\cs9\\f0\\cf1 Quote Char;}}");
  // Style 3 becomes 1 and \cs9 becomes 2. \slink9 turns into \slink2 although that style comes
  // later in the sheet, so translation has to wait until all styles are read. \sbasedon4 has no
  // mapping and stays.
  EXPECT_EQ(Styles(), (Strings{"{\\s0 Normal;}", "{\\s1\\sbasedon4\\snext1\\slink2\\f1\\fs20\\cf2\\cb1\\af0 Quote;}",
                               "{\\*\\cs2\\f1\\cf2 Quote Char;}"}));
  // The mark of a new style is cleared once its numbers are translated. They are then numbers of
  // the document and must not go through the maps again.
  EXPECT_FALSE(styles_.Strings(1).new_);
}

TEST_F(FragmentTables, ANewStyleWithoutItsNextNumberEndsTheRun) {
  // AddNew accepts the entry without looking at the missing number; the error comes only when
  // CorrectNewStyles converts the empty digits after \snext.
  EXPECT_TRUE(styles_.AddNew("{\\s1\\sbasedon0\\snext Heading;}"));
  EXPECT_THROW_MSG(styles_.CorrectNewStyles(), EConvertError, u"'' is not a valid integer value");
}

TEST_F(FragmentTables, AShortStyleSheetGroupHasNoEffect) {
  styles_.ReadStyleSheet("{\\stylesheet{;}}");
  EXPECT_EQ(styles_.Count(), 0);
}

}  // namespace
