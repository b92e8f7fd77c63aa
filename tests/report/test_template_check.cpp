// Where a failed run stopped, and checking a whole template: every failing tag reported with its
// line and column, the blocks mended after a mistake, field references checked against the data,
// and the hints beside the messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/name_suggestions.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "report/error_place.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// A dataset P: Name (text), Amount and Count (integers), four rows; the third has Count 0.
std::unique_ptr<TMemDataSet> People() {
  auto d = std::make_unique<TMemDataSet>(
      u"P", std::vector<TColumnDef>{{u"Name", TFieldType::ftString}, {u"Amount", TFieldType::ftInteger},
                                    {u"Count", TFieldType::ftInteger}});
  d->AppendRecord({String(u"Ann"), int64_t{10}, int64_t{2}});
  d->AppendRecord({String(u"Bob"), int64_t{20}, int64_t{5}});
  d->AppendRecord({String(u"Cid"), int64_t{30}, int64_t{0}});
  d->AppendRecord({String(u"Dan"), int64_t{40}, int64_t{1}});
  return d;
}

TZoCheckResult Check(TZoRTF& report, const std::string& rtf, const TDataSetArray& data) {
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  return report.CheckTemplate(data);
}

// "LINE:COLUMN message (hint)" of every mistake, one a line.
std::string Listed(const TZoCheckResult& r) {
  std::string text;
  for (const TZoTemplateError& e : r.errors) {
    text += e.where.known ? std::to_string(e.where.place.line) + ":" + std::to_string(e.where.place.column) : "?";
    text += " " + Utf8(e.message);
    if (!e.hint.empty()) text += " (" + Utf8(e.hint) + ")";
    text += "\n";
  }
  return text;
}

TEST(TemplatePlace, LinesEndAtNewlineCarriageReturnOrBoth) {
  struct Case {
    std::string text;
    int64_t offset;
    int32_t line, column;
  } cases[] = {
      {"abc", 0, 1, 1},     {"abc", 2, 1, 3},          {"a\nbc", 2, 2, 1},   {"a\r\nbc", 3, 2, 1},
      {"a\r\nbc", 2, 1, 3},  // the \n of a \r\n pair is still on the first line
      {"a\rbc", 3, 2, 2},   {"a\n\n\nb", 4, 4, 1},      {"ab", 9, 1, 3},  // past the end: the end
  };
  for (const Case& c : cases) {
    const TZoTemplatePlace p = PlaceInText(c.text, c.offset);
    EXPECT_EQ(p.line, c.line) << c.text << " @" << c.offset;
    EXPECT_EQ(p.column, c.column) << c.text << " @" << c.offset;
    // Counted on from any earlier place, the answer is the same.
    for (int64_t at = 0; at <= c.offset; ++at) {
      const TZoTemplatePlace q = PlaceInText(c.text, c.offset, PlaceInText(c.text, at));
      EXPECT_EQ(q.line, c.line) << c.text << " @" << c.offset << " from " << at;
      EXPECT_EQ(q.column, c.column) << c.text << " @" << c.offset << " from " << at;
    }
  }
}

TEST(ErrorPlace, AFailingTagIsNamedWithItsLineAndColumn) {
  TZoRTF report;
  const std::string rtf = "{\\rtf1\\ansi\n\\pard Sum: \\\\(1+2\\\\\\par}";
  try {
    zortf_test::Render(report, rtf);
    ADD_FAILURE() << "the run did not fail";
  } catch (const EIllegalFunctionUse& e) {
    EXPECT_EQ(Utf8(e.Message()), "Cannot process an expression: (1+2 \")\" expected");
  }
  const TZoErrorPlace& p = report.LastErrorPlace();
  ASSERT_TRUE(p.known);
  EXPECT_EQ(p.place.line, 2);
  EXPECT_EQ(p.place.column, 12);
  EXPECT_EQ(p.place.offset, 23);
  EXPECT_EQ(Utf8(p.tagText), "(1+2");
  EXPECT_FALSE(p.inScan);

  // A run that succeeds forgets the place.
  zortf_test::Render(report, "{\\rtf1 fine}");
  EXPECT_FALSE(report.LastErrorPlace().known);
}

TEST(ErrorPlace, AReplayFailureNamesTheRecordOfTheInnermostScan) {
  auto people = People();
  TZoRTF report;
  const std::string rtf =
      "{\\rtf1\\ansi \\\\SCAN(P)\\\\\n\\\\IF(P:Amount>1)\\\\\\\\P:Name\\\\: \\\\P:Amount/P:Count\\\\\\\\ENDIF\\\\"
      "\\par\n\\\\ENDSCAN\\\\}";
  EXPECT_THROW_MSG(zortf_test::Render(report, rtf, {people.get()}), Exception,
                   u"Division by zero. Operation \"/\", expression P:Amount/P:Count");
  const TZoErrorPlace& p = report.LastErrorPlace();
  ASSERT_TRUE(p.known);
  EXPECT_EQ(p.place.line, 2);
  EXPECT_EQ(p.place.column, 31);
  EXPECT_EQ(Utf8(p.tagText), "P:Amount/P:Count");
  EXPECT_TRUE(p.inScan);
  EXPECT_EQ(Utf8(p.alias), "P");
  EXPECT_EQ(p.record, 3);
  // The message itself is unchanged.
  EXPECT_EQ(Utf8(report.LastErrMsg()), "Division by zero. Operation \"/\", expression P:Amount/P:Count");
}

TEST(ErrorPlace, AnUnclosedBlockIsPlacedAtItsOpeningCommand) {
  TZoRTF report;
  EXPECT_THROW_MSG(zortf_test::Render(report, "{\\rtf1 a\n\\\\IF(1=1)\\\\ b}"), EIllegalIFUse,
                   u"Endif expected, but end of document found");
  ASSERT_TRUE(report.LastErrorPlace().known);
  EXPECT_EQ(report.LastErrorPlace().place.line, 2);
  EXPECT_EQ(report.LastErrorPlace().place.column, 1);
  EXPECT_EQ(Utf8(report.LastErrorPlace().tagText), "IF(1=1)");
}

TEST(ErrorPlace, AFailureThatIsNoTagsHasNoPlace) {
  TZoRTF report;
  EXPECT_THROW_MSG(zortf_test::Render(report, "plain text"), EBadRtfFormat, u"Template is not RTF file.");
  EXPECT_FALSE(report.LastErrorPlace().known);
}

TEST(TemplateCheck, EveryMistakeIsReportedInTemplateOrder) {
  TZoRTF report;
  auto qr = std::make_unique<TMemDataSet>(u"Qr", std::vector<TColumnDef>{});
  const std::string rtf =
      "{\\rtf1\\ansi\n"
      "Total: \\\\1+FOOO(2)\\\\\\par\n"
      "Price: \\\\FFIX(Qr:Price,x)\\\\\\par\n"
      "\\\\IF(1=1)\\\\ a \\\\ELSE\\\\ b \\\\ELSE\\\\ c \\\\ENDIF\\\\\\par\n"
      "Sum: \\\\(1+2\\\\\\par\n"
      "\\\\SCAN(Qx)\\\\ row \\\\ENDSCAN\\\\\\par\n"
      "}";
  const TZoCheckResult r = Check(report, rtf, {qr.get()});
  EXPECT_EQ(Listed(r),
            "2:8 Function not found: FOOO(2)\n"
            "3:8 Illegal use of format function Qr:Price - cannot understand argument x\n"
            "4:26 Error: \"else\" is not expected: ELSE\n"
            "5:6 Cannot process an expression: (1+2 \")\" expected\n"
            "6:1 Scan Alias not found: Qx\n");
  // Every tag is listed, the failing ones too.
  ASSERT_EQ(r.tags.size(), 9u);
  EXPECT_EQ(Utf8(r.tags[0].text), "1+FOOO(2)");
  EXPECT_EQ(r.tags[8].place.line, 6);
  EXPECT_EQ(r.tags[8].place.column, 18);
  EXPECT_EQ(r.tags[1].kind, kTagNotClassified);
}

// One mistake in a block command does not make the commands that belong to it fail as well.
TEST(TemplateCheck, BlocksAreMendedAfterAMistake) {
  struct Case {
    const char* name;
    std::string body;
    std::string listed;
  } cases[] = {
      {"a SCAN over an unknown alias still pairs with its ENDSCAN",
       "\\\\SCAN(Nope)\\\\ x \\\\SCANFOOTER\\\\ y \\\\ENDSCAN\\\\", "1:8 Scan Alias not found: Nope\n"},
      {"an IF whose condition fails still pairs with its ELSE and ENDIF",
       "\\\\IF(NOSUCH(1))\\\\ x \\\\ELSE\\\\ y \\\\ENDIF\\\\", "1:8 Function not found: NOSUCH(1)\n"},
      {"an ENDSCAN closes the IF left open inside its scan",
       "\\\\SCAN(P)\\\\\\\\IF(1=1)\\\\ x \\\\ENDSCAN\\\\ \\\\IF(2=2)\\\\ y \\\\ENDIF\\\\",
       "1:33 Error: Endscan is not expected: ENDSCAN\n"},
      {"an ENDIF closes the scan left open inside its branch",
       "\\\\IF(1=1)\\\\\\\\SCAN(P)\\\\ x \\\\ENDIF\\\\ \\\\SCAN(P)\\\\ y \\\\ENDSCAN\\\\",
       "1:33 Error: \"endif\" is not expected: ENDIF\n"},
      {"an ENDSCAN without SCAN is reported once",
       "\\\\ENDSCAN\\\\ \\\\IF(1=1)\\\\ y \\\\ENDIF\\\\", "1:8 Error: Endscan must be after scan: ENDSCAN\n"},
      {"a block from one table cell into another is reported, and later tags still checked",
       "\\trowd\\cellx1000\\cellx2000\\pard\\intbl x\\\\IF(1=1)\\\\\\cell \\\\ENDIF\\\\ y\\cell\\row "
       "\\\\NOSUCH(1)\\\\",
       "1:64 Block command ENDIF does not stand in the table cell where its block opened: a block over table "
       "rows opens at the start of a row's first cell and closes at the end of a row's last cell\n"
       "1:85 Function not found: NOSUCH(1)\n"},
      {"blocks left open are each reported at their opening command",
       "\\\\SCAN(P)\\\\ x \\\\IF(1=1)\\\\ y ",
       "1:8 Nesting error - endscan expected, but end of document found\n"
       "1:22 Endif expected, but end of document found\n"},
  };
  for (const Case& c : cases) {
    auto people = People();
    TZoRTF report;
    const TZoCheckResult r = Check(report, "{\\rtf1 " + c.body + "}", {people.get()});
    EXPECT_EQ(Listed(r), c.listed) << c.name;
  }
}

TEST(TemplateCheck, FieldsAreCheckedAgainstTheDataWithSuggestions) {
  auto people = People();
  auto placeholder = std::make_unique<TMemDataSet>(u"Later", std::vector<TColumnDef>{});
  TZoRTF report;
  const TZoCheckResult r = Check(report,
                                 "{\\rtf1 \\\\P:Nmae\\\\ \\\\FFIX(P:amount*2,2)\\\\ \\\\Q:Name\\\\\n"
                                 "\\\\Later:Anything\\\\ \\\\IF(P:Cuont>0)\\\\x\\\\ENDIF\\\\ \\\\P.(2)\\\\}",
                                 {people.get(), placeholder.get()});
  EXPECT_EQ(Listed(r),
            "1:8 Dataset P has no field Nmae (did you mean Name?)\n"
            "1:42 No dataset Q for field Q:Name (did you mean P?)\n"
            "2:20 Dataset P has no field Cuont (did you mean Count?)\n");
}

TEST(TemplateCheck, AReplayFailureIsReportedWhenTheTemplateCompiles) {
  auto people = People();
  TZoRTF report;
  const TZoCheckResult r =
      Check(report, "{\\rtf1 \\\\SCAN(P)\\\\ \\\\P:Amount/P:Count\\\\ \\\\ENDSCAN\\\\}", {people.get()});
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(Utf8(r.errors[0].message), "Division by zero. Operation \"/\", expression P:Amount/P:Count");
  EXPECT_EQ(r.errors[0].where.record, 3);

  // Against a dataset without fields, one the check was not given, the template is not run.
  auto empty = std::make_unique<TMemDataSet>(u"P", std::vector<TColumnDef>{});
  EXPECT_EQ(Listed(Check(report, "{\\rtf1 \\\\SCAN(P),SUM(P:Amount,T)\\\\ \\\\ENDSCAN\\\\}", {empty.get()})), "");
}

TEST(TemplateCheck, HintsNameTheNearestFunctionAndTypographicCharacters) {
  TZoRTF report;
  const TZoCheckResult r = Check(report,
                                 "{\\rtf1 \\\\1+UPPR('a')\\\\ \\\\1+\\'a02\\\\ \\\\1+ZZZZZZZZ(1)\\\\}", {});
  EXPECT_EQ(Listed(r),
            "1:8 Function not found: UPPR('a') (did you mean UPPER?)\n"
            "1:24 Cannot process an expression: 1+\xC2\xA0" "2 error after 1 (the tag holds a non-breaking space; type a "
            "plain space)\n"
            "1:36 Function not found: ZZZZZZZZ(1)\n");
  // Typographic quotes are quote marks; each tag whose quote nothing closes is named, with the
  // marks that would close it.
  EXPECT_EQ(Listed(Check(report, "{\\rtf1 \\\\UPPER(\\'91abc\\'92)\\\\}", {})), "");
  EXPECT_EQ(Listed(Check(report, "{\\rtf1 \\\\FDTM(1,\\'84dd\\'84)\\\\\\par\n\\\\UPPER(\\'91abc\\'91)\\\\}", {})),
            "1:8 Tag not closed: its quote \xE2\x80\x9E is never closed (close the quote with \xE2\x80\x9C or "
            "\xE2\x80\x9D)\n"
            "2:1 Tag not closed: its quote \xE2\x80\x98 is never closed (close the quote with \xE2\x80\x99)\n");
}

TEST(NameSuggestions, TheNearestNamesWithinAThirdOfTheLength) {
  const std::vector<String> names{u"CompanyName", u"Company", u"City", u"Country", u"FFIX", u"FFIXR", u"FIX"};
  struct Case {
    const char16_t* name;
    const char* expected;
  } cases[] = {
      {u"CompanyNam", "did you mean CompanyName?"},  // one deleted
      {u"companyname", ""},                           // equal but for case: found, nothing to suggest
      {u"Cty", "did you mean City?"},
      {u"FFX", "did you mean FFIX or FIX?"},          // two at the same distance
      {u"Contry", "did you mean Country?"},
      {u"Xyz", ""},                                   // nothing near
      {u"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(DidYouMean(NearestNames(c.name, names))), c.expected) << Utf8(c.name);
  EXPECT_EQ(NameDistance(u"kitten", u"SITTING"), 3);
}

}  // namespace
