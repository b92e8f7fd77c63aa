// The expression machine: the records a function use compiles into, the operators with their type
// rules and messages, IIF's conditional evaluation, assignments, the order in which operands are
// read, and the temporaries of a tag.
#include <gtest/gtest.h>

#include "commands/pass_harness.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "platform/string_list.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;
using zortf_test::Utf8;

namespace {

// Fixture shared by the tests below. It pins the locale and holds a one-record dataset named Qr,
// then offers two views of a tag: Body renders it and returns the output, while Records stops
// after compilation and returns the compiled lines. A test of values or errors goes through Body;
// a test of operand order or IIF numbering goes through Records.
class Machine : public ::testing::Test {
 protected:
  // The format settings and the thread locale are shared state that rendering reads, so both are
  // fixed before each test. Expected texts such as "2/1/2013 2:30:00 PM" hold only under these
  // settings.
  void SetUp() override {
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
    orders_ = std::make_unique<TMemDataSet>(
        u"Qr", std::vector<TColumnDef>{{u"Name", TFieldType::ftString},
                                       {u"Price", TFieldType::ftFloat},
                                       {u"Qty", TFieldType::ftInteger},
                                       {u"Paid", TFieldType::ftBoolean},
                                       {u"Shipped", TFieldType::ftDateTime}});
    // The values are chosen for the results that quote them: 18.5 times 3 gives 55.5, and the
    // afternoon time on the last day of January makes half a day more cross into February.
    orders_->AppendRecord({String(u"Chai"), 18.5, int64_t{3}, true,
                           TDateTimeValue{EncodeDate(2013, 1, 31) + EncodeTime(14, 30, 0, 0)}});
    orders_->First();
  }
  // Puts back both settings, because a test may have switched them, as the de_DE test does, and
  // the next test in the process would otherwise inherit them.
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }
  // The document {\rtf1 <body>} rendered; what stands between "{\rtf1 " and the final "}".
  std::string Body(TZoRTF& r, const std::string& body) {
    // The dataset goes in as a raw pointer and stays owned by orders_, so it has to outlive the
    // rendering.
    std::string out = Render(r, "{\\rtf1 " + body + "}", {orders_.get()});
    // The prefix "{\rtf1 " is 7 characters and the closing brace is one more, so the body is the
    // whole length less 8, starting at index 7.
    return out.substr(7, out.size() - 8);
  }
  // Renders with a fresh report, so no variable or option carries over. Tests that need variables,
  // or want to look at the report afterwards, pass their own to the other overload.
  std::string Body(const std::string& body) {
    TZoRTF r;
    return Body(r, body);
  }
  // The records the tags of body compile into.
  std::vector<std::string> Records(const std::string& body) {
    // The harness is begun and compiled but not replayed, so no operand is looked up. That is why
    // the record tests can use names such as A or C that no variable or dataset defines.
    PassHarness h;
    h.Begin("{\\rtf1 " + body + "}", {orders_.get()});
    h.Compile();
    return h.Records();
  }
  std::unique_ptr<TMemDataSet> orders_;
};

using Lines = std::vector<std::string>;

// ---- Compiled records ----------------------------------------------------------------------------

TEST_F(Machine, AnOperatorListsItsRightOperandFirst) {
  // An apply line gives the function, its argument count, the number of the IIF it belongs to, its
  // position in that IIF and its caller. Zeros mean no IIF and no caller, so "apply SYS_SUB 2 0 0
  // 0" is an outermost call of two operands.
  EXPECT_EQ(Records(R"(\\A-B\\)"), (Lines{"text", "head A-B SYS_SUB", "operand(0) B", "operand(0) A",
                                          "apply SYS_SUB 2 0 0 0", "end", "text"}));
}

TEST_F(Machine, NestedCallsComeBeforeTheCallThatTakesThem) {
  // The product is applied first and names ROUND as its caller; then 'x' is added and ROUND takes
  // both. Within the product the right operand 2 still comes before the field. The number in
  // brackets is the operand's kind: 2 for a number, 3 for a string, -2 for a dataset field.
  EXPECT_EQ(Records(R"(\\ROUND(Qr:Price*2,'x')\\)"),
            (Lines{"text", "head ROUND(Qr:Price*2,'x') ROUND", "operand(2) 2", "operand(-2) QR:Price",
                   "apply SYS_MULT 2 0 0 ROUND", "operand(3) x", "apply ROUND 2 0 0 0", "end", "text"}));
}

// IIF(C,A,B): C, the test marker, A, the true marker, B, the false marker, IIF. The markers carry
// the IIF's own number and their argument position; the IIF's application carries its caller's.
TEST_F(Machine, IifWritesAMarkerAfterEachArgument) {
  EXPECT_EQ(Records(R"(\\IIF(C,A,B)\\)"),
            (Lines{"text", "head IIF(C,A,B) IIF", "operand(0) C", "apply SYS_IIF_TEST 1 1 0 IIF", "operand(0) A",
                   "apply SYS_IIF_TRUE 1 1 1 IIF", "operand(0) B", "apply SYS_IIF_FALSE 1 1 2 IIF",
                   "apply IIF 3 0 0 0", "end", "text"}));
}

TEST_F(Machine, IifNumbersFollowTheTemplateOrderAcrossTags) {
  // Numbers are given out as each IIF is met: the outer one gets 1, the nested one 2, and the one
  // in the next tag 3, so counting does not restart with a tag. The nested IIF's own application
  // reads "3 1 1 IIF": three arguments, belonging to IIF 1 as its argument 1. The outer true
  // marker follows it directly, since that argument is complete there.
  EXPECT_EQ(Records(R"(\\IIF(C,IIF(D,1,2),3)\\\\IIF(E,4,5)\\)"),
            (Lines{"text",
                   "head IIF(C,IIF(D,1,2),3) IIF",
                   "operand(0) C",
                   "apply SYS_IIF_TEST 1 1 0 IIF",
                   "operand(0) D",
                   "apply SYS_IIF_TEST 1 2 0 IIF",
                   "operand(2) 1",
                   "apply SYS_IIF_TRUE 1 2 1 IIF",
                   "operand(2) 2",
                   "apply SYS_IIF_FALSE 1 2 2 IIF",
                   "apply IIF 3 1 1 IIF",
                   "apply SYS_IIF_TRUE 1 1 1 IIF",
                   "operand(2) 3",
                   "apply SYS_IIF_FALSE 1 1 2 IIF",
                   "apply IIF 3 0 0 0",
                   "end",
                   "head IIF(E,4,5) IIF",
                   "operand(0) E",
                   "apply SYS_IIF_TEST 1 3 0 IIF",
                   "operand(2) 4",
                   "apply SYS_IIF_TRUE 1 3 1 IIF",
                   "operand(2) 5",
                   "apply SYS_IIF_FALSE 1 3 2 IIF",
                   "apply IIF 3 0 0 0",
                   "end",
                   "text"}));
}

TEST_F(Machine, OperandsKeepTheirLiteralTextAndFieldReference) {
  // The comma inside quotes does not split the argument, and the quotes are gone from the stored
  // text. The escaped braces of the date come out as plain ones, q.Qty is stored with a colon, and
  // the bare T is a name (kind 0) while TRUE is a boolean (kind 4).
  EXPECT_EQ(Records(R"(\\MID('a,b',\{2013-01-31\},TRUE)\\\\SUM(q.Qty,T)\\)"),
            (Lines{"text", "head MID('a,b',{2013-01-31},TRUE) MID", "operand(3) a,b", "operand(5) {2013-01-31}",
                   "operand(4) TRUE", "apply MID 3 0 0 0", "end", "head SUM(q.Qty,T) SUM", "operand(-2) q:Qty",
                   "operand(0) T", "apply SUM 2 0 0 0", "end", "text"}));
}

// Calls nest as deep as the brackets of a tag do.
TEST_F(Machine, DeeplyNestedCallsCompile) {
  std::string expression;
  // An odd number of negations leaves -1. Losing or doubling a single level would give 1, so the
  // result checks the depth as well as the survival of the nesting.
  for (int i = 0; i < 999; ++i) expression += "-(";
  expression += "1" + std::string(999, ')');
  EXPECT_EQ(Body("\\\\" + expression + "\\\\"), "\\lang0 -1");
}

TEST_F(Machine, ArgumentsThatCannotBeCompiled) {
  // Most messages quote the argument that was refused rather than the whole tag, so TRIM(NOPE(1))
  // reports NOPE(1). The two FFIX cases nest in opposite ways: a format function may not stand
  // inside another expression, and it does not accept SUM as the expression it formats.
  const struct {
    const char* tag;
    const char* message;
  } cases[] = {
      {"TRIM(FFIX(Qr:Price,2))",
       "Illegal function use: expression FFIX(Qr:Price,2) has format function FFIX, which is not allowed within "
       "another expression"},
      {"TRIM(NOPE(1))", "Function not found: NOPE(1)"},
      {"1+NOPE(1)", "Function not found: NOPE(1)"},
      {"MID(a,,1)", "Cannot use empty string as argument for another expression"},
      {"TRIM(=5)", "Cannot use =5 as argument for another expression"},
      {"TRIM(IF(a))", "Cannot use IF(a) as argument for another expression"},
      // The IIF markers belong to the compiler.
      {"TRIM(SYS_IIF_TEST(TRUE))", "Function not found: SYS_IIF_TEST(TRUE)"},
      {"FFIX(SUM(Qr:Price,T),2)", "Format function FFIX doesn't conform to it's expression: SUM(Qr:Price,T)"},
  };
  for (const auto& c : cases) {
    // Adds the tag to any failure message inside this pass of the loop, which is the way to tell
    // the table's rows apart.
    SCOPED_TRACE(c.tag);
    EXPECT_THROW_MSG(Body(std::string("\\\\") + c.tag + "\\\\"), EIllegalFunctionUse, c.message);
  }
}

// ---- Values --------------------------------------------------------------------------------------

TEST_F(Machine, OperatorsComputeTheirValues) {
  // One report serves the whole table, so its variables are set once and no row may change them. A
  // is zero for the IIF row that divides by it: if both branches were evaluated, 1/A would raise a
  // division error instead of giving 0.
  TZoRTF r;
  r.CreateVar(u"A", 0.0);
  r.CreateVarDate(u"D", EncodeDate(2013, 1, 31) + EncodeTime(14, 30, 0, 0), false);
  r.CreateVarDate(u"E", EncodeDate(2013, 1, 30), true);
  // The row 1/3*3 shows the stored text at work: the quotient is kept as 0.333333333333333, and
  // three times that is 0.999999999999999, not 1. The row Qr:Shipped+0.5 adds twelve hours to
  // 14:30 on January 31 and lands on 2:30 AM of February 1.
  const struct {
    const char* tag;
    const char* out;
  } cases[] = {
      // arithmetic, with % truncating toward zero
      {"7 % 3", "1"},
      {"-7 % 3", "-1"},
      {"7.5 % 2", "1.5"},
      {"2*3-4/2", "4"},
      {"-(2+3)", "-5"},
      {"+Qr:Qty", "3"},
      {"Qr:Price*Qr:Qty", "55.5"},
      // every value passes through its stored text of 15 significant digits
      {"0.1+0.2", "0.3"},
      {"1/3*3", "0.999999999999999"},
      // strings
      {"'a'+'b'", "ab"},
      {"Qr:Name+'!'", "Chai!"},
      // date-times: day numbers, the time of day kept
      {"D+1", "2/1/2013 2:30:00 PM"},
      {"1+D", "2/1/2013 2:30:00 PM"},
      {"D-1", "1/30/2013 2:30:00 PM"},
      {"Qr:Shipped+0.5", "2/1/2013 2:30:00 AM"},
      {"D>E", "True"},
      // comparisons: code units for strings, false below true
      {"\"B\"<\"a\"", "True"},
      {"'a'='a'", "True"},
      {"'a'<>'A'", "True"},
      {"TRUE>FALSE", "True"},
      {"2<=2", "True"},
      {"3>=4", "False"},
      {"3=>3", "True"},
      {"1!=1", "False"},
      // logic: both operands always evaluated
      {"1=1&&2=3", "False"},
      {"1=1||2=3", "True"},
      {"!Qr:Paid", "False"},
      // IIF evaluates only the chosen value
      {"IIF(A=0,0,1/A)", "0"},
      {"IIF(TRUE,'a',1)", "a"},
      {"IIF(FALSE,'a',1)", "1"},
      {"IIF(Qr:Paid,Qr:Qty,0)+1", "4"},
      {"IIF(TRUE,IIF(FALSE,1,2),3)", "2"},
      // a value that is nothing: the empty text
      {"IIF(TRUE,VAR(Z),1)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The prefix \lang0 stands before each value, including the empty one, so the last row expects
    // the prefix with nothing after it.
    EXPECT_EQ(Body(r, std::string("\\\\") + c.tag + "\\\\"), std::string("\\lang0 ") + c.out);
  }
}

TEST_F(Machine, ValuesPrintUnderTheTagsFormatAndKeepItsCodes) {
  TZoRTF r;
  r.SetTrueValue(u"Ja");
  // The value is written ahead of the tag's formatting codes, and the group that held the
  // expression stays behind emptied: 2 and then {\b }.
  EXPECT_EQ(Body(r, R"(\\{\b 1+1}\\.)"), R"(\lang0 2{\b }.)");
  EXPECT_EQ(Body(r, R"(\\FFIX(1/4,3)\\)"), R"(\lang0 0.250)");
  EXPECT_EQ(Body(r, R"(\\1<2\\)"), R"(\lang0 Ja)");
}

TEST_F(Machine, NumbersPrintWithTheLocalesSeparator) {
  // Overrides the fixture's en_US settings. The literal 1.25 is still read with a point; the comma
  // appears when the result 2.5 is printed.
  FormatSettings() = FormatSettingsForLocale("de_DE");
  SetThreadLocale("de_DE");
  EXPECT_EQ(Body(R"(\\1.25*2\\)"), R"(\lang0 2,5)");
}

TEST_F(Machine, AnAssignmentSetsTheVariableToTheValueAndItsType) {
  TZoRTF r;
  // X starts as a string so that the assignment has to replace the type as well as the value.
  r.CreateVar(u"X", String(u"old"));
  // The assigning tag writes nothing, not even the \lang0 prefix, which is why the bar comes
  // first. The second tag already sees the new value, because tags run in document order.
  EXPECT_EQ(Body(r, R"(\\X:=5\\|\\X\\)"), R"(|\lang0 5)");
  EXPECT_EQ(r.VarByName(u"X").DataType(), zodtNumber);
  EXPECT_EQ(Body(r, R"(\\X:=Qr:Shipped\\)"), "");
  EXPECT_EQ(r.VarByName(u"X").DataType(), zodtDateTime);
  EXPECT_EQ(Utf8(r.VarByName(u"X").AsString()), "1/31/2013 2:30:00 PM");
  // The right side is evaluated with the old X before the variable is overwritten: January 31 plus
  // one day becomes February 1, with the time of day kept.
  EXPECT_EQ(Body(r, R"(\\X:=X+1\\)"), "");
  EXPECT_EQ(Utf8(r.VarByName(u"X").AsString()), "2/1/2013 2:30:00 PM");
}

TEST_F(Machine, OperatorErrors) {
  TZoRTF r;
  // Adding the raw entry to the list avoids CreateVar, which would give the variable a type.
  r.VarList().Add(u"U=untyped");  // an entry without a type: zodtUnknown
  r.CreateVar(u"X", 1.0);
  // Two kinds of unknown are told apart by IIF: U is a variable without a type and fails as a
  // condition that is not boolean, while VAR(X) yields no value at all and is reported as an
  // unknown type. An assignment gives the same message for both.
  const struct {
    const char* tag;
    const char* message;
  } cases[] = {
      {"1/0", "Division by zero. Operation \"/\", expression 1/0"},
      {"1%0", "Division by zero. Operation \"%\", expression 1%0"},
      // the divisor is tested before the dividend is read
      {"'a'/0", "Operator/operand type mismatch. Operation \"/\", expression 'a'/0"},
      {"'a'+1", "Operator/operand type mismatch. Operation \"+\", expression 'a'+1"},
      {"'a'-'b'", "Operator/operand type mismatch. Operation \"-\", expression 'a'-'b'"},
      {"'a'*2", "Operator/operand type mismatch. Operation \"*\", expression 'a'*2"},
      {"TRUE||1", "Operator/operand type mismatch. Operation \"||\", expression TRUE||1"},
      // comparisons test the pair first: an unknown type beside a known one is a mismatch
      {"'a'<1", "Operator/operand type mismatch. Operation \"<\", expression 'a'<1"},
      {"U<1", "Operator/operand type mismatch. Operation \"<\", expression U<1"},
      {"U=U", "Operand type unknown. Operation \"=\", expression U=U"},
      {"U<>U", "Operand type unknown. Operation \"not equal\", expression U<>U"},
      {"U=>U", "Operand type unknown. Operation \">=\", expression U=>U"},
      // the others test for unknown types first
      {"TRUE&&U", "Operand type unknown. Operation \"&&\", expression TRUE&&U"},
      {"U+'a'", "Operand type unknown. Operation \"+\", expression U+'a'"},
      {"-'a'", "Operator/operand type mismatch. Operation unary \"-\", expression -'a'"},
      {"+U", "Operand type unknown. Operation unary \"+\", expression +U"},
      {"!1", "Operator/operand type mismatch. Operation not \"!\", expression !1"},
      {"IIF('yes',1,2)", "First operand of boolean type expected in function \"IIF\", expression IIF('yes',1,2)"},
      {"IIF(U,1,2)", "First operand of boolean type expected in function \"IIF\", expression IIF(U,1,2)"},
      {"IIF(VAR(X),1,2)", "First operand type unknown. Function \"IIF\", expression IIF(VAR(X),1,2)"},
      {"X:=U", "Right argument type unknown. Operation \":=\", expression X:=U"},
      {"X:=VAR(X)", "Right argument type unknown. Operation \":=\", expression X:=VAR(X)"},
  };
  // The same report is used after each failure, so an error in one tag must leave it able to run
  // the next document.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_THROW_MSG(Body(r, std::string("\\\\") + c.tag + "\\\\"), Exception, c.message);
  }
  // A missing variable read by an operator raises EIOError from the variable lookup. The same
  // mistake in an argument of an application function is reported as EIllegalFunctionUse, as
  // ANamedArgumentMustExist shows.
  EXPECT_THROW_MSG(Body(r, R"(\\Nobody+1\\)"), EIOError, "Get variable: report variable not found: Nobody");
}

TEST_F(Machine, AssignmentErrors) {
  TZoRTF r;
  // A literal and a dataset field are both refused on the left, but with different wording: 5 is
  // no identifier, while Qr:Name is one that does not name a variable.
  EXPECT_THROW_MSG(Body(r, R"(\\5:=X\\)"), EIllegalFunctionUse,
                   "Illegal expression: 5:=X - variable identifier expected as a left argument of operation \":=\"");
  EXPECT_THROW_MSG(Body(r, R"(\\Qr:Name:=1\\)"), EIllegalFunctionUse,
                   "Illegal expression: Qr:Name:=1 - variable expected as a left argument of operation \":=\"");
  // Assignment does not create variables. X has to exist beforehand, which is why the earlier
  // tests call CreateVar.
  EXPECT_THROW_MSG(Body(r, R"(\\X:=5\\)"), EIOError, "Set variable: report variable not found: X");
}

TEST_F(Machine, OtherRunTimeErrors) {
  EXPECT_THROW_MSG(Body(R"(\\Qr:Nope+1\\)"), EIllegalFunctionUse,
                   "Illegal function use: Qr:Nope+1 - dataset field Nope not found");
  // An unknown dataset gives the same message as an unknown field, and it names the field, not Zz.
  EXPECT_THROW_MSG(Body(R"(\\Zz:Name+1\\)"), EIllegalFunctionUse,
                   "Illegal function use: Zz:Name+1 - dataset field Name not found");
  // The literal has the form of a date, so it is accepted as an operand; February 30 is refused
  // when it is converted to a value.
  EXPECT_THROW_MSG(Body(R"(\\1+\{2013-02-30\}\\)"), EConvertError, "Invalid argument to date encode");
}

TEST_F(Machine, NamesThatAreNoFunctionStayText) {
  TZoRTF r;
  // Standing alone in a tag, an unknown name leaves the tag untouched, delimiters and codes
  // included. Inside another expression the same NOPE(1) is an error, as
  // ArgumentsThatCannotBeCompiled checks. A compiler marker typed by hand counts as unknown too.
  EXPECT_EQ(Body(r, R"(\\NOPE(1)\\ \\{\b SYS_IIF_TEST(TRUE)}\\)"), R"(\\NOPE(1)\\ \\{\b SYS_IIF_TEST(TRUE)}\\)");
  // With this option the unresolved tags disappear. What is left is the space between them and the
  // second tag's codes.
  r.SetOptions(r.Options().With(zoClearMissedFields));
  EXPECT_EQ(Body(r, R"(\\NOPE(1)\\ \\{\b SYS_IIF_TEST(TRUE)}\\)"), R"( {\b })");
}

// ---- Application functions ----------------------------------------------------------------------

class UserFunctions : public Machine {
 protected:
  // Sets the same minimum and maximum, so the function takes exactly args arguments. The returned
  // reference lets a test reach the function later, even from inside its own handler.
  TZoUDF& Add(const char16_t* name, uint16_t args, TZoUDFResultType type, TZoUDFOnCalculate handler = {}) {
    TZoUDF* f = list_.Functions().Add();
    f->SetName(name);
    f->SetArgMaxCount(args);
    f->SetArgMinCount(args);
    f->SetResultType(type);
    f->SetOnCalculate(std::move(handler));
    return *f;
  }
  std::string Run(const std::string& body) {
    report_.SetUDFList(&list_);
    return Body(report_, body);
  }
  TZoUDFList list_;
  TZoRTF report_;
};

TEST_F(UserFunctions, TheHandlerGetsTheReportTheArgumentsAndAResultVariable) {
  report_.CreateVar(u"X", 2.0);
  // Arguments arrive in the order they are written, although operands are evaluated from the
  // right. Fields and named variables come as the objects themselves, literals as local variables.
  // A failed ASSERT leaves only the handler, so the result stays unset and the final comparison
  // fails too.
  Add(u"F", 4, udfrTZoReportVariable, [&](TObject* sender, const TZoUDFArgs& args, int32_t count, TObject* result) {
    EXPECT_EQ(sender, &report_);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(args.size(), 4u);
    auto* field = dynamic_cast<TField*>(args[0]);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Utf8(field->AsString()), "Chai");
    auto* named = dynamic_cast<TZoReportVariable*>(args[1]);
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(named->Local());
    EXPECT_EQ(Utf8(named->Name()), "X");
    auto* text = dynamic_cast<TZoReportVariable*>(args[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->Local());
    EXPECT_EQ(text->DataType(), zodtString);
    EXPECT_EQ(Utf8(text->AsString()), "abc");
    auto* number = dynamic_cast<TZoReportVariable*>(args[3]);
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->Local());
    EXPECT_EQ(number->DataType(), zodtNumber);
    auto* out = dynamic_cast<TZoReportVariable*>(result);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Local());
    // The result variable has no type until the handler calls a setter; SetAsFloat then stores 2
    // times 12, the 24 expected below.
    EXPECT_EQ(out->DataType(), zodtUnknown);
    out->SetAsFloat(named->AsFloat() * number->AsFloat());
  });
  EXPECT_EQ(Run(R"(\\F(Qr:Name, X, 'abc', 12)\\)"), R"(\lang0 24)");
}

TEST_F(UserFunctions, WithoutAHandlerTheValueIsEmpty) {
  Add(u"F", 0, udfrTZoReportVariable);
  // An empty value is still a value, so the \lang0 prefix is written. Compare the next test, where
  // a function of no value leaves no prefix.
  EXPECT_EQ(Run(R"(<\\F()\\>)"), R"(<\lang0 >)");
}

TEST_F(UserFunctions, AFunctionOfNoValueLeavesOnlyTheCodes) {
  int calls = 0;
  // For this result type the handler receives a null result and must not use it. The tag spells
  // the name ACT, so functions are found regardless of case.
  Add(u"Act", 1, udfrNil, [&](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    EXPECT_EQ(result, nullptr);
    ++calls;
  });
  EXPECT_EQ(Run(R"(<\\{\b ACT(1)}\\>)"), R"(<{\b }>)");
  EXPECT_EQ(calls, 1);
}

TEST_F(UserFunctions, AStreamResultIsCopiedIntoTheDocument) {
  Add(u"Rtf", 0, udfrTMemoryStream, [](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    auto* s = dynamic_cast<TMemoryStream*>(result);
    ASSERT_NE(s, nullptr);
    s->WriteBytes("{\\b bold}\\par");
  });
  // The stream's bytes are inserted as RTF, unescaped and without the \lang0 prefix, ahead of the
  // tag's own emptied group.
  EXPECT_EQ(Run(R"(<\\{\i RTF()}\\>)"), R"(<{\b bold}\par{\i }>)");
}

TEST_F(UserFunctions, APictureResultIsAnEmptyPicture) {
  bool called = false;
  Add(u"Logo", 0, udfrTPicture, [&](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    EXPECT_NE(dynamic_cast<TPicture*>(result), nullptr);
    called = true;
  });
  // Writing an empty picture may throw, and that is tolerated. The test asks only that the handler
  // was called with a TPicture.
  try {
    Run(R"(\\LOGO()\\)");
  } catch (const Exception&) {
    // Whether the picture can be written is the picture writer's business.
  }
  EXPECT_TRUE(called);
}

TEST_F(UserFunctions, UnsupportedResultTypesAreRefusedWhenCalled) {
  // The cast makes a result type outside the supported ones. The refusal has to come before the
  // handler, which would fail the test if it ran. The message shows the registered name Odd, not
  // the ODD of the tag.
  Add(u"Odd", 0, static_cast<TZoUDFResultType>(7), [](TObject*, const TZoUDFArgs&, int32_t, TObject*) {
    ADD_FAILURE() << "not called";
  });
  EXPECT_THROW_MSG(Run(R"(\\ODD()\\)"), EIllegalFunctionUse, "Result type defined in functionOdd is not supported");
}

// The value is written by the class of the object the function filled, never taken for another.
TEST_F(UserFunctions, AHandlerThatChangesItsResultTypeWritesOnlyTheCodes) {
  // The handler needs the function that Add is still creating, so it captures this pointer by
  // reference; the pointer is set by the time Run calls the handler.
  TZoUDF* self = nullptr;
  self = &Add(u"Shifty", 0, udfrTZoReportVariable, [&](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    dynamic_cast<TZoReportVariable*>(result)->SetAsString(u"text");
    // The result object was created as a variable, but the function now claims a stream. The two
    // disagree, so neither is written and just the codes remain.
    self->SetResultType(udfrTMemoryStream);
  });
  EXPECT_EQ(Run(R"(<\\{\b SHIFTY()}\\>)"), R"(<{\b }>)");
}

TEST_F(UserFunctions, ANamedArgumentMustExist) {
  Add(u"F", 1, udfrTZoReportVariable);
  EXPECT_THROW_MSG(Run(R"(\\F(Nobody)\\)"), EIllegalFunctionUse,
                   "Illegal function use: F(Nobody) - report variable Nobody not found");
}

TEST_F(UserFunctions, ResultsOfOtherKindsAreUnknownToBuiltins) {
  Add(u"Rtf", 0, udfrTMemoryStream);
  Add(u"Act", 0, udfrNil);
  EXPECT_THROW_MSG(Run(R"(\\RTF()+1\\)"), Exception, "Operand type unknown. Operation \"+\", expression RTF()+1");
  EXPECT_THROW_MSG(Run(R"(\\ACT()+1\\)"), Exception, "Operand type unknown. Operation \"+\", expression ACT()+1");
  // The message follows the branch that was chosen: a true condition reports the second operand, a
  // false one the third. The untyped operand is therefore reported when its value is taken.
  EXPECT_THROW_MSG(Run(R"(\\IIF(TRUE,RTF(),1)\\)"), Exception,
                   "Second operand type unknown. Function \"IIF\", expression IIF(TRUE,RTF(),1)");
  EXPECT_THROW_MSG(Run(R"(\\IIF(FALSE,1,RTF())\\)"), Exception,
                   "Third operand type unknown. Function \"IIF\", expression IIF(FALSE,1,RTF())");
}

TEST_F(UserFunctions, AHandlersExceptionEndsTheRun) {
  Add(u"Boom", 0, udfrTZoReportVariable,
      [](TObject*, const TZoUDFArgs&, int32_t, TObject*) { throw EConvertError(u"no good"); });
  // The handler's exception reaches the caller with its class and message intact, and the report
  // also records the failure for callers that ask it afterwards.
  EXPECT_THROW_MSG(Run(R"(\\1+BOOM()\\)"), EConvertError, "no good");
  EXPECT_FALSE(report_.ExecuteSuccessful());
  EXPECT_EQ(Utf8(report_.LastErrMsg()), "no good");
}

TEST_F(UserFunctions, AnApplicationsFunctionReplacesTheBuiltinOfItsName) {
  // The constant result shows which function ran: "mine" can come only from this handler.
  Add(u"Trim", 1, udfrTZoReportVariable, [](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    dynamic_cast<TZoReportVariable*>(result)->SetAsString(u"mine");
  });
  EXPECT_EQ(Run(R"(\\TRIM(' a ')\\)"), R"(\lang0 mine)");
}

// The right operand is evaluated first, and variables are read only when a function takes them:
// a function that changes X shows its new value to every later application.
TEST_F(UserFunctions, OperandsAreReadWhenAppliedRightOperandFirst) {
  report_.CreateVar(u"X", 1.0);
  std::vector<int64_t> order;
  Add(u"F", 1, udfrTZoReportVariable, [&](TObject*, const TZoUDFArgs& args, int32_t, TObject* result) {
    auto* v = dynamic_cast<TZoReportVariable*>(args[0]);
    order.push_back(v->AsInteger());
    report_.VarByName(u"X").SetAsInteger(10);
    dynamic_cast<TZoReportVariable*>(result)->SetAsInteger(0);
  });
  // Both calls return 0, so the difference says nothing about order; the recorded arguments do,
  // with 2 before 1.
  EXPECT_EQ(Run(R"(\\F(1)-F(2)\\)"), R"(\lang0 0)");
  EXPECT_EQ(order, (std::vector<int64_t>{2, 1}));
  // The previous run left X at 10, so it is reset. Otherwise the next result would be 10 even if X
  // were read too early.
  report_.VarByName(u"X").SetAsInteger(1);
  EXPECT_EQ(Run(R"(\\X+F(3)\\)"), R"(\lang0 10)");
  report_.VarByName(u"X").SetAsInteger(1);
  // Here X is the right operand and is listed before F runs, yet the sum is 10 + 0. The operand is
  // kept as a reference and read when the addition is applied; a copy taken earlier would give 1.
  EXPECT_EQ(Run(R"(\\F(4)+X\\)"), R"(\lang0 10)");
}

// ---- Temporaries ---------------------------------------------------------------------------------

TEST_F(UserFunctions, EveryTagGivesBackItsTemporariesAlsoWhenItFails) {
  Add(u"Rtf", 0, udfrTMemoryStream, [](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    dynamic_cast<TMemoryStream*>(result)->WriteBytes("x");
  });
  Add(u"Boom", 0, udfrTZoReportVariable,
      [](TObject*, const TZoUDFArgs&, int32_t, TObject*) { throw EConvertError(u"no good"); });
  // Driving the pass by hand keeps its evaluation state reachable after the failure, which a plain
  // rendering would not show.
  PassHarness h;
  h.SetUDFList(&list_);
  // Three tags cover a stream result, a string result passed through IIF, and a handler that
  // throws in the middle of an expression.
  h.Begin(R"({\rtf1 \\RTF()\\\\IIF(TRUE,'a'+'b',1)\\\\1+BOOM()\\})", {orders_.get()});
  h.Compile();
  EXPECT_THROW_MSG(h.Replay(), EConvertError, "no good");
  // A nonzero count would mean that a tag, finished or failed, kept a temporary it had borrowed.
  // The operand stack must be empty as well, so nothing still refers to a returned one.
  EXPECT_EQ(h.Pass().ctx.evaluation.temporaries.LentCount(), 0u);
  EXPECT_TRUE(h.Pass().ctx.evaluation.stack.empty());
}

}  // namespace
