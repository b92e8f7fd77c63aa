// Function uses: splitting, looking names up among user functions and built-ins, argument counts
// and the kinds of results a format function accepts.
#include <gtest/gtest.h>

#include <vector>

#include "expr/function_references.h"
#include "expr/udf_list.h"
#include "platform/string_list.h"
#include "core/zo_types.h"
#include "report/zortf.h"
#include "program/format_table.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(Utf8(list.Strings(i)));
  return out;
}

struct SplitCase {
  const char16_t* text;
  bool balanced;
  std::vector<std::string> items;
};

TEST(SplitArguments, SplitsAtTopLevelCommas) {
  const SplitCase cases[] = {
      // no arguments
      {u"", true, {}},
      {u"   ", true, {}},
      // items are kept as written
      {u"a", true, {"a"}},
      {u"a, b ", true, {"a", " b "}},
      {u"a,,b", true, {"a", "", "b"}},
      {u",", true, {"", ""}},
      {u"a,", true, {"a", ""}},
      // quotes and nested brackets hide their commas
      {u"a,'x,y'", true, {"a", "'x,y'"}},
      {u"a,(b,c)", true, {"a", "(b,c)"}},
      {u"F(1,G(2,3)),\"(\",4", true, {"F(1,G(2,3))", "\"(\"", "4"}},
      {u"\u00ABa,\u00AB,b\u00BB,c", true, {"\u00ABa,\u00AB,b\u00BB", "c"}},
      {u"'a)',b", true, {"'a)'", "b"}},
      // an unclosed quote keeps the rest as the last item
      {u"a,'b", true, {"a", "'b"}},
      {u"a,'b,c)", true, {"a", "'b,c)"}},
      // brackets that do not balance
      {u"a)(b", false, {"a"}},
      {u"a,(b", false, {"a", "(b"}},
      {u"x,)", false, {"x", ""}},
  };
  TZoRTF report;
  for (const auto& c : cases) {
    TStringList list;
    EXPECT_EQ(SplitArguments(report, c.text, list), c.balanced) << Utf8(c.text);
    EXPECT_EQ(Items(list), c.items) << Utf8(c.text);
  }
}

TEST(SplitArguments, AppendsToTheList) {
  TZoRTF report;
  TStringList list;
  list.Add(u"kept");
  EXPECT_TRUE(SplitArguments(report, u"a,b", list));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"kept", "a", "b"}));
}

TEST(ParseFunctionUse, BuiltInsWithoutAFunctionList) {
  TZoRTF report;
  TStringList args;
  int32_t id = 0;
  EXPECT_THROW_MSG(ParseFunctionUse(report, u"TRIM()", args, id), EIllegalFunctionUse,
                   u"Illegal function use: TRIM() - number of arguments is less than minimum required");
  ASSERT_TRUE(ParseFunctionUse(report, u"trim(Qr:Name)", args, id));
  EXPECT_EQ(id, -25);
  EXPECT_EQ(Items(args), std::vector<std::string>{"Qr:Name"});
  EXPECT_FALSE(ParseFunctionUse(report, u"TAXOF(1)", args, id));
}

// A report with a function list: TAXOF (1 or 2 arguments, a value), trim (exactly 2, hides the
// built-in), LOGO (a picture), NOTHING (no result), RTFTEXT (a memory stream); ids 0 to 4.
class FunctionUse : public ::testing::Test {
 protected:
  FunctionUse() {
    Define(u"TAXOF", 1, 2, udfrTZoReportVariable);
    Define(u"trim", 2, 2, udfrTZoReportVariable);
    Define(u"LOGO", 0, 1, udfrTPicture);
    Define(u"NOTHING", 0, 0, udfrNil);
    Define(u"RTFTEXT", 0, 0, udfrTMemoryStream);
    report.SetUDFList(&list);
  }
  void Define(const char16_t* name, uint16_t min, uint16_t max, TZoUDFResultType result) {
    TZoUDF* f = list.Functions().Add();
    f->SetName(name);
    f->SetArgMaxCount(max);
    f->SetArgMinCount(min);
    f->SetResultType(result);
  }
  bool Parse(const char16_t* text) { return ParseFunctionUse(report, text, args, id); }

  TZoUDFList list;
  TZoRTF report;
  TStringList args;
  int32_t id = 12345;
};

struct UseCase {
  const char16_t* text;
  int32_t id;
  std::vector<std::string> args;
};

TEST_F(FunctionUse, SplitsNameAndArguments) {
  const UseCase cases[] = {
      // built-ins in any letter case
      {u"ROUND(x,2)", -41, {"x", "2"}},
      {u"round(x)", -41, {"x"}},
      {u" Round (x)", -41, {"x"}},
      {u"NOW()", -42, {}},
      {u"IIF(a,'x,y',(b,c))", -62, {"a", "'x,y'", "(b,c)"}},
      {u"SYS_ADD(1,SYS_MULT(B,A))", -16, {"1", "SYS_MULT(B,A)"}},
      {u"MID(a,,b)", -26, {"a", "", "b"}},
      // user functions, found before built-ins
      {u"TAXOF(Qr2:Amount, 0.2)", 0, {"Qr2:Amount", " 0.2"}},
      {u"Trim(a,b)", 1, {"a", "b"}},
      {u"logo()", 2, {}},
  };
  for (const auto& c : cases) {
    args.Add(u"stale");
    id = 12345;
    ASSERT_TRUE(Parse(c.text)) << Utf8(c.text);
    EXPECT_EQ(id, c.id) << Utf8(c.text);
    EXPECT_EQ(Items(args), c.args) << Utf8(c.text);
  }
}

TEST_F(FunctionUse, TextsThatAreNoKnownFunctionUse) {
  for (const char16_t* text : {u"UNKNOWN(1)", u"ROUND", u"ROUND(", u"ROUND(x", u"ROUND(x)+1", u"(x)", u"()",
                               u" (x)", u"A+ROUND(x)", u"", u")"}) {
    id = 12345;
    EXPECT_FALSE(Parse(text)) << Utf8(text);
    EXPECT_EQ(id, 12345) << Utf8(text);
  }
}

TEST_F(FunctionUse, RefusesBracketsAndCounts) {
  const struct {
    const char16_t* text;
    const char16_t* message;
  } cases[] = {
      {u"IF(a)(b)", u"Brackets balance violation in function IF(a)(b)"},
      {u"while(a)(b)", u"Brackets balance violation in function while(a)(b)"},
      {u"ROUND((x)", u"Brackets balance violation in function ROUND((x)"},
      {u"TRIM()", u"Illegal function use: TRIM() - number of arguments is less than minimum required"},
      {u"trim(a)", u"Illegal function use: trim(a) - number of arguments is less than minimum required"},
      {u"ROUND(1,2,3)", u"Illegal function use: ROUND(1,2,3) - number of arguments is more than maximum allowed"},
      {u"NOW(1)", u"Illegal function use: NOW(1) - number of arguments is more than maximum allowed"},
      {u"NOW( )", nullptr},
      {u"IIF(a,b)", u"Illegal function use: IIF(a,b) - number of arguments is less than minimum required"},
      {u"TAXOF(a,b,c)", u"Illegal function use: TAXOF(a,b,c) - number of arguments is more than maximum allowed"},
      {u"NOTHING(,)", u"Illegal function use: NOTHING(,) - number of arguments is more than maximum allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    if (c.message)
      EXPECT_THROW_MSG(Parse(c.text), EIllegalFunctionUse, c.message);
    else
      EXPECT_NO_THROW(Parse(c.text));
  }
}

TEST_F(FunctionUse, VarTakesUpToTenThousandArguments) {
  String text = u"VAR(a";
  for (int i = 1; i < 10000; ++i) text += u",a";
  EXPECT_TRUE(ParseFunctionUse(report, text + u")", args, id));
  EXPECT_EQ(args.Count(), 10000);
  EXPECT_THROW_MSG(ParseFunctionUse(report, text + u",a)", args, id), EIllegalFunctionUse,
                   u"Illegal function use: " + text + u",a) - number of arguments is more than maximum allowed");
  EXPECT_THROW_MSG(ParseFunctionUse(report, u"VAR()", args, id), EIllegalFunctionUse,
                   u"Illegal function use: VAR() - number of arguments is less than minimum required");
}

TEST_F(FunctionUse, DeepAndLongArgumentsAreSplitWithoutRecursion) {
  const size_t depth = 100000;
  const String nested = u"TAXOF(" + String(depth, u'(') + u"x" + String(depth, u')') + u",y)";
  ASSERT_TRUE(Parse(nested.c_str()));
  EXPECT_EQ(args.Count(), 2);
  EXPECT_EQ(args.Strings(0).size(), 2 * depth + 1);
  const String unbalanced = u"TAXOF(" + String(depth, u'(') + u"x)";
  EXPECT_THROW_MSG(Parse(unbalanced.c_str()), EIllegalFunctionUse, u"Brackets balance violation in function " + unbalanced);
  const String quoted = u"TAXOF('" + String(1000000, u',') + u"')";
  ASSERT_TRUE(Parse(quoted.c_str()));
  EXPECT_EQ(args.Count(), 1);
}

TEST_F(FunctionUse, LookupFindsUserFunctionsFirst) {
  const struct {
    const char16_t* name;
    bool found;
    int32_t id;
  } cases[] = {
      {u"taxof", true, 0}, {u" TRIM ", true, 1}, {u"Logo", true, 2}, {u"ROUND", true, -41}, {u"upper", true, -29},
      {u"", false, 0},     {u"  ", false, 0},    {u"TAX", false, 0}, {u"UNKNOWN", false, 0},
  };
  for (const auto& c : cases) {
    int32_t found = 777;
    EXPECT_EQ(LookupFunction(&list, c.name, found), c.found) << Utf8(c.name);
    EXPECT_EQ(found, c.found ? c.id : 777) << Utf8(c.name);
  }
  int32_t found = 0;
  EXPECT_TRUE(LookupFunction(nullptr, u"trim", found));
  EXPECT_EQ(found, -25);
}

TEST_F(FunctionUse, UnnamedFunctionsAndTheReservedRowAreNotReachable) {
  list.Functions().Add();  // a new function has an empty name
  int32_t found = 777;
  EXPECT_FALSE(LookupFunction(&list, u"", found));
  EXPECT_FALSE(LookupFunction(nullptr, u"", found));
  EXPECT_EQ(found, 777);
  EXPECT_FALSE(Parse(u"(x)"));
  EXPECT_FALSE(Parse(u"()"));
}

TEST_F(FunctionUse, CountsAndResultKindsOfIds) {
  const struct {
    int32_t id;
    int32_t min;
    int32_t max;
    TZoUDFResultType result;
  } cases[] = {
      {0, 1, 2, udfrTZoReportVariable}, {2, 0, 1, udfrTPicture},   {3, 0, 0, udfrNil},
      {-4, 1, 10000, udfrNil},           {-42, 0, 0, udfrTZoReportVariable},
      {-22, 1, 1, udfrTZoReportVariable}, {5, 0, 0, udfrNil},      {-69, 0, 0, udfrNil},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FunctionArgMin(&list, c.id), c.min) << c.id;
    EXPECT_EQ(FunctionArgMax(&list, c.id), c.max) << c.id;
    EXPECT_EQ(FunctionResultType(&list, c.id), c.result) << c.id;
  }
  // Without a list, user ids give 0.
  EXPECT_EQ(FunctionArgMin(nullptr, 0), 0);
  EXPECT_EQ(FunctionArgMax(nullptr, 0), 0);
  EXPECT_EQ(FunctionResultType(nullptr, 0), udfrNil);
  EXPECT_EQ(FunctionArgMax(nullptr, -41), 2);
}

TEST_F(FunctionUse, FormatFunctionsAcceptTheirResultKinds) {
  auto format = [](const char16_t* name) {
    TZoFieldFormat f;
    f.fmtnumber = FindFormatFunction(name);
    return f;
  };
  const struct {
    int32_t id;
    const char16_t* format;
    bool fits;
  } cases[] = {
      // no format function: anything fits
      {2, u"NOFORMAT", true},  {3, u"NOFORMAT", true},  {-35, u"NOFORMAT", true},
      // values
      {0, u"FNUM", true},      {-41, u"FDTM", true},    {0, u"FRTF", true},       {-35, u"FNUM", false},
      // pictures go to FIMG only
      {2, u"FIMG", true},      {2, u"FBOOL", false},    {2, u"FNUM", false},      {0, u"FIMG", true},
      // memory streams and no result fit no format function
      {4, u"FRTF", false},     {3, u"FIMG", false},     {4, u"FIMG", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FunctionFitsFormat(&list, c.id, format(c.format)), c.fits) << c.id << " " << Utf8(c.format);

  TZoFieldFormat outOfTable;
  outOfTable.fmtnumber = 12;
  EXPECT_FALSE(FunctionFitsFormat(&list, 0, outOfTable));
  TZoFieldFormat none;
  none.fmtnumber = -1;
  EXPECT_TRUE(FunctionFitsFormat(&list, 2, none));
  // Without a list a user id never fits, even without a format function.
  EXPECT_FALSE(FunctionFitsFormat(nullptr, 0, format(u"NOFORMAT")));
  EXPECT_TRUE(FunctionFitsFormat(nullptr, -41, format(u"FNUM")));
}

}  // namespace
