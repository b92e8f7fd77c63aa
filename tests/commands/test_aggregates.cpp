// The aggregates: SUM, CTN and CTS add to their accumulator, restarting it at the first repetition
// of their block unless NORESET is given; VAR declares variables. A block repeated over a dataset
// is played here by replaying a compiled tag once per record, the block's first pass set as a scan
// sets it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "pass_harness.h"
#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

class Aggregates : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
  }
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }
  static std::unique_ptr<TMemDataSet> Lines(std::vector<TFieldValue> values, TFieldType type = TFieldType::ftFloat) {
    auto d = std::make_unique<TMemDataSet>(u"Qr2", std::vector<TColumnDef>{{u"Value", type}});
    for (auto& v : values) d->AppendRecord({std::move(v)});
    d->First();
    return d;
  }
  // Runs body once inside a block over data, one replay per record as a scan repeats its block
  // (once for an empty dataset); returns what the replays wrote.
  static std::string RunBlock(PassHarness& r, const std::string& body, TMemDataSet& data) {
    r.Begin("{\\rtf1 " + body + "}", {&data});
    r.Compile(&data);
    TZoScanInfo& block = *r.Scans()->ScanInfo(1);
    std::string out;
    data.First();
    block.SetFirstPass(true);
    do {
      out += r.Replay();
      block.SetFirstPass(false);
      data.Next();
    } while (!data.Eof());
    r.End();
    return out;
  }
  static std::string Var(TZoRTF& r, const char16_t* name) { return Utf8(r.VarByName(name).AsString()); }
};

TEST_F(Aggregates, SumTotalsABlockAndWritesOnlyItsCodes) {
  PassHarness r;
  auto data = Lines({1.0, 2.0, 3.0});
  EXPECT_EQ(RunBlock(r, R"(\\{\b SUM(Qr2:Value,Total)}\\)", *data), "{\\rtf1 {\\b }}{\\rtf1 {\\b }}{\\rtf1 {\\b }}");
  EXPECT_EQ(Var(r, u"Total"), "6");
  EXPECT_EQ(r.VarByName(u"Total").DataType(), zodtNumber);
}

TEST_F(Aggregates, AnEmptyDatasetLeavesTheTotalAtZero) {
  PassHarness r;
  r.CreateVar(u"Total", 99.0);
  auto data = Lines({});
  RunBlock(r, R"(\\SUM(Qr2:Value,Total)\\)", *data);
  EXPECT_EQ(Var(r, u"Total"), "0");
}

TEST_F(Aggregates, NoResetKeepsAddingAcrossRuns) {
  const struct {
    const char* tag;
    const char* afterTwoRuns;
  } cases[] = {
      {R"(\\SUM(Qr2:Value,Total)\\)", "6"},
      {R"(\\SUM(Qr2:Value,Total,NORESET)\\)", "12"},
      {R"(\\SUM(Qr2:Value,Total,noreset)\\)", "12"},
      // any other third argument restarts
      {R"(\\SUM(Qr2:Value,Total,Total)\\)", "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    PassHarness r;
    auto data = Lines({1.0, 2.0, 3.0});
    RunBlock(r, c.tag, *data);
    RunBlock(r, c.tag, *data);
    EXPECT_EQ(Var(r, u"Total"), c.afterTwoRuns);
    // The keyword is never a variable.
    EXPECT_EQ(r.GetVarNumber(u"NORESET"), 0);
  }
}

TEST_F(Aggregates, CountingRules) {
  const struct {
    const char* tag;
    std::vector<TFieldValue> values;
    TFieldType type;
    const char* count;
  } cases[] = {
      // CTN counts values other than zero, CTS texts that are not blank
      {R"(\\CTN(Qr2:Value,N)\\)", {0.0, 5.0, 0.0}, TFieldType::ftFloat, "1"},
      {R"(\\CTS(Qr2:Value,N)\\)", {String(u"   "), String(u"a"), String()}, TFieldType::ftString, "1"},
      {R"(\\CTS(Qr2:Value,N)\\)", {1.0, 0.0}, TFieldType::ftFloat, "2"},
      {R"(\\CTN(Qr2:Value,N)\\)", {}, TFieldType::ftFloat, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    PassHarness r;
    auto data = Lines(c.values, c.type);
    RunBlock(r, c.tag, *data);
    EXPECT_EQ(Var(r, u"N"), c.count);
  }
}

// Whole values are added as 64-bit integers: a total beyond 32 bits, or beyond the 15 digits of a
// stored float, keeps every digit; a total beyond 64 bits is an error.
TEST_F(Aggregates, SumKeepsWholeNumbersTo64Bits) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const struct {
    std::vector<TFieldValue> values;
    TFieldType type;
    const char* total;
  } cases[] = {
      {{int64_t{3000000000}, int64_t{3000000000}, int64_t{3000000000}}, TFieldType::ftLargeint, "9000000000"},
      {{int64_t{4000000000000000000}, int64_t{4000000000000000001}}, TFieldType::ftLargeint, "8000000000000000001"},
      {{kMax, std::numeric_limits<int64_t>::min()}, TFieldType::ftLargeint, "-1"},
      // a null adds nothing and leaves the digits
      {{kMax, TFieldValue{}}, TFieldType::ftLargeint, "9223372036854775807"},
      // a fraction turns the total into a float
      {{3000000000.0, 0.5}, TFieldType::ftFloat, "3000000000.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    PassHarness r;
    auto data = Lines(c.values, c.type);
    RunBlock(r, R"(\\SUM(Qr2:Value,Total)\\)", *data);
    EXPECT_EQ(Var(r, u"Total"), c.total);
  }
  PassHarness r;
  auto data = Lines({kMax, int64_t{1}}, TFieldType::ftLargeint);
  EXPECT_THROW_MSG(RunBlock(r, R"(\\SUM(Qr2:Value,Total)\\)", *data), Exception,
                   "Integer overflow. Function \"SUM\", expression SUM(Qr2:Value,Total)");
}

TEST_F(Aggregates, ValuesThatAreNoFieldAreReadAsVariables) {
  TZoRTF r;
  r.CreateVar(u"Zero", 0.0);
  r.CreateVar(u"Blank", String(u"  "));
  const struct {
    const char* body;
    const char* total;
  } cases[] = {
      // outside every block each evaluation restarts, unless NORESET is given
      {R"(\\SUM(2.5,T)\\\\SUM(2.5,T)\\)", "2.5"},
      {R"(\\SUM(2.5,T,NORESET)\\\\SUM(1+1,T,NORESET)\\)", "4.5"},
      {R"(\\CTN(Zero,T,NORESET)\\\\CTN(7,T,NORESET)\\)", "1"},
      {R"(\\CTS(Blank,T,NORESET)\\\\CTS('a',T,NORESET)\\\\CTS(3,T,NORESET)\\)", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    r.FreeVar(u"T");
    zortf_test::Render(r, std::string("{\\rtf1 ") + c.body + "}");
    EXPECT_EQ(Var(r, u"T"), c.total);
  }
}

TEST_F(Aggregates, VarCreatesOnlyMissingVariables) {
  TZoRTF r;
  r.CreateVar(u"x", 1.5);
  EXPECT_EQ(zortf_test::Render(r, R"({\rtf1 \\VAR(x, y, y)\\})"), "{\\rtf1 }");
  EXPECT_EQ(Var(r, u"x"), "1.5");
  EXPECT_EQ(r.VarByName(u"x").DataType(), zodtNumber);
  EXPECT_EQ(r.GetVarNumber(u"y"), 2);
  EXPECT_EQ(Var(r, u"y"), "");
  EXPECT_EQ(r.VarByName(u"y").DataType(), zodtString);
  EXPECT_EQ(r.VarList().Count(), 2);
}

TEST_F(Aggregates, Messages) {
  auto data = Lines({1.0});
  const struct {
    const char* tag;
    const char* message;
  } cases[] = {
      {"VAR(Qr2:Value)",
       "Illegal function use: VAR(Qr2:Value) - VAR function may be used only with variable identifiers"},
      {"VAR(a,'b')", "Illegal function use: VAR(a,'b') - VAR function may be used only with variable identifiers"},
      {"SUM(Nobody,T)", "Illegal function use: SUM(Nobody,T) - report variable Nobody not found"},
      {"CTS(Nobody,T)", "Illegal function use: CTS(Nobody,T) - report variable Nobody not found"},
      {"SUM(1,2)", "Illegal function use: SUM(1,2) - variable identifier expected as a second argument of function "
                   "\"SUM\""},
      {"CTN(1,Qr2:Value)", "Illegal function use: CTN(1,Qr2:Value) - variable identifier expected as a second "
                           "argument of function \"CTN\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    TZoRTF r;
    EXPECT_THROW_MSG(zortf_test::Render(r, std::string("{\\rtf1 \\\\") + c.tag + "\\\\}", {data.get()}),
                     EIllegalFunctionUse, c.message);
  }
  TZoRTF r;
  EXPECT_THROW_MSG(zortf_test::Render(r, R"({\rtf1 \\SUM('abc',T)\\})"), EConvertError,
                   "'abc' is not a valid floating point value");
}

// In a value of IIF that is not evaluated, an aggregate is still prepared: its accumulator is
// created and restarted by the usual rule, but nothing is added.
TEST_F(Aggregates, ASkippedIifValueStillPreparesItsAggregates) {
  TZoRTF r;
  r.CreateVar(u"Kept", 5.0);
  r.CreateVar(u"Restarted", 5.0);
  zortf_test::Render(r, R"({\rtf1 \\IIF(FALSE,SUM(7,Created),0)\\\\IIF(FALSE,SUM(7,Restarted),0)\\)"
                        R"(\\IIF(TRUE,0,SUM(7,Kept,NORESET))\\\\IIF(FALSE,VAR(Declared),0)\\})");
  EXPECT_EQ(Var(r, u"Created"), "0");
  EXPECT_EQ(Var(r, u"Restarted"), "0");
  EXPECT_EQ(Var(r, u"Kept"), "5");
  EXPECT_EQ(r.GetVarNumber(u"Declared"), 4);
  EXPECT_EQ(r.GetVarNumber(u"NORESET"), 0);
}

// Outside the first repetition a skipped aggregate neither restarts nor adds.
TEST_F(Aggregates, ASkippedValueInALaterRepetitionLeavesTheTotal) {
  PassHarness r;
  auto data = Lines({1.0, 2.0, 3.0});
  RunBlock(r, R"(\\IIF(Qr2:Value=1,SUM(Qr2:Value,Total),0)\\)", *data);
  EXPECT_EQ(Var(r, u"Total"), "1");
}

}  // namespace
