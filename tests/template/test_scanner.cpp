// The template scanner in the component: the records it leaves in the command stream around tags,
// copied groups and table rows, the paragraph a command takes with it, and the quote tests of tag
// texts. What the scanner itself reports is tested in test_template_scanner.cpp.
#include <gtest/gtest.h>

#include "scanner_harness.h"
#include "test_support.h"

using namespace zortf;

namespace {

using Pieces = std::vector<std::string>;

TEST(Scanner, TagRecordsLiteralTextAroundItButNotItsDelimiters) {
  ScannerHarness s("{\\rtf1 a\\\\Qr.OrderID\\\\b}");
  EXPECT_EQ(s.ReadPiece(), u"Qr.OrderID");
  EXPECT_EQ(s.FKwdPnt, 9) << "the opening delimiter's position";
  EXPECT_EQ(s.Pnt(), 23) << "behind the closing delimiter";
  s.CmPutOperand(0, TZoRowContent{});
  EXPECT_EQ(s.ReadPiece(), u"");
  EXPECT_EQ(s.Listing(),
            "0 start pnt=1 back=0\n"
            "16 text pnt=9 back=16\n"
            "32 operand(0) pnt=23 stestf=\"\" alias=\"\" field=\"\" sout=\"\" fmt=0/18/2 ftype=1 nfield=-1 "
            "defined-type=1 defined=0 back=32\n"
            "86 text pnt=25 back=86\n");
}

TEST(Scanner, TagCutByAParagraphIsAbandonedAndScannedAgain) {
  ScannerHarness s("{\\rtf1 \\\\Qr.Name\\par \\\\x\\\\}");
  EXPECT_EQ(s.Pieces(), (Pieces{"x"}));
  EXPECT_EQ(s.Listing(),
            "0 start pnt=1 back=0\n"
            "16 text pnt=28 back=16\n")
      << "the abandoned opening delimiter is literal text";
}

TEST(Scanner, CopiedGroupsHideTheirTags) {
  const std::string pict = "{\\rtf1 {\\pict\\wmetafile8 \\\\Qr.Name\\\\ 0a{}}\\\\y\\\\}";
  ScannerHarness s(pict);
  EXPECT_EQ(s.Pieces(), (Pieces{"y"}));
  EXPECT_NE(s.Listing().find(" group pnt=43 "), std::string::npos) << s.Listing();
}

TEST(Scanner, BinaryDataInACopiedGroupIsPassedOverWhole) {
  std::string rtf = "{\\rtf1 {\\pict\\bin5 }}{{x}\\\\y\\\\}";
  ScannerHarness s(rtf);
  EXPECT_EQ(s.Pieces(), (Pieces{"y"}));
  EXPECT_NE(s.Listing().find(" group pnt=26 "), std::string::npos) << s.Listing();
}

TEST(Scanner, TableRowsAreMarked) {
  ScannerHarness s("{\\rtf1 \\trowd\\cellx100 \\intbl a\\cell\\row\\pard b}");
  EXPECT_EQ(s.Pieces(), Pieces{});
  EXPECT_EQ(s.Listing(),
            "0 start pnt=1 back=0\n"
            "16 text pnt=8 back=16\n"
            "32 table-start pnt=8 back=32\n"
            "48 text pnt=24 back=48\n"
            "64 table-start pnt=24 back=64\n"
            "80 text pnt=41 back=80\n"
            "96 table-end pnt=41 back=96\n"
            "112 text pnt=49 back=112\n");
}

struct ParagraphCase {
  const char* what;
  std::string_view rtf;
  std::u16string_view codes;
  int32_t pntAfter;
};

TEST(Scanner, CommandAloneInItsParagraphTakesTheParagraphMark) {
  const ParagraphCase cases[] = {
      {"alone", "{\\rtf1 x\\par \\\\SCAN(Qr)\\\\\\b0\\par next}", u"\\b0", 34},
      {"alone, no blank after par", "{\\rtf1 x\\par \\\\SCAN(Qr)\\\\\\par\\b next}", u"", 30},
      {"text before it", "{\\rtf1 x\\par a\\\\SCAN(Qr)\\\\\\par next}", u"", 27},
      {"text after it", "{\\rtf1 x\\par \\\\SCAN(Qr)\\\\ b\\par next}", u"", 26},
      {"no paragraph mark", "{\\rtf1 \\\\SCAN(Qr)\\\\ x}", u"", 20},
      {"\\pard is no paragraph mark", "{\\rtf1 \\\\SCAN(Qr)\\\\\\pard\\par x}", u"\\pard", 30},
  };
  for (const auto& c : cases) {
    ScannerHarness s(c.rtf);
    ASSERT_EQ(s.ReadPiece(), u"SCAN(Qr)") << c.what;
    EXPECT_EQ(s.TakeCommandParagraph(), c.codes) << c.what;
    EXPECT_EQ(s.Pnt(), c.pntAfter) << c.what;
  }
}

// A paragraph holding many commands was read once for each of them, which made a template of a
// few thousand commands in one paragraph take minutes; formatting codes around a command are now
// looked at up to 4096 bytes on either side.
TEST(Scanner, CommandParagraphCodesAreLookedAtUpToABound) {
  std::string codes;
  while (codes.size() < 4000) codes += "\\b\\b0";
  const std::string longCodes = codes + std::string(200, ' ');
  struct Case {
    const char* what;
    std::string rtf;
    bool taken;
    size_t codes;
  };
  const Case cases[] = {
      {"codes after it within the bound", "{\\rtf1 x\\par \\\\SCAN(Qr)\\\\" + codes + "\\par next}", true, codes.size()},
      {"codes after it beyond the bound", "{\\rtf1 x\\par \\\\SCAN(Qr)\\\\" + longCodes + "\\par next}", false, 0},
      {"codes before it within the bound", "{\\rtf1 x\\par " + codes + "\\\\SCAN(Qr)\\\\\\par next}", true, 0},
      {"codes before it beyond the bound", "{\\rtf1 x\\par " + longCodes + "\\\\SCAN(Qr)\\\\\\par next}", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScannerHarness s(c.rtf);
    ASSERT_EQ(s.ReadPiece(), u"SCAN(Qr)");
    const int32_t before = s.Pnt();
    EXPECT_EQ(s.TakeCommandParagraph().size(), c.codes);
    EXPECT_EQ(s.Pnt() > before, c.taken);
  }
}

TEST(Scanner, QuoteTestsOfThePlainText) {
  ScannerHarness s("{\\rtf1}");
  EXPECT_FALSE(s.IsQuotedString(u"''"));
  EXPECT_TRUE(s.IsQuotedString(u"'x'"));
  EXPECT_FALSE(s.IsQuotedString(u"'it's'"));
  EXPECT_TRUE(s.IsQuotedString(u"\u00ABab\u00BB"));
  EXPECT_TRUE(s.IsQuotedString(u"\u201Cab\u201D"));
  EXPECT_FALSE(s.IsQuotedString(u"\u201Dab\u201C"));
  EXPECT_TRUE(s.IsClosingQuote(u'\u00BB', u'\u00BB'));
  EXPECT_FALSE(s.IsClosingQuote(u'\u00AB', u'\u00AB'));
  EXPECT_FALSE(s.IsQuoteChar(u'x'));
}

// The pairs autocorrection writes in English, German, French, Swedish and Polish, and a string
// holding the other kind of quote.
TEST(Scanner, TypographicQuotePairs) {
  ScannerHarness s("{\\rtf1}");
  for (std::u16string_view q : {u"\u2018a b\u2019", u"\u2019ab\u2019", u"\u201Aab\u2018", u"\u201Eab\u201C", u"\u201Eab\u201D",
                                u"\u00BBab\u00AB", u"\u2039ab\u203A", u"\u201Cit's\u201D", u"\u2018\"x\"\u2019"})
    EXPECT_TRUE(s.IsQuotedString(String(q))) << zortf_test::Utf8(String(q));
  for (std::u16string_view q : {u"\u2018ab\u2018", u"\u203Aab\u2039", u"\u201Cab\u201E", u"\u2018it\u2019s\u2019"})
    EXPECT_FALSE(s.IsQuotedString(String(q))) << zortf_test::Utf8(String(q));
}

}  // namespace
