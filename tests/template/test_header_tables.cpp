// The header tables: captured from the template, rebuilt in the output where they stood.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "scanner_harness.h"
#include "test_support.h"

using namespace zortf;

namespace {

// Runs whole templates through TZoRTF and compares the bytes written, to pin down what becomes of
// the font table, colour table, style sheet and information group. One Render overload takes a
// component that the test has set up or will question afterwards; the other makes a fresh one for
// a single run. Where the captured lists themselves matter, a ScannerHarness scans the template
// instead, and its Pieces call has to come before the lists are read. Broken font and colour
// tables end in EBadRtfFormat, while an unclosed style sheet or information group still gives
// output.
std::string Render(TZoRTF& r, std::string_view rtf) {
  r.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  TMemoryStream out;
  r.ExecuteStream({}, out);
  return std::string(out.View());
}

std::string Render(std::string_view rtf) {
  TZoRTF r;
  return Render(r, rtf);
}

TEST(HeaderTables, TemplateWithoutTablesIsCopiedByteForByte) {
  // The three bytes after \bin3 are all opening braces, so a reader that counted them as groups
  // would lose the end of the picture. The tag Qr.Name and the delimiter cut off by \par must both
  // come back unchanged.
  const std::string rtf = "{\\rtf1\\ansi\r\n\\pard a\\\\Qr.Name\\\\ \\\\never\\par\r\n{\\pict\\bin3 {{{}\x01\x02}";
  EXPECT_EQ(Render(rtf), rtf);
}

TEST(HeaderTables, FontsKeepTheirCharsetsUnlessTheComponentGivesOne) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}\r\n{\\f1\\fswiss\\fcharset204 Arial;}"
      "{\\f2\\fcharset1 Default;}{\\f3 Plain;}{\\f4\\fcharset2 Symbol;}}x}";
  ScannerHarness s(rtf);
  // The scan fills the font and colour lists, so it has to run before either is looked at.
  s.Pieces();
  ASSERT_EQ(s.RTFFont()->Count(), 5);
  // An entry is kept with its own braces, but the line break in front of it is not part of it.
  EXPECT_EQ(s.RTFFont()->Strings(1), u"{\\f1\\fswiss\\fcharset204 Arial;}");
  struct Case {
    const char* what;
    std::string codePage;  // \ansicpg the template declares
    int charset;           // the component's setting
    // Expected entries of the rebuilt table, without the line break that stood between the first
    // two.
    std::string fonts;
  };
  // The default set (1) is written as the one of the code page the values are written in; a
  // font without a set takes it too, but for 1252's 0, which readers assume.
  const Case cases[] = {
      {"each keeps its own", "", 1,
       "{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fcharset0 Default;}"
       "{\\f3 Plain;}{\\f4\\fcharset2 Symbol;}"},
      {"under 1251", "\\ansicpg1251", 1,
       "{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fcharset204 Default;}"
       "{\\f3\\fcharset204 Plain;}{\\f4\\fcharset2 Symbol;}"},
      {"symbol set for all", "", 2,
       "{\\f0\\froman\\fcharset2 Times New Roman;}{\\f1\\fswiss\\fcharset2 Arial;}{\\f2\\fcharset2 Default;}"
       "{\\f3 Plain;}{\\f4\\fcharset2 Symbol;}"},
      {"Cyrillic for all", "", 204,
       "{\\f0\\froman\\fcharset204 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fcharset204 Default;}"
       "{\\f3 Plain;}{\\f4\\fcharset204 Symbol;}"},
  };
  for (const Case& c : cases) {
    TZoRTF r;
    r.SetCharset(static_cast<uint8_t>(c.charset));
    std::string in = rtf;
    // "{\rtf1" is six characters long, so offset 6 puts the code page word right behind the
    // document's opening word.
    in.insert(6, c.codePage);
    EXPECT_EQ(Render(r, in), "{\\rtf1" + c.codePage + "{\\fonttbl" + c.fonts + "}x}") << c.what;
  }
}

TEST(HeaderTables, FontsWithoutBracesOfTheirOwnAreKept) {
  // Some word processors declare a lone font without braces: it must not vanish from the table.
  EXPECT_EQ(Render("{\\rtf1{\\fonttbl\\f0\\fnil\\fcharset0 LucidaGrande;}x}"),
            "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 LucidaGrande;}}x}");
  // Each bare font ends at its semicolon and gets braces of its own; one that already has braces
  // is taken as it is, even in the same table.
  EXPECT_EQ(Render("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern Courier;{\\f2 Arial;}}x}"),
            "{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\fmodern Courier;}{\\f2 Arial;}}x}");
}

TEST(HeaderTables, ColourTableKeepsOnlyRedGreenAndBlue) {
  const std::string rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\ctint200\\red0\\green0\\blue255;}x}";
  ScannerHarness s(rtf);
  s.Pieces();
  // The first semicolon stands alone and counts as entry 0, so two real colours make three
  // entries. \ctint200 is dropped from the last one.
  ASSERT_EQ(s.RTFColor()->Count(), 3);
  EXPECT_EQ(s.RTFColor()->Strings(0), u";");
  EXPECT_EQ(s.RTFColor()->Strings(2), u"\\red0\\green0\\blue255;");
  // The count of document colours is one less than the list's length here.
  EXPECT_EQ(s.FDocColorCount, 2);
  EXPECT_EQ(Render(rtf), "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}x}");
  // Without a leading semicolon the first colour is entry 0, and no empty entry may be put in
  // front of it, since that would shift every colour number used in the text.
  EXPECT_EQ(Render("{\\rtf1{\\colortbl\\red0\\green0\\blue0;}x}"), "{\\rtf1{\\colortbl\\red0\\green0\\blue0;}x}");
  EXPECT_EQ(Render("{\\rtf1{\\colortbl;}x}"), "{\\rtf1{\\colortbl;}x}") << "only the automatic colour";
}

TEST(HeaderTables, TablesAreRebuiltWhereTheyStoodAndTheInformationGroupIsDropped) {
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl;\\red1\\green2\\blue3;}\r\n"
      "{\\stylesheet{\\s0 Normal;}{\\*\\cs1 Strong;}}\r\n{\\info{\\title T}{\\author A}}\r\n"
      "\\pard x{\\fonttbl{\\f9 Later;}}}";
  // Only the \info group itself goes: the line breaks before and after it both stay, which gives
  // the double \r\n.
  EXPECT_EQ(Render(rtf),
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl;\\red1\\green2\\blue3;}\r\n"
            "{\\stylesheet{\\s0 Normal;}{\\*\\cs1 Strong;}}\r\n\r\n"
            "\\pard x{\\fonttbl{\\f9 Later;}}}")
      << "a second font table is ordinary text";
}

TEST(HeaderTables, ColourTableFollowsTheFontTableWhenTheTemplateHadNone) {
  // The colours a run adds to a template without a colour table go right after the font table.
  const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}x}";
  ScannerHarness s(rtf);
  s.Pieces();
  // The lone semicolon has to be added first: it fills entry 0, so the colour added next becomes
  // number 1.
  s.RTFColor()->Add(u";");
  s.RTFColor()->Add(u"\\red9\\green9\\blue9;");
  EXPECT_EQ(s.FinishIntoMemory(), "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red9\\green9\\blue9;}x}");
}

struct BadTableCase {
  const char* what;
  std::string rtf;
  const char16_t* message;
};

TEST(HeaderTables, BrokenTablesAreReported) {
  const BadTableCase cases[] = {
      {"fcharset without a number", "{\\rtf1{\\fonttbl{\\f0\\fcharset Arial;}}x}", u"Can't read font table from input file"},
      {"font table not closed", "{\\rtf1{\\fonttbl{\\f0 Arial;}", u"Can't read font table from input file"},
      {"font group not closed", "{\\rtf1{\\fonttbl{\\f0 Arial;", u"Can't read font table from input file"},
      {"colour table not closed", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;", u"Can't read color table from input file"},
      // readers take a colour word without its number for 0 or for 255: the author says which
      {"red without a number", "{\\rtf1{\\colortbl;\\red\\green0\\blue0;}x}",
       u"Can't read color table from input file: \\red of color 1 has no number"},
      {"blue without a number", "{\\rtf1{\\colortbl\\red1\\green2\\blue3;\\red4\\green5\\blue ;}x}",
       u"Can't read color table from input file: \\blue of color 1 has no number"},
  };
  for (const auto& c : cases) {
    // The component is declared outside the checked statement so that LastErrMsg can still be read
    // after the exception. Colour numbers in the messages count from 0: in the last case
    // \red1\green2\blue3 is color 0 and the faulty one is color 1.
    TZoRTF r;
    EXPECT_THROW_MSG(Render(r, c.rtf), EBadRtfFormat, c.message);
    EXPECT_EQ(r.LastErrMsg(), c.message) << c.what;
  }
}

TEST(HeaderTables, UnclosedGroupsAndHugeLinesStillGiveACompleteOutput) {
  std::string openGroup = "{\\rtf1{\\stylesheet{\\s0 Normal;}";
  // The missing brace of the style sheet is supplied, but the document group, which was never
  // closed either, stays open.
  EXPECT_EQ(Render(openGroup), "{\\rtf1{\\stylesheet{\\s0 Normal;}}") << "the style sheet is written back whole";
  std::string longLine = "{\\rtf1 " + std::string(10 * 1024 * 1024, 'a') + "}";
  EXPECT_EQ(Render(longLine), longLine);
  std::string truncated = "{\\rtf1{\\info{\\title x";
  // An information group without an end is dropped up to the end of the template, leaving just the
  // document's opening.
  EXPECT_EQ(Render(truncated), "{\\rtf1");
}

}  // namespace
