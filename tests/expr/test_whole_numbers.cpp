// Whole numbers keep their 64 bits: integer fields, literals and report variables through the
// operators, the comparisons, IF and IIF, STR, VAL, INT, FRAC and ROUND, and a result beyond 64 bits
// or beyond Extended is an error that names its expression. An integer field used to be read through
// 32 bits, so that 3000000000 came out as -1294967296 and compared below 1, and an overflowing
// product printed "INF".
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "stored_value.h"

using namespace zortf;
using zortf_test::AssignedValue;
using zortf_test::RenderBody;
using zortf_test::Stored;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

Stored S(const char* text) { return {text, zodtString}; }
Stored N(const char* text) { return {text, zodtNumber}; }
Stored B(const char* text) { return {text, zodtBoolean}; }

class WholeNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
    q_ = std::make_unique<TMemDataSet>(u"Q", std::vector<TColumnDef>{{u"a", TFieldType::ftLargeint},
                                                                     {u"neg", TFieldType::ftLargeint},
                                                                     {u"max", TFieldType::ftLargeint},
                                                                     {u"min", TFieldType::ftLargeint},
                                                                     {u"small", TFieldType::ftInteger},
                                                                     {u"half", TFieldType::ftFloat}});
    q_->AppendRecord({int64_t{3000000000}, int64_t{-3000000000}, kMax, kMin, int64_t{7}, 0.5});
    q_->First();
    report_.CreateVar(u"R", String());
  }
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }
  std::string Body(const std::string& body) { return RenderBody(report_, body, {q_.get()}); }
  Stored Value(const std::string& expression) { return AssignedValue(report_, expression, {q_.get()}); }

  TZoRTF report_;
  std::unique_ptr<TMemDataSet> q_;
};

TEST_F(WholeNumbers, KeepTheir64BitsThroughOperatorsAndFunctions) {
  const struct {
    const char* expression;
    Stored value;
  } cases[] = {
      // a field beyond 32 bits, as it is and through arithmetic
      {"Q:a", N("3000000000")},
      {"Q:a+1", N("3000000001")},
      {"3000000000+1", N("3000000001")},
      {"Q:a-1", N("2999999999")},
      {"Q:neg", N("-3000000000")},
      {"Q:neg-Q:a", N("-6000000000")},
      {"-Q:a", N("-3000000000")},
      {"Q:a*Q:a", N("9000000000000000000")},
      // more digits than the 15 of a stored float
      {"Q:max", N("9223372036854775807")},
      {"Q:max-1", N("9223372036854775806")},
      {"+Q:max", N("9223372036854775807")},
      {"Q:min+1", N("-9223372036854775807")},
      {"2000000000*2000000000", N("4000000000000000000")},
      // a division without remainder stays whole; one with a remainder is a float
      {"Q:a/3", N("1000000000")},
      {"Q:max/-1", N("-9223372036854775807")},
      {"Q:a/7", N("428571428.571429")},
      {"Q:max%10", N("7")},
      {"Q:neg%7", N("-4")},
      {"Q:min%-1", N("0")},
      // a whole number beside a fraction is a float
      {"Q:a+Q:half", N("3000000000.5")},
      // comparisons and conditions
      {"Q:a>1", B("True")},
      {"Q:a>2147483647", B("True")},
      {"Q:neg<-2147483648", B("True")},
      {"Q:max>Q:max-1", B("True")},
      {"Q:max=9223372036854775807", B("True")},
      {"Q:min<Q:min+1", B("True")},
      {"IIF(Q:a>2147483647,'big','small')", S("big")},
      // the number functions
      {"STR(Q:a)", S("3000000000")},
      {"STR(Q:max)", S("9223372036854775807")},
      {"STR(Q:min)", S("-9223372036854775808")},
      {"STR(Q:neg,16,2)", S("  -3000000000.00")},
      {"STR(Q:max,3)", S("9223372036854775807")},
      {"VAL('9223372036854775807')", N("9223372036854775807")},
      {"VAL('-2147483649')", N("-2147483649")},
      {"INT(Q:max)", N("9223372036854775807")},
      {"FRAC(Q:neg)", N("0")},
      {"ROUND(Q:max)", N("9223372036854775807")},
      {"ROUND(Q:a+499,-3)", N("3000000000")},
      {"ROUND(Q:a+500,-3)", N("3000001000")},
      {"ROUND(Q:neg-500,-3)", N("-3000001000")},
      {"ROUND(Q:a,-19)", N("0")},
      {"ROUND(Q:neg,-40)", N("0")},
      // values within 32 bits come out as before
      {"Q:small*Q:small", N("49")},
      {"0*-5", N("0")},
      {"-7%7", N("0")},
      {"7/2", N("3.5")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Value(c.expression), c.value);
  }
}

TEST_F(WholeNumbers, AVariableKeepsAllDigitsWhenCopiedAndPrinted) {
  report_.CreateVar(u"X", String());
  EXPECT_EQ(Body(R"(\\X:=Q:max\\\\SET(R,X)\\\\R-1\\ \\STR(X)\\ \\IF(X>Q:max-1)\\yes\\ELSE\\no\\ENDIF\\)"),
            R"(\lang0 9223372036854775806 \lang0 9223372036854775807 yes)");
}

TEST_F(WholeNumbers, AnIfOverALargeIntegerFieldTakesTheTrueBranch) {
  EXPECT_EQ(Body(R"(\\IF(Q:a>2147483647)\\big\\ELSE\\small\\ENDIF\\)"), "big");
  EXPECT_EQ(Body(R"(\\IF(Q:neg>-2147483648)\\big\\ELSE\\small\\ENDIF\\)"), "small");
}

TEST_F(WholeNumbers, AResultBeyondItsRangeIsAnErrorNamingTheExpression) {
  const struct {
    const char* tag;
    const char* message;
  } cases[] = {
      {"Q:max+1", "Integer overflow. Operation \"+\", expression Q:max+1"},
      {"Q:min-1", "Integer overflow. Operation \"-\", expression Q:min-1"},
      {"Q:a*Q:a*2", "Integer overflow. Operation \"*\", expression Q:a*Q:a*2"},
      {"Q:min/-1", "Integer overflow. Operation \"/\", expression Q:min/-1"},
      {"-Q:min", "Integer overflow. Operation unary \"-\", expression -Q:min"},
      {"ROUND(Q:max,-1)", "Integer overflow. Function \"ROUND\", expression ROUND(Q:max,-1)"},
      {"ROUND(Q:min,-19)", "Integer overflow. Function \"ROUND\", expression ROUND(Q:min,-19)"},
      {"1E4000*1E4000", "Floating point overflow. Operation \"*\", expression 1E4000*1E4000"},
      {"1E4932+1E4932", "Floating point overflow. Operation \"+\", expression 1E4932+1E4932"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_THROW_MSG(Body(std::string("\\\\") + c.tag + "\\\\"), Exception, c.message);
  }
}

}  // namespace
