// Scan blocks: a stretch of the template repeated once per record, with its header, entry, footer,
// options, expressions, events and the braces that keep a repeated group balanced.
#include <gtest/gtest.h>

#include "program/record_kinds.h"
#include "pass_harness.h"
#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;
using zortf_test::Utf8;

namespace {

class ScanBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
    lines_ = Data(u"Qr2", {{u"A", 1.5, u"x"}, {u"B", 2.25, u"x"}, {u"C", 3.0, u"y"}});
    empty_ = Data(u"E", {});
  }
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }

  struct Row {
    const char16_t* name;
    double price;
    const char16_t* group;
  };
  static std::unique_ptr<TMemDataSet> Data(const char16_t* alias, std::vector<Row> rows) {
    auto d = std::make_unique<TMemDataSet>(alias, std::vector<TColumnDef>{{u"Name", TFieldType::ftString},
                                                                          {u"Price", TFieldType::ftFloat},
                                                                          {u"Grp", TFieldType::ftString}});
    for (const Row& r : rows) d->AppendRecord({String(r.name), r.price, String(r.group)});
    d->First();
    return d;
  }
  // The document for body; the language code before each value (tested with the data tags) is
  // left out.
  std::string Run(TZoRTF& report, const std::string& body) {
    std::string out = Render(report, "{\\rtf1 " + body + "}", {lines_.get(), empty_.get()});
    for (size_t at; (at = out.find("\\lang0 ")) != std::string::npos;) out.erase(at, 7);
    return out;
  }
  std::string Run(const std::string& body) {
    TZoRTF report;
    return Run(report, body);
  }

  std::unique_ptr<TMemDataSet> lines_;
  std::unique_ptr<TMemDataSet> empty_;
};

TEST_F(ScanBlocks, RepeatsItsBodyOncePerRecord) {
  const struct {
    const char* body;
    const char* expected;
  } cases[] = {
      {R"(\\SCAN(Qr2)\\[\\Qr2:Name\\]\\ENDSCAN\\.)", "{\\rtf1 [A][B][C].}"},
      // an empty dataset: once, its fields blank
      {R"(\\SCAN(E)\\[\\E:Name\\]\\ENDSCAN\\.)", "{\\rtf1 [ ].}"},
      // noeof: nothing when there is nothing to show
      {R"(\\SCAN(E), noeof\\[\\E:Name\\]\\ENDSCAN\\.)", "{\\rtf1 .}"},
      {R"(\\SCAN(Qr2), NoEof\\\\Qr2:Name\\\\ENDSCAN\\.)", "{\\rtf1 ABC.}"},
      // page: a page break before the second and later repetitions only
      {R"(\\SCAN(Qr2), page\\\\Qr2:Name\\\\ENDSCAN\\)", "{\\rtf1 A\\page B\\page C}"},
      // header once, body per record, footer once
      {R"(\\SCAN(Qr2)\\H\\SCANENTRY\\b\\Qr2:Name\\\\SCANFOOTER\\F\\ENDSCAN\\)", "{\\rtf1 HbAbBbCF}"},
      {R"(\\SCAN(E)\\H\\SCANENTRY\\b\\SCANFOOTER\\F\\ENDSCAN\\)", "{\\rtf1 HbF}"},
      {R"(\\SCAN(E), noeof\\H\\SCANENTRY\\b\\SCANFOOTER\\F\\ENDSCAN\\)", "{\\rtf1 }"},
      // a nested scan starts afresh in every repetition of the outer one
      {R"(\\SCAN(Qr2)\\\\Qr2:Name\\(\\SCAN(Qr2)\\\\ENDSCAN\\)\\ENDSCAN\\)", "{\\rtf1 A()}"},
      {R"(\\SCAN(E)\\<\\SCAN(Qr2)\\\\Qr2:Name\\\\ENDSCAN\\>\\ENDSCAN\\)", "{\\rtf1 <ABC>}"},
      // a block over an alias given in any case
      {R"(\\scan( qr2 )\\\\Qr2:Name\\\\endscan\\)", "{\\rtf1 ABC}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.body), c.expected) << c.body;
}

TEST_F(ScanBlocks, ASecondScanOverTheSameDatasetStartsAtItsFirstRecord) {
  EXPECT_EQ(Run(R"(\\SCAN(Qr2)\\\\Qr2:Name\\\\ENDSCAN\\|\\SCAN(Qr2), noeof\\\\Qr2:Name\\\\ENDSCAN\\)"),
            "{\\rtf1 ABC|ABC}");
}

TEST_F(ScanBlocks, ExpressionsRunWhereTheirCommandStands) {
  const struct {
    const char* body;
    const char* total;
  } cases[] = {
      // on SCAN without SCANENTRY: at the start of every repetition
      {R"(\\SCAN(Qr2), SUM(Qr2:Price,T)\\\\ENDSCAN\\)", "6.75"},
      // on SCAN with a SCANENTRY after it: once, for the header, on the first record
      {R"(\\SCAN(Qr2), SUM(Qr2:Price,T)\\\\SCANENTRY\\\\ENDSCAN\\)", "1.5"},
      // on SCANENTRY: every repetition
      {R"(\\SCAN(Qr2)\\\\SCANENTRY, SUM(Qr2:Price,T)\\\\ENDSCAN\\)", "6.75"},
      // on ENDSCAN without a footer: at the end of every repetition
      {R"(\\SCAN(Qr2)\\\\ENDSCAN, SUM(Qr2:Price,T)\\)", "6.75"},
      // on SCANFOOTER: at the end of every repetition, before the move to the next record
      {R"(\\SCAN(Qr2)\\\\SCANFOOTER, CTN(Qr2:Price,T)\\\\ENDSCAN\\)", "3"},
      // on ENDSCAN after a footer: once, past the last record
      {R"(\\SCAN(Qr2)\\\\SCANFOOTER\\\\ENDSCAN, CTN(Qr2:Price,T)\\)", "0"},
      // a skipped scan still creates its total, restarted
      {R"(\\SCAN(E), noeof, SUM(E:Price,T)\\\\ENDSCAN\\)", "0"},
      {R"(\\SCAN(Qr2), VAR(T), noeof\\\\ENDSCAN\\)", ""},
  };
  for (const auto& c : cases) {
    TZoRTF report;
    EXPECT_EQ(Run(report, std::string(c.body) + R"([\\T\\])"), std::string("{\\rtf1 [") + c.total + "]}") << c.body;
  }
}

TEST_F(ScanBlocks, ARepeatedGroupThatClosesInTheNextRepetitionStaysBalanced) {
  // The body opens a group that only the text after the block closes: each later repetition
  // is preceded by the brace that closes the previous one.
  EXPECT_EQ(Run(R"(\\SCAN(Qr2)\\{\b \\Qr2:Name\\ \\ENDSCAN\\})"), "{\\rtf1 {\\b A }{\\b B }{\\b C }}");
  // The body closes a group opened before the block.
  EXPECT_EQ(Run(R"({\\SCAN(Qr2)\\\\Qr2:Name\\}\\ENDSCAN\\)"), "{\\rtf1 {A}{B}{C}}");
  // Skipped, the block writes the braces it would have left open.
  EXPECT_EQ(Run(R"(\\SCAN(E),noeof\\{\b \\E:Name\\ \\ENDSCAN\\})"), "{\\rtf1 {}}");
}

TEST_F(ScanBlocks, CommandsAloneInTheirParagraphLeaveNoParagraph) {
  EXPECT_EQ(Run("\\pard Head\\par\n\\pard \\\\SCAN(Qr2)\\\\\\par\n\\pard \\\\Qr2:Name\\\\\\par\n"
                "\\pard \\\\ENDSCAN\\\\\\par\n\\pard End\\par\n"),
            "{\\rtf1 \\pard Head\\par\n\\pard \n\\pard A\\par\n\\pard \n\\pard B\\par\n\\pard \n"
            "\\pard C\\par\n\\pard \n\\pard End\\par\n}");
}

TEST_F(ScanBlocks, EventsSeeEachStartRecordAndEnd) {
  TZoRTF report;
  std::string log;
  report.SetOnScanBefore([&](TZoScanInfo& s) { log += "before" + std::to_string(s.Number()) + " "; });
  report.SetOnScanRecord([&](TZoScanInfo& s) { log += Utf8(s.DataSet()->FieldByName(u"Name")->AsString()) + " "; });
  report.SetOnScanEof([&](TZoScanInfo& s) { log += "eof" + std::to_string(s.Number()) + " "; });
  EXPECT_EQ(Run(report, R"(\\SCAN(Qr2)\\\\SCANENTRY\\x\\ENDSCAN\\\\SCAN(E),noeof\\y\\ENDSCAN\\)"), "{\\rtf1 xxx}");
  EXPECT_EQ(log, "before1 A B C eof1 before2 eof2 ");
}

TEST_F(ScanBlocks, AHandlerCanEndTheScanEarlyWithoutItsEofEvent) {
  TZoRTF report;
  int eofs = 0;
  report.SetOnScanRecord([](TZoScanInfo& s) {
    // Seen at the end of the first repetition, with the record the next one would show.
    if (s.DataSet()->RecNo() == 2) s.SetIsCompleted(true);
  });
  report.SetOnScanEof([&](TZoScanInfo&) { ++eofs; });
  EXPECT_EQ(Run(report, R"(\\SCAN(Qr2)\\\\Qr2:Name\\\\ENDSCAN\\)"), "{\\rtf1 A}");
  EXPECT_EQ(eofs, 0);
}

TEST_F(ScanBlocks, ASelectionOfRowsIsScannedInsteadOfTheDataset) {
  TBookmarkList selected(*lines_);
  selected.SetCurrentRowSelected(true);
  lines_->Last();
  selected.SetCurrentRowSelected(true);
  TZoRTF report;
  report.SetOnScanBefore([&](TZoScanInfo& s) {
    s.SetSelectedRows(&selected);
    s.SetUseSelectedRows(true);
  });
  EXPECT_EQ(Run(report, R"(\\SCAN(Qr2)\\\\Qr2:Name\\\\ENDSCAN\\)"), "{\\rtf1 AC}");
}

TEST_F(ScanBlocks, AWhileScanRepeatsFromTheCurrentRecordWhileItsConditionHolds) {
  lines_->Next();
  EXPECT_EQ(Run(R"(\\SCAN(Qr2), while(Qr2:Grp='x')\\\\Qr2:Name\\\\ENDSCAN\\)"), "{\\rtf1 B}");
  lines_->First();
  EXPECT_EQ(Run(R"(\\SCAN(Qr2), while(Qr2:Grp='x')\\\\Qr2:Name\\\\ENDSCAN\\/\\Qr2:Name\\)"), "{\\rtf1 AB/C}");
  // Without a dataset: once when the condition is false from the start, unless noeof.
  EXPECT_EQ(Run(R"(\\SCAN(), while(1=2)\\w\\ENDSCAN\\.)"), "{\\rtf1 w.}");
  EXPECT_EQ(Run(R"(\\SCAN(), while(1=2), noeof\\w\\ENDSCAN\\.)"), "{\\rtf1 .}");
  // The condition is asked again after every repetition, also with a footer.
  TZoRTF report;
  report.CreateVar(u"I", 0.0);
  EXPECT_EQ(Run(report, R"(\\SCAN(), while(I<3)\\\\I\\\\SCANFOOTER, SET(I,I+1)\\f\\ENDSCAN\\)"), "{\\rtf1 012f}");
}

TEST_F(ScanBlocks, CompiledIntoStartEntryFooterAndEndRecords) {
  PassHarness h;
  h.Begin(R"({\rtf1 \\SCAN(Qr2), SUM(Qr2:Price,T)\\\\SCANENTRY\\\\SCANFOOTER\\\\ENDSCAN\\})", {lines_.get()});
  h.Compile();
  EXPECT_EQ(h.Records(), (std::vector<std::string>{"text", "scan 1", "head SUM(Qr2:Price,T) SUM", "operand(-2) QR2:Price",
                                                   "operand(0) T", "apply SUM 2 0 0 0", "end", "scan-entry 1", "next-record 1",
                                                   "scan-footer 1", "end-scan 1", "text"}));
}

TEST_F(ScanBlocks, MisusedCommandsRaiseTheirErrors) {
  const struct {
    const char* body;
    const char* message;
  } scanErrors[] = {
      {R"(\\SCAN(Qr2) x\\\\ENDSCAN\\)", "Illegal using of \"scan\" keyword: SCAN(Qr2)x"},
      {R"(\\SCAN(Nowhere)\\\\ENDSCAN\\)", "Scan Alias not found: Nowhere"},
      {R"(\\SCAN()\\\\ENDSCAN\\)", "Either \"scan\" with DataSet or \"while\" function must be present in command SCAN()"},
      {R"(\\SCAN(Qr2),while(1=1),while(1=2)\\\\ENDSCAN\\)",
       "More than one \"while\" function is not allowed in command SCAN(Qr2),while(1=1),while(1=2)"},
      {R"(\\SCAN(Qr2),foo\\\\ENDSCAN\\)", "Cannot process expression foo in scan command SCAN(Qr2),foo"},
      {R"(\\SCAN(Qr2),FFIX(SUM(Qr2:Price,T),2)\\\\ENDSCAN\\)",
       "Format function FFIX(SUM(Qr2:Price,T),2) not allowed in scan command SCAN(Qr2),FFIX(SUM(Qr2:Price,T),2)"},
      {R"(\\SCANENTRY\\)", "Error: Scanentry must be after scan: SCANENTRY"},
      {R"(\\SCAN(Qr2)\\\\SCANENTRY\\\\SCANENTRY\\\\ENDSCAN\\)", "Error: Scanentry already exists for scan block: SCANENTRY"},
      {R"(\\SCAN(Qr2)\\\\SCANFOOTER\\\\SCANENTRY\\\\ENDSCAN\\)", "Error: Scanentry not allowed after scanfooter: SCANENTRY"},
      {R"(\\SCAN(Qr2)\\\\IF(1=1)\\\\SCANENTRY\\)", "Error: Scanentry is not expected: SCANENTRY"},
      {R"(\\SCANFOOTER\\)", "Error: Scanfooter must be after Scan: SCANFOOTER"},
      {R"(\\SCAN(Qr2)\\\\SCANFOOTER\\\\SCANFOOTER\\)", "Error: Scanfooter already exists for scan block: SCANFOOTER"},
      {R"(\\SCAN(Qr2)\\\\IF(1=1)\\\\SCANFOOTER\\)", "Error: Scanfooter is not expected: SCANFOOTER"},
      {R"(\\ENDSCAN\\)", "Error: Endscan must be after scan: ENDSCAN"},
      {R"(\\SCAN(Qr2)\\\\IF(1=1)\\\\ENDSCAN\\)", "Error: Endscan is not expected: ENDSCAN"},
      {R"(\\SCAN(Qr2)\\)", "Nesting error - endscan expected, but end of document found"},
      {R"(\\SCAN(Qr2)\\\\IF(1=1)\\\\SCAN(Qr2)\\)", "Nesting error - endscan expected, but end of document found"},
  };
  for (const auto& c : scanErrors) EXPECT_THROW_MSG(Run(c.body), EIllegalScanUse, c.message);

  const struct {
    const char* body;
    const char* message;
  } functionErrors[] = {
      {R"(\\SCAN(Qr2),NOSUCH(1)\\\\ENDSCAN\\)", "Function not found: NOSUCH(1)"},
      {R"(\\SCAN(Qr2),VAR(T,Qr2:Name)\\\\ENDSCAN\\)",
       "Illegal function use: Qr2:Name - report variable expected as argument in expression VAR(T,Qr2:Name)"},
      {R"(\\SCAN(Qr2),VAR(FFIX(T,2))\\\\ENDSCAN\\)",
       "Illegal function use: FFIX(T,2) - format function not allowed in scan command in expression VAR(FFIX(T,2))"},
      {R"(\\SCAN(Qr2),SUM(1,T)\\\\ENDSCAN\\)",
       "Illegal function use: 1 - datafield, variable or UDF expected as first argument in expression SUM(1,T)"},
      {R"(\\SCAN(Qr2),SUM(Qr2:Price,Qr2:Price)\\\\ENDSCAN\\)",
       "Illegal function use: Qr2:Price - report variable expected as second argument in expression "
       "SUM(Qr2:Price,Qr2:Price)"},
      {R"(\\SCAN(Qr2),CTS(Qr2:Name,T, again )\\\\ENDSCAN\\)",
       "Illegal function use: AGAIN - symbol \")\" or keyword \"NORESET\" expected as third argument in expression "
       "CTS(Qr2:Name,T,again)"},
  };
  for (const auto& c : functionErrors) EXPECT_THROW_MSG(Run(c.body), EIllegalFunctionUse, c.message);
}

}  // namespace
