// Data tags of one operand — fields, variables, literals — rendered through the whole document
// pass, with and without format functions.
#include <gtest/gtest.h>

#include "program/tag_kinds.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "program/listing.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;

namespace {

// Format settings and the thread locale live outside the component, so SetUp fixes them for the
// expected texts and TearDown puts the defaults back for tests that run later in the same process.
class DataTags : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
    orders_ = std::make_unique<TMemDataSet>(
        u"Qr", std::vector<TColumnDef>{{u"CompanyName", TFieldType::ftString},
                                       {u"OrderID", TFieldType::ftInteger},
                                       {u"Freight", TFieldType::ftFloat},
                                       {u"OrderDate", TFieldType::ftDateTime},
                                       {u"Paid", TFieldType::ftBoolean},
                                       {u"Web", TFieldType::ftString},
                                       {u"Notes", TFieldType::ftString}});
    // The values are picked for their edge cases: braces that must be escaped in the output, a
    // time other than midnight, a bar that separates a link's target from its caption, and a text
    // that is no number.
    orders_->AppendRecord({String(u"Vins {et} alcools"), int64_t{10248}, 32.38,
                           TDateTimeValue{EncodeDate(2013, 5, 12) + EncodeTime(14, 30, 0, 0)}, true,
                           String(u"mailbox|Write to us"), String(u"n/a")});
    // This dataset gets no record, so it stands at its end from the start and its field has no
    // value to show.
    empty_ = std::make_unique<TMemDataSet>(u"E", std::vector<TColumnDef>{{u"Name", TFieldType::ftString}});
  }
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }
  // The document {\rtf1 <body>} rendered; returns what stands between "{\rtf1 " and the final "}".
  std::string Body(TZoRTF& r, const std::string& body) {
    // The prefix is seven bytes and the closing brace one, which is why the length is cut by 8. A
    // rendering that changed the prefix would shift every expected text.
    std::string out = Render(r, "{\\rtf1 " + body + "}", {orders_.get(), empty_.get()});
    return out.substr(7, out.size() - 8);
  }
  std::string Body(const std::string& body) {
    TZoRTF r;
    return Body(r, body);
  }
  std::unique_ptr<TMemDataSet> orders_, empty_;
};

struct TagCase {
  const char* tag;
  const char* out;
};

// Field numbers count from 0, so (1) is OrderID, the second column. FFIX rounds 32.38 to 32.4 with
// one decimal. FFIXR writes a dash between whole and fraction, 32-38, and an equals sign when
// there is no fraction, even with two decimals asked for. A text that is no number passes through
// FFIX unchanged, while FBOOL turns it into False.
TEST_F(DataTags, FieldsUnderEachFormat) {
  const TagCase cases[] = {
      {R"(\\Qr:CompanyName\\)", R"(\lang0 Vins \{et\} alcools)"},
      {R"(\\Qr.OrderID\\)", R"(\lang0 10248)"},
      {R"(\\qr:(1)\\)", R"(\lang0 10248)"},
      {R"(\\A:OrderID\\)", R"(\lang0 10248)"},
      {R"(\\{\b Qr:CompanyName}\\)", R"(\lang0 Vins \{et\} alcools{\b })"},
      {R"(\\Qr:Paid\\)", R"(\lang0 True)"},
      {R"(\\Qr:OrderDate\\)", R"(\lang0 5/12/2013)"},
      {R"(\\FDTM(Qr:OrderDate,'dd.mm.yyyy hh:nn')\\)", R"(\lang0 12.05.2013 14:30)"},
      {R"(\\FFIX(Qr:Freight,1)\\)", R"(\lang0 32.4)"},
      {R"(\\FNUM(Qr:OrderID, 0)\\)", R"(\lang0 10,248)"},
      {R"(\\FEXP(Qr:Freight,4:2)\\)", R"(\lang0 3.238E+01)"},
      {R"(\\FCUR(Qr:Freight)\\)", R"(\lang0 $32.38)"},
      {R"(\\FFIXR(Qr:Freight,2)\\)", R"(\lang0 32-38)"},
      {R"(\\FFIXR(Qr:OrderID,2)\\)", R"(\lang0 10248=)"},
      {R"(\\FFIXR(Qr:OrderID,0)\\)", R"(\lang0 10248=)"},
      {R"(\\FFIX(Qr:Notes,2)\\)", R"(\lang0 n/a)"},
      {R"(\\FBOOL(Qr:Notes)\\)", R"(\lang0 False)"},
      {R"(\\FLNK(Qr:Web)\\)", R"({\field{\*\fldinst {\lang0 HYPERLINK "mailbox" }}{\fldrslt \lang0 Write to us}})"},
      // the dataset at its end: a blank and the formatting codes
      {R"(\\{\i E:Name}\\)", R"( {\i })"},
      // a field or variable that does not exist: the tag as written
      {R"(\\Qr:Nope\\)", R"(\\Qr:Nope\\)"},
      {R"(\\Zz:Name\\)", R"(\\Zz:Name\\)"},
      {R"(\\Nobody\\)", R"(\\Nobody\\)"},
      // a function that does not exist: the tag stays as written
      {R"(\\NOSUCH(Qr:CompanyName)\\)", R"(\\NOSUCH(Qr:CompanyName)\\)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Body(c.tag), c.out) << c.tag;
}

// A pair of quotes with nothing inside, in any of the quote marks, is an empty date pattern: the
// short date, and the long time unless it is midnight.
TEST_F(DataTags, EmptyQuotedDatePatternWritesTheDefaultForm) {
  // The order date carries 14:30 and so gets its time, 2:30:00 PM. The literal in the last row has
  // no time part, which counts as midnight, and only the date is written.
  const TagCase cases[] = {
      {R"(\\FDTM(Qr:OrderDate,'')\\)", R"(\lang0 5/12/2013 2:30:00 PM)"},
      {R"(\\FDTM(Qr:OrderDate,"")\\)", R"(\lang0 5/12/2013 2:30:00 PM)"},
      {R"(\\FDTM(Qr:OrderDate, '' )\\)", R"(\lang0 5/12/2013 2:30:00 PM)"},
      {R"(\\FDTM(Qr:OrderDate,\ldblquote\rdblquote )\\)", R"(\lang0 5/12/2013 2:30:00 PM)"},
      {R"(\\FDTM(Qr:OrderDate,\'84\'93)\\)", R"(\lang0 5/12/2013 2:30:00 PM)"},
      {R"(\\FDTM('2013-05-12','')\\)", R"(\lang0 5/12/2013)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Body(c.tag), c.out) << c.tag;
}

// The missing field stands inside a bold group, so the empty group {\b } remains. The missing
// variable has no codes and vanishes completely, leaving b and c side by side.
TEST_F(DataTags, MissingOnesLeaveOnlyTheirCodesWhenCleared) {
  TZoRTF r;
  r.SetOptions(r.Options().With(zoClearMissedFields));
  EXPECT_EQ(Body(r, R"(a\\{\b Qr:Nope}\\b\\Nobody\\c)"), R"(a{\b }bc)");
}

// The language set on the component appears in front of each value. FFIX(Total,0) turns 12.5 into
// 13, so a half is rounded up here, not to the even 12. The custom word for true applies to the
// plain literal only: under FFIX the result stays TRUE.
TEST_F(DataTags, VariablesAndLiterals) {
  TZoRTF r;
  r.SetLang(1049);
  r.CreateVar(u"Total", 12.5);
  r.CreateVar(u"Note", String(u"C:\\temp"));
  r.SetTrueValue(u"Ja");
  const TagCase cases[] = {
      {R"(\\Total\\)", R"(\lang1049 12.5)"},
      {R"(\\note\\)", R"(\lang1049 C:\\temp)"},
      {R"(\\FFIX(Total,0)\\)", R"(\lang1049 13)"},
      {R"(\\'a b'\\)", R"(\lang1049 a b)"},
      {R"(\\1.5\\)", R"(\lang1049 1.5)"},
      {R"(\\TRUE\\)", R"(\lang1049 Ja)"},
      {R"(\\FFIX(TRUE)\\)", R"(\lang1049 TRUE)"},
      {R"(\\\{2013-01-31\}\\)", R"(\lang1049 1/31/2013)"},  // typed braces are escaped in RTF
  };
  for (const auto& c : cases) EXPECT_EQ(Body(r, c.tag), c.out) << c.tag;
}

// In a template the literal is written with a point whatever the locale. Only the output uses the
// locale's comma.
TEST_F(DataTags, NumberLiteralTakesTheLocalesSeparator) {
  SetThreadLocale("de_DE");
  EXPECT_EQ(Body(R"(\\1.5\\)"), R"(\lang0 1,5)");
}

TEST_F(DataTags, ZeroIsClearedWhenAsked) {
  orders_->Last();
  TZoRTF r;
  r.CreateVar(u"Zero", 0.0);
  // FFIX without a decimals argument writes two of them, hence 0.00.
  EXPECT_EQ(Body(r, R"(\\FFIX(Zero)\\x)"), R"(\lang0 0.00x)");
  // The option drops the whole number, not just its decimals. The language code in front of it is
  // still written.
  r.SetOptions(r.Options().With(zoNumericFormatClearZero));
  EXPECT_EQ(Body(r, R"(\\FFIX(Zero)\\x)"), R"(\lang0 x)");
}

// A field tag binds its field the first time it runs and keeps the binding in its record.
class Replayer : public TZoRTF {
 public:
  // Runs the phases one by one instead of through a single render call, because the command stream
  // has to be looked at in between. Template, output stream and flag are set before BeginRun, and
  // compiling is finished with EndCompile before the replay.
  std::string CompileAndReplay(std::string_view rtf, const TDataSetArray& data) {
    SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
    TMemoryStream out;
    FOutStream = &out;
    FUseStream = true;
    BeginRun(data);
    BeginCompile();
    CompileTemplate();
    EndCompile();
    ReplayCommands();
    // Taken after the replay, which is what writes the binding into the records, and before the
    // pass is cleaned up.
    std::string listing = CmListing(*CmStream());
    CleanUpPass();
    FUseStream = false;
    return listing;
  }
};

TEST_F(DataTags, FieldBindingIsPatchedIntoItsRecord) {
  Replayer r;
  // Freight is the third column, so its record ends up with field number 2. Nope does not exist
  // and gets -1, yet its record is marked as defined too: a failed lookup is also kept as a
  // result.
  std::string listing = r.CompileAndReplay(R"({\rtf1 \\Qr:Freight\\ \\Qr:Nope\\})", {orders_.get()});
  EXPECT_NE(listing.find("field=\"Freight\" sout=\"\" fmt=0/18/2 ftype=1 nfield=2 defined-type=0 defined=1"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("field=\"Nope\" sout=\"\" fmt=0/18/2 ftype=1 nfield=-1 defined-type=1 defined=1"),
            std::string::npos)
      << listing;
}

}  // namespace
