// Inserting RTF fragments into the document: the document's tables seed the merge, the merged
// tables go back into the run's lists, the last paragraph mark is blanked; and FRTF on values and
// fields in whole documents.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "rtfout/fragment_insert.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;

namespace {

// A report with the per-run table lists, as they are while a document is written.
class ListsReport : public TZoRTF {
 public:
  ListsReport() { CreateTableLists(); }
  ~ListsReport() override { FreeTableLists(); }
  // Copies a function's RTF result into `out` as the replay of an expression does.
  void CopyResult(TStream& out, TStream& rtf, const String& sout) {
    FOutf = &out;
    Writer().WriteRtfStream(rtf, sout);
    FOutf = nullptr;
  }
};

std::vector<std::string> Entries(const TStringList* list) {
  std::vector<std::string> all;
  for (int i = 0; i < list->Count(); ++i) all.push_back(StringToAnsi(list->Strings(i)));
  return all;
}

void Fill(TStringList* list, const std::vector<std::string>& entries) {
  for (const auto& e : entries) list->Add(AnsiToString(e));
}

using Strings = std::vector<std::string>;

// The report's lists as the document's side of a merge.
TZoDocumentTables Tables(TZoRTF& report) {
  return {report.RTFFont(), report.RTFColor(), report.RTFStyle(), report.InTable(), report.RTFLists()};
}

std::string Insert(ListsReport& report, std::string_view fragment, bool keepPar = false) {
  TMemoryStream out;
  InsertRtfText(Tables(report), out, AnsiToString(fragment), keepPar);
  return std::string(out.View());
}

constexpr std::string_view kHello = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Hello\\par }";

TEST(FragmentInsert, TheLastParagraphMarkBecomesFiveCarriageReturns) {
  ListsReport report;
  Fill(report.RTFFont(), {"{\\f0\\fswiss Arial;}"});
  EXPECT_EQ(Insert(report, kHello), "{\\f0\\fs20 Hello\r\r\r\r\r}");
  EXPECT_EQ(Entries(report.RTFFont()), (Strings{"{\\f0\\fswiss Arial;}"}));
}

TEST(FragmentInsert, AFragmentInAnotherCodePageKeepsItsCharacters) {
  struct Case {
    const char* what;
    std::string_view fragment;
    std::string expected;
  };
  const Case cases[] = {
      {"Cyrillic in 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c6\\'e0 a\\u1046\\'c6}",
       "{\r{\\uc1\\u1046 ?}{\\uc1\\u1072 ?} a\\u1046\\'c6}"},
      {"Shift-JIS pairs, a backslash second", "{\\rtf1\\ansi\\ansicpg932 \\'97\\'5c\\'83\\'5cx}",
       "{\r{\\uc1\\u20104 ?}{\\uc1\\u12477 ?}x}"},
      {"the document's own code page is copied", "{\\rtf1\\ansi\\ansicpg1252 \\'e9}", "{\r\\'e9}"},
  };
  for (const Case& c : cases) {
    ListsReport report;
    EXPECT_EQ(Insert(report, c.fragment), c.expected) << c.what;
  }
}

TEST(FragmentInsert, KeepingTheParagraphMark) {
  ListsReport report;
  Fill(report.RTFFont(), {"{\\f0\\fswiss Arial;}"});
  EXPECT_EQ(Insert(report, kHello, true), "{\\f0\\fs20 Hello\\par }");
}

TEST(FragmentInsert, OnlyTheLastParagraphMarkIsBlanked) {
  ListsReport report;
  EXPECT_EQ(Insert(report, "a\\par b\\par c"), "a\\par b\r\r\r\r\rc");
  EXPECT_EQ(Insert(report, "a\\par b\\par\\pard c"), "a\\par b\r\r\r\r\\pard c");
  EXPECT_EQ(Insert(report, "a\\par b{\\*\\shppict{\\pict\\par}}"), "a\r\r\r\r\rb{\\*\\shppict{\\pict\\par}}");
  EXPECT_EQ(Insert(report, "no mark"), "no mark");
  // a blank that delimits the mark from text after a group left out goes with it
  EXPECT_EQ(Insert(report, "a\\par{\\*\\x}b"), "a\r\r\r\r\rb");
}

TEST(FragmentInsert, TheBlankingWritesOverTheMarkInPlace) {
  ListsReport report;
  TMemoryStream out;
  out.WriteBytes("before ");
  InsertRtfText(Tables(report), out, u"x\\par y", false);
  out.WriteBytes(" after");
  EXPECT_EQ(out.View(), "before x\r\r\r\r\ry after");
}

TEST(FragmentInsert, AFragmentFontEqualToADocumentFontTakesItsNumber) {
  ListsReport report;
  Fill(report.RTFFont(), {"{\\f0\\froman Times;}", "{\\f1\\fmodern Courier;}", "{\\f2\\fnil Symbol;}",
                          "{\\f3\\fswiss Arial;}"});
  EXPECT_EQ(Insert(report, "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Wingdings;}}\\f0 a\\f1 b\\pnf1 c}"),
            "{\\f3 a\\f4 b\\pnf4 c}");
  EXPECT_EQ(Entries(report.RTFFont()), (Strings{"{\\f0\\froman Times;}", "{\\f1\\fmodern Courier;}", "{\\f2\\fnil Symbol;}",
                                                "{\\f3\\fswiss Arial;}", "{\\f4\\fnil Wingdings;}"}));
}

TEST(FragmentInsert, ColoursMapToEqualDocumentColours) {
  ListsReport report;
  Fill(report.RTFColor(), {";", "\\red0\\green0\\blue255;", "\\red255\\green0\\blue0;"});
  EXPECT_EQ(Insert(report, "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\cf1 r\\cf2 g\\highlight1 h"),
            "\\cf2 r\\cf3 g\\highlight2 h");
  EXPECT_EQ(Entries(report.RTFColor()),
            (Strings{";", "\\red0\\green0\\blue255;", "\\red255\\green0\\blue0;", "\\red0\\green128\\blue0;"}));
}

TEST(FragmentInsert, StylesAreAddedAndRenumbered) {
  ListsReport report;
  Fill(report.RTFFont(), {"{\\f0\\fswiss Arial;}"});
  Fill(report.RTFStyle(), {"{\\s0 Normal;}", "{\\s1\\sbasedon0\\snext0 heading 1;}"});
  EXPECT_EQ(Insert(report,
                   "{\\rtf1{\\fonttbl{\\f0\\froman Times;}}{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\snext1\\f0 Quote;}}"
                   "\\pard\\s1 q\\par\\pard\\s0 n}"),
            "{\\pard\\s2 q\r\r\r\r\\pard\\s0 n}");
  EXPECT_EQ(Entries(report.RTFStyle()),
            (Strings{"{\\s0 Normal;}", "{\\s1\\sbasedon0\\snext0 heading 1;}", "{\\s2\\sbasedon0\\snext2\\f1 Quote;}"}));
}

TEST(FragmentInsert, DocumentEntriesTheTablesCannotReadAreKept) {
  ListsReport report;
  Fill(report.RTFFont(), {"{\\f0\\fswiss Arial;}", "{\\fnil Symbol;}", "{\\fhiminor\\f31506\\fswiss Calibri;}"});
  Fill(report.RTFStyle(), {"{\\s0\\f31506 Normal;}", "{\\s3 Odd}"});
  EXPECT_EQ(Insert(report, "{\\rtf1{\\fonttbl{\\f0\\froman Times;}}\\f0 x}"), "{\\f31507 x}");
  EXPECT_EQ(Entries(report.RTFFont()), (Strings{"{\\f0\\fswiss Arial;}", "{\\fhiminor\\f31506\\fswiss Calibri;}",
                                                "{\\f31507\\froman Times;}", "{\\fnil Symbol;}"}));
  EXPECT_EQ(Entries(report.RTFStyle()), (Strings{"{\\s0\\f31506 Normal;}", "{\\s3 Odd}"}));
}

// A fragment's lists join the document's with ids and override numbers the document does not use,
// fonts inside their levels translated; its paragraphs keep list and level, and the number as
// text stays in its group for readers without lists.
constexpr std::string_view kListFragment =
    "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Symbol;}}"
    "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}\\f1}\\listid1}"
    "{\\list\\listtemplateid8{\\listlevel\\levelnfc0{\\leveltext \\'02\\'00.;}}\\listid-5}}"
    "{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}{\\listoverride\\listid-5\\ls2}}"
    "\\pard{\\listtext \\'95\\tab}\\ls1\\ilvl0 \\f0 a\\par\\pard{\\listtext 1.\\tab}\\ls2\\ilvl0 b\\par\\pard\\ls9 c}";

TEST(FragmentInsert, ListsAreNumberedBesideTheDocumentsOwn) {
  ListsReport report;
  Fill(report.RTFFont(), {"{\\f0\\fswiss Arial;}"});
  report.RTFLists()->SetDocumentLists("{\\*\\listtable{\\list{\\listlevel}\\listid1}\r\n{\\list\\listid2}}");
  report.RTFLists()->SetDocumentOverrides("{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}");
  EXPECT_EQ(Insert(report, kListFragment),
            "{\\pard{\\listtext \\'95\\tab}\\ls2\\ilvl0 \\f0 a\\par\\pard{\\listtext 1.\\tab}\\ls3\\ilvl0 b\r\r\r\r\\pard\rc}");
  EXPECT_EQ(report.RTFLists()->ListTableText(),
            "{\\*\\listtable{\\list{\\listlevel}\\listid1}\r\n{\\list\\listid2}"
            "{\\list\\listtemplateid7{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}\\f1}\\listid3}"
            "{\\list\\listtemplateid8{\\listlevel\\levelnfc0{\\leveltext \\'02\\'00.;}}\\listid-5}}");
  EXPECT_EQ(report.RTFLists()->OverrideTableText(),
            "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
            "{\\listoverride\\listid3\\listoverridecount0\\ls2}{\\listoverride\\listid-5\\ls3}}");
  // The same fragment again: lists of its own, numbered from the start.
  EXPECT_EQ(Insert(report, kListFragment),
            "{\\pard{\\listtext \\'95\\tab}\\ls4\\ilvl0 \\f0 a\\par\\pard{\\listtext 1.\\tab}\\ls5\\ilvl0 b\r\r\r\r\\pard\rc}");
}

TEST(FragmentInsert, AnOverridesNewNumberIsNotTakenForAFragmentNumber) {
  ListsReport report;
  report.RTFLists()->SetDocumentOverrides("{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid1\\ls2}}");
  EXPECT_EQ(Insert(report, "{\\*\\listtable{\\list\\listid7}{\\list\\listid8}}"
                           "{\\listoverridetable{\\listoverride\\listid7\\ls4}{\\listoverride\\listid8\\ls3}}"
                           "\\ls3 a\\par\\ls4 b"),
            "\\ls4 a\r\r\r\r\\ls3 b");
  EXPECT_EQ(report.RTFLists()->OverrideTableText(),
            "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid1\\ls2}"
            "{\\listoverride\\listid7\\ls3}{\\listoverride\\listid8\\ls4}}");
}

TEST(FragmentInsert, ADocumentWithoutListsGetsTablesOfTheFragmentsLists) {
  ListsReport report;
  EXPECT_EQ(report.RTFLists()->ListTableText(), "");
  Insert(report, kListFragment);
  EXPECT_EQ(report.RTFLists()->OverrideTableText(),
            "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
            "{\\listoverride\\listid-5\\ls2}}");
}

TEST(FragmentInsert, WithoutListTablesAFragmentsParagraphsLoseTheirList) {
  TZoRTF report;
  TMemoryStream out;
  TZoDocumentTables tables = Tables(report);
  InsertRtfText(tables, out, AnsiToString(kListFragment), false);
  EXPECT_EQ(out.View(), "{\\pard{\r\\'95\\tab}\\ilvl0 \\f1 a\\par\\pard{\r1.\\tab}\\ilvl0 b\r\r\r\r\\pard\rc}");
}

TEST(FragmentInsert, WithoutTableListsNothingIsMergedBack) {
  TZoRTF report;
  TMemoryStream out;
  InsertRtfText(Tables(report), out, u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 caf\u00E9\\par}", false);
  EXPECT_EQ(out.View(), "{\\f1 caf\xE9\r\r\r\r}");
}

TEST(FragmentInsert, AFunctionResultIsCopiedUnchanged) {
  ListsReport report;
  TMemoryStream out, rtf;
  rtf.WriteBytes("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 x\\par}");
  report.CopyResult(out, rtf, u"{\\b}");
  EXPECT_EQ(out.View(), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 x\\par}{\\b}");
  TMemoryStream none;
  report.CopyResult(out, none, u"!");
  EXPECT_EQ(out.View(), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 x\\par}{\\b}!");
  EXPECT_EQ(Entries(report.RTFFont()), Strings{});
}

// Whole documents.

constexpr std::string_view kNote =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue255;}\\f1 Hi \\f0\\cf1 there\\par}";

TEST(FragmentDocument, AFragmentInAParagraphWithItsFontsAndColours) {
  TZoRTF r;
  r.CreateVar(u"Note", AnsiToString(kNote));
  EXPECT_EQ(Render(r,
                   "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                   "\\pard\\f0 Before \\\\FRTF(Note)\\\\ after.\\par}"),
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
            "\\pard\\f0 Before {\\f0 Hi \\f1\\cf2 there\r\r\r\r} after.\\par}");
}

TEST(FragmentDocument, KeepingTheParagraphMarkByOption) {
  TZoRTF r;
  r.SetOptions(TZoRTFOptions{zoKeepFrtfPar});
  r.CreateVar(u"Note", String(u"x\\par "));
  EXPECT_EQ(Render(r, "{\\rtf1 \\\\FRTF(Note)\\\\y}"), "{\\rtf1 x\\par y}");
}

TEST(FragmentDocument, AFragmentInATableCellLosesItsTableWords) {
  TZoRTF r;
  r.CreateVar(u"Note", String(u"{\\rtf1 {\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell\\row}\\pard c\\par}"));
  EXPECT_EQ(Render(r, "{\\rtf1 \\trowd\\cellx3000\\pard\\intbl \\\\FRTF(Note)\\\\\\cell\\row\\pard \\\\FRTF(Note)\\\\\\par}"),
            "{\\rtf1 \\trowd\\cellx3000\\pard\\intbl {\r{\\pard\\intbl\ra\rb\\line}\\pard\\intbl c\r\r\r\r}\\cell\\row"
            "\\pard {\r{\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell\\row}\\pard c\r\r\r\r}\\par}");
}

TEST(FragmentDocument, AFragmentFromAField) {
  TMemDataSet qr(u"Qr", {{u"Notes", TFieldType::ftMemo}});
  qr.AppendRecord({String(u"{\\rtf1 {\\b bold} caf\u00E9\\par}")});
  EXPECT_EQ(Render("{\\rtf1 \\\\FRTF(Qr:Notes)\\\\.}", {&qr}), "{\\rtf1 {\r{\\b bold} caf\xE9\r\r\r\r}.}");
}

TEST(FragmentDocument, TheTagsResidualRtfFollowsTheFragment) {
  TZoRTF r;
  r.CreateVar(u"Note", String(u"x"));
  EXPECT_EQ(Render(r, "{\\rtf1 \\\\FRTF({\\b Note})\\\\.}"), "{\\rtf1 x{\\b }.}");
}

}  // namespace
