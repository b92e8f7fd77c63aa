// Infix expressions to function form, the parser's messages, its item list and stack, and
// pathological input.
#include <gtest/gtest.h>

#include <random>

#include "expr/expression_parser.h"
#include "expr/operand_list.h"
#include "core/zo_types.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// Builds the expected texts of the deeply nested cases, where each level adds the same piece. Zero
// times gives an empty string.
String Repeat(std::u16string_view piece, size_t times) {
  String out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Takes the expression by value because ParseExpression trims its argument in place; the caller's
// text stays as it was. Exceptions pass through to the test.
String Parse(TZoBaseReport& report, String expr, bool dotAsColon = true) {
  String out;
  ParseExpression(report, expr, dotAsColon, out);
  return out;
}

// An expression and the complete function form expected for it. Operands appear in reverse, so A-B
// is written SYS_SUB(B,A).
struct ConversionCase {
  const char16_t* expr;
  const char16_t* function;
};

TEST(ExpressionParser, ConvertsToFunctionForm) {
  // Operators of equal priority group from the left: A-B-C becomes SYS_SUB(C,SYS_SUB(B,A)). That
  // includes && and ||, which share one priority here, unlike in C++: A||B&&C is (A||B)&&C. A
  // minus directly before a number at the start stays part of the literal, as in -5*2, but after
  // an operator it becomes SYS_UMINUS, as in A<=-1.
  const ConversionCase cases[] = {
      // operands of every binary operator from right to left
      {u"Qr:Price*Qr2:Quantity+1", u"SYS_ADD(1,SYS_MULT(Qr2:Quantity,Qr:Price))"},
      {u"A+B*C", u"SYS_ADD(SYS_MULT(C,B),A)"},
      {u"(A+B)*C", u"SYS_MULT(C,SYS_ADD(B,A))"},
      {u"A-B-C", u"SYS_SUB(C,SYS_SUB(B,A))"},
      {u"A/B*C%D", u"SYS_PERCENT(D,SYS_MULT(C,SYS_DIV(B,A)))"},
      {u"X-(A*B+C)*D", u"SYS_SUB(SYS_MULT(D,SYS_ADD(C,SYS_MULT(B,A))),X)"},
      {u"((A*B+C))", u"SYS_ADD(C,SYS_MULT(B,A))"},
      {u" \tA+B  ", u"SYS_ADD(B,A)"},
      // signs
      {u"-A*B", u"SYS_MULT(B,SYS_UMINUS(A))"},
      {u"A*-B", u"SYS_MULT(SYS_UMINUS(B),A)"},
      {u"A<=-1", u"SYS_LTEQ(SYS_UMINUS(1),A)"},
      {u"X:=-1", u"SYS_LET(SYS_UMINUS(1),X)"},
      {u"-5*2", u"SYS_MULT(2,-5)"},
      {u"+A-+B", u"SYS_SUB(SYS_UPLUS(B),SYS_UPLUS(A))"},
      {u"1-5", u"SYS_SUB(5,1)"},
      {u"-(A)-+B", u"SYS_SUB(SYS_UPLUS(B),SYS_UMINUS(A))"},
      {u"-(A)", u"SYS_UMINUS(A)"},
      {u"(-A)", u"SYS_UMINUS(A)"},
      // comparisons, their spellings, and the logical operators
      {u"A=>B", u"SYS_GTEQ(B,A)"},
      {u"A>=B", u"SYS_GTEQ(B,A)"},
      {u"A<>B", u"SYS_NOTEQ(B,A)"},
      {u"A!=B", u"SYS_NOTEQ(B,A)"},
      {u"A<B", u"SYS_LT(B,A)"},
      {u"A>B", u"SYS_GT(B,A)"},
      {u"A=B", u"SYS_EQ(B,A)"},
      {u"!A&&!B", u"SYS_AND(SYS_NOT(B),SYS_NOT(A))"},
      {u"!A&&B", u"SYS_AND(B,SYS_NOT(A))"},
      {u"A||B&&C", u"SYS_AND(C,SYS_OR(B,A))"},
      {u"A=1||B<>2", u"SYS_OR(SYS_NOTEQ(2,B),SYS_EQ(1,A))"},
      {u"A+1>B*2", u"SYS_GT(SYS_MULT(2,B),SYS_ADD(1,A))"},
      {u"!(A<B)", u"SYS_NOT(SYS_LT(B,A))"},
      {u"!!A", u"SYS_NOT(SYS_NOT(A))"},
      {u"!!A&&B", u"SYS_AND(B,SYS_NOT(SYS_NOT(A)))"},
      // assignment binds loosest
      {u"X:=Y+1", u"SYS_LET(SYS_ADD(1,Y),X)"},
      {u"Total:=Total+Qr2:Amount", u"SYS_LET(SYS_ADD(Qr2:Amount,Total),Total)"},
      {u"X:=A=B", u"SYS_LET(SYS_EQ(B,A),X)"},
      // operands of every kind are kept as written
      {u"A B+1", u"SYS_ADD(1,A B)"},
      {u"A+B C", u"SYS_ADD(B C,A)"},
      {u"'a'+\"(b\"", u"SYS_ADD(\"(b\",'a')"},
      {u"F(1,(2))+F(\")\")", u"SYS_ADD(F(\")\"),F(1,(2)))"},
      {u"{2013-01-31}+1", u"SYS_ADD(1,{2013-01-31})"},
      {u"true&&false", u"SYS_AND(FALSE,TRUE)"},
      {u"Qr.(3)*2", u"SYS_MULT(2,Qr:(3))"},
      {u"Qr:Unit Price*2", u"SYS_MULT(2,Qr:Unit Price)"},
      {u"2.5e-3*1E+05", u"SYS_MULT(1E+05,2.5e-3)"},
  };
  TZoRTF report;
  for (const auto& c : cases) {
    // An unexpected exception is turned into a failure of this row, so the remaining rows still
    // run.
    try {
      EXPECT_EQ(Utf8(Parse(report, c.expr)), Utf8(c.function)) << Utf8(c.expr);
    } catch (const Exception& e) {
      ADD_FAILURE() << Utf8(c.expr) << ": " << e.what();
    }
  }
}

TEST(ExpressionParser, DotAsColonIsOptional) {
  TZoRTF report;
  // With the flag set, the dot between dataset and field becomes a colon; without it the operand
  // is copied as written. Both forms are accepted as operands.
  EXPECT_EQ(Utf8(Parse(report, u"Qr.Price*2", true)), "SYS_MULT(2,Qr:Price)");
  EXPECT_EQ(Utf8(Parse(report, u"Qr.Price*2", false)), "SYS_MULT(2,Qr.Price)");
  EXPECT_EQ(Utf8(Parse(report, u"Qr.(3)*2", false)), "SYS_MULT(2,Qr.(3))");
}

TEST(ExpressionParser, TrimsTheExpressionInPlace) {
  TZoRTF report;
  // The spaces and the tab around the expression are removed from the caller's own string, not
  // just ignored while reading.
  String expr = u"  A*B \t", out;
  ParseExpression(report, expr, true, out);
  EXPECT_EQ(Utf8(expr), "A*B");
  EXPECT_EQ(Utf8(out), "SYS_MULT(B,A)");
}

struct MessageCase {
  const char16_t* expr;
  const char16_t* message;
};

TEST(ExpressionParser, RefusesWithExactMessages) {
  // The text after "error after" is the operands read so far, joined without operators or
  // brackets: A+(B)C fails after AB, and A:B+1:C after A:B1. It is empty when nothing was read,
  // which leaves two spaces in the message for !-A. A missing bracket takes precedence over a
  // missing operand, so (A+ reports the bracket while A+ reports the unexpected end.
  const MessageCase cases[] = {
      // the first token
      {u")A", u"Cannot process an expression: )A"},
      {u"*A", u"Cannot process an expression: *A"},
      {u"", u"Cannot process an expression: "},
      {u"  ", u"Cannot process an expression: "},
      {u"'abc", u"Cannot process an expression: 'abc"},
      {u"!=A", u"Cannot process an expression: !=A"},
      {u"A +1", u"Cannot process an expression: A +1"},
      // an operand where an operation belongs
      {u"'It''s'", u"Cannot process an expression: 'It''s' error after 'It' operation expected"},
      {u"TRUEX+1", u"Cannot process an expression: TRUEX+1 error after TRUE operation expected"},
      {u"(A)B", u"Cannot process an expression: (A)B error after A operation expected"},
      {u"A+(B)C", u"Cannot process an expression: A+(B)C error after AB operation expected"},
      {u"1 2", u"Cannot process an expression: 1 2 error after 1 operation expected"},
      // operators that may not stand here
      {u"A*/B", u"Cannot process an expression: A*/B error after A \"/\" not expected"},
      {u"A&&-B", u"Cannot process an expression: A&&-B error after A \"-\" not expected"},
      {u"!-A", u"Cannot process an expression: !-A error after  \"-\" not expected"},
      {u"--A", u"Cannot process an expression: --A error after  \"-\" not expected"},
      {u"A!B", u"Cannot process an expression: A!B error after A \"!\" not expected"},
      {u"1(2)", u"Cannot process an expression: 1(2) error after 1 \"(\" not expected"},
      {u"A*!B", u"Cannot process an expression: A*!B error after A \"!\" not expected"},
      {u"A=!B", u"Cannot process an expression: A=!B error after A \"!\" not expected"},
      {u"A&&*B", u"Cannot process an expression: A&&*B error after A \"*\" not expected"},
      {u"A+)", u"Cannot process an expression: A+) error after A \")\" not expected"},
      {u"A<=<B", u"Cannot process an expression: A<=<B error after A \"<\" not expected"},
      {u"()", u"Cannot process an expression: () error after  \")\" not expected"},
      {u"(A)(B)", u"Cannot process an expression: (A)(B) error after A \"(\" not expected"},
      {u"(A)!B", u"Cannot process an expression: (A)!B error after A \"!\" not expected"},
      {u"(*A)", u"Cannot process an expression: (*A) error after  \"*\" not expected"},
      {u"+-A", u"Cannot process an expression: +-A error after  \"-\" not expected"},
      // brackets
      {u"A+B)", u"Cannot process an expression: A+B) - number of \")\" is more than number of \"(\" brackets"},
      {u"(A+B))*C", u"Cannot process an expression: (A+B))*C - number of \")\" is more than number of \"(\" brackets"},
      {u"(A+B", u"Cannot process an expression: (A+B \")\" expected"},
      {u"((A)", u"Cannot process an expression: ((A) \")\" expected"},
      {u"(A+", u"Cannot process an expression: (A+ \")\" expected"},
      // tokens that cannot be read
      {u"A&B", u"Cannot process an expression: A&B error after A"},
      {u"A|B", u"Cannot process an expression: A|B error after A"},
      {u"A:B+1:C", u"Cannot process an expression: A:B+1:C error after A:B1"},
      {u"A.=1", u"Cannot process an expression: A.=1 error after A"},
      {u"A+#", u"Cannot process an expression: A+# error after A"},
      {u"A+'b", u"Cannot process an expression: A+'b error after A"},
      {u"A* -B", u"Cannot process an expression: A* -B error after A"},
      // the end
      {u"A+", u"Unexpected end of expression: A+"},
      {u"A:=", u"Cannot process an expression: A:="},
      {u"A:=B+", u"Unexpected end of expression: A:=B+"},
      {u"-", u"Unexpected end of expression: -"},
      {u"!A&&!", u"Unexpected end of expression: !A&&!"},
      // no operator at all
      {u"(A)", u"Operation or function name missed in expression: (A), operand: A"},
      {u"((('x')))", u"Operation or function name missed in expression: ((('x'))), operand: 'x'"},
      {u"Qr.Name", u"Operation or function name missed in expression: Qr.Name, operand: Qr:Name"},
  };
  TZoRTF report;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.expr));
    // The whole message is compared, including the original expression it quotes, so rewording any
    // of them breaks this table.
    EXPECT_THROW_MSG(Parse(report, c.expr), EIllegalFunctionUse, c.message);
  }
}

TEST(OperandList, AddsCopiesAndGuardsItsIndexes) {
  TZoExpression list;
  list.Add(u"A", true, 0, false, false, false, 0, 0);
  // The second overload takes a ready operand; the comparison below checks that all its fields are
  // stored unchanged.
  list.Add(TZoOperand{u"&&", false, 2, true, true, true, 3, 0});
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetOperand(1), (TZoOperand{u"&&", false, 2, true, true, true, 3, 0}));
  EXPECT_EQ(Utf8(list.Operand(0).Text), "A");
  // With two operands the valid indexes are 0 and 1, so 2 is the first one past the end. Both ends
  // of the range are guarded.
  EXPECT_THROW_MSG(list.GetOperand(2), Exception, u"TZoExpression GetOperand 2 - invalid index of operand");
  EXPECT_THROW_MSG(list.GetOperand(-1), Exception, u"TZoExpression GetOperand -1 - invalid index of operand");
  EXPECT_THROW_MSG(list.Add(u"X", false, 2, true, false, true, 3, 0), Exception,
                   u"TZoExpression Add  - cannot set AllowBoolArg to false when ReqBoolArg is true");
  EXPECT_THROW_MSG(list.Add(TZoOperand{u"X", false, 2, true, false, true, 3, 0}), Exception,
                   u"TZoExpression Add  - cannot set AllowBoolArg to false when ReqBoolArg is true");
  // The two refused operands were not appended: the flags are checked before the list changes.
  EXPECT_EQ(list.Count(), 2);
}

TEST(OperandList, StackPopsTheTopAndGuardsItsIndexes) {
  TZoOperationStack stack;
  // Pop on an empty stack asks for the operation at Count minus one, so the message names
  // GetOperation and the index -1.
  EXPECT_THROW_MSG(stack.Pop(), Exception, u"TZoOperationStack GetOperation -1 - invalid index of operation");
  stack.Push(TZoOperand{u"(", false, 0, false, false, false, 0, 0});
  stack.Push(TZoOperand{u"+", false, 2, false, false, false, 6, 0});
  // Index 0 is the bottom of the stack, the operation pushed first; Pop takes from the other end.
  EXPECT_EQ(Utf8(stack.GetOperation(0).Text), "(");
  EXPECT_EQ(Utf8(stack.Operation(1).Text), "+");
  EXPECT_THROW_MSG(stack.GetOperation(2), Exception, u"TZoOperationStack GetOperation 2 - invalid index of operation");
  EXPECT_EQ(Utf8(stack.Pop().Text), "+");
  EXPECT_EQ(stack.Count(), 1);
}

// Sequences of tokens put together at random either parse or fail with one of the parser's
// messages; the internal guards of the item list and stack are never reached.
TEST(ExpressionParser, RandomTokenSequencesFailOnlyWithParserMessages) {
  // Pieces are joined without separators, so neighbours may merge into new tokens: A and 1 give
  // A1, and two single & give &&. The lone & and the space add input the parser has to refuse or
  // skip.
  const char16_t* pieces[] = {u"A", u"1", u"'s'", u"F(1)", u"Qr:X", u"(", u")", u"+", u"-", u"*", u"/", u"%",
                              u"!", u"&&", u"||", u"<", u"<=", u"=>", u"<>", u"=", u":=", u"&", u" "};
  // The openings of the messages the parser itself raises. An index error from the item list or
  // the stack starts differently and would be caught as unknown.
  const String prefixes[] = {u"Cannot process an expression: ", u"Unexpected end of expression: ",
                             u"Operation or function name missed in expression: "};
  // The fixed seed repeats the same sequences on each run with the same library, so a failure can
  // be reproduced.
  std::mt19937 random(20240601);
  // Both bounds of this distribution are inclusive, hence the minus one to stay inside the array.
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 12);
  TZoRTF report;
  int parsed = 0;
  for (int round = 0; round < 20000; ++round) {
    String expr;
    for (int k = length(random); k > 0; --k) expr += pieces[piece(random)];
    // The parser trims its argument, so it works on a copy and expr keeps the generated text for
    // the failure messages.
    String text = expr, out;
    try {
      ParseExpression(report, text, true, out);
      ++parsed;
      // A successful result begins with an operator function, because an expression without an
      // operator is refused.
      EXPECT_TRUE(out.starts_with(u"SYS_")) << Utf8(expr);
    } catch (const EIllegalFunctionUse& e) {
      bool known = false;
      for (const auto& p : prefixes) known = known || e.Message().starts_with(p);
      EXPECT_TRUE(known) << Utf8(expr) << ": " << e.what();
    } catch (const Exception& e) {
      ADD_FAILURE() << Utf8(expr) << ": " << e.what();
    }
  }
  // Keeps the test from passing on refusals alone: enough sequences must reach the successful
  // branch too.
  EXPECT_GT(parsed, 100);
}

// Deep nesting, long texts and long operator chains are parsed or refused without recursion.
TEST(ExpressionParser, PathologicalExpressionsCompleteWithoutRecursion) {
  TZoRTF report;
  // Recursion would need a stack frame, or several, for each of these levels, so a parser that
  // recursed would risk overflowing the call stack here.
  const size_t depth = 100000;

  // 100,000 nested brackets
  EXPECT_EQ(Utf8(Parse(report, String(depth, u'(') + u"A+B" + String(depth, u')'))), "SYS_ADD(B,A)");
  const String unclosed = String(depth, u'(') + u"A+B";
  // The message repeats the entire expression, so it is as long as the input and is not shortened.
  EXPECT_THROW_MSG(Parse(report, unclosed), EIllegalFunctionUse, u"Cannot process an expression: " + unclosed + u" \")\" expected");
  const String bare = String(depth, u'(') + u"A" + String(depth, u')');
  EXPECT_THROW_MSG(Parse(report, bare), EIllegalFunctionUse,
                   u"Operation or function name missed in expression: " + bare + u", operand: A");
  String nestedCalls;  // -(-(-( ... A ... )))
  for (size_t i = 0; i < depth; ++i) nestedCalls += u"-(";
  nestedCalls += u"A" + String(depth, u')');
  // Comparing inside EXPECT_TRUE keeps a failure from printing and diffing two texts of more than
  // a megabyte.
  EXPECT_TRUE(Parse(report, nestedCalls) == Repeat(u"SYS_UMINUS(", depth) + u"A" + String(depth, u')'));

  // a 1 MB expression: 500,000 additions nesting to the left
  String sum = u"A";
  while (sum.size() < 1000000) sum += u"+A";
  // The text is one A followed by n times "+A", which is 2n+1 characters, so integer halving gives
  // n: 1,000,001 characters make 500,000 additions.
  const size_t additions = sum.size() / 2;
  // The last A is the right operand of the outermost addition, so each level contributes
  // "SYS_ADD(A," and the first A ends up innermost.
  EXPECT_TRUE(Parse(report, sum) == Repeat(u"SYS_ADD(A,", additions) + u"A" + String(additions, u')'));
  EXPECT_THROW_MSG(Parse(report, sum + u"+"), EIllegalFunctionUse, u"Unexpected end of expression: " + sum + u"+");
  // one 1 MB operand
  const String name(1000000, u'N');
  // The length now lies in a single token rather than in nesting. The name, and the call after it,
  // must come through unchanged.
  EXPECT_EQ(Parse(report, name + u"*2"), u"SYS_MULT(2," + name + u")");
  const String call = u"F(" + String(1000000, u'x') + u")";
  EXPECT_EQ(Parse(report, u"1+" + call), u"SYS_ADD(" + call + u",1)");

  // 10,000 operators of every priority in a row, and 10,000 prefix operators
  String mixed = u"A";
  const char16_t* ops[] = {u"*", u"+", u"<", u"&&", u"=", u"-", u"/", u"||", u"%", u">=", u":="};
  // The eleven operators are taken in turn, so tighter and looser ones keep alternating and
  // pending operations are resolved again and again.
  for (int i = 0; i < 10000; ++i) mixed += String(ops[i % std::size(ops)]) + u"A";
  const String mixedForm = Parse(report, mixed);
  // Assignment binds loosest, so one of the := operators has to end up outermost whatever
  // surrounds it. A failure prints only the first 40 characters.
  EXPECT_TRUE(mixedForm.starts_with(u"SYS_LET(")) << Utf8(mixedForm.substr(0, 40));
  EXPECT_TRUE(Parse(report, String(10000, u'!') + u"A") == Repeat(u"SYS_NOT(", 10000) + u"A" + String(10000, u')'));
  // The first plus is the addition and the second may be a sign, but a sign cannot follow a sign,
  // so the parser refuses the row early instead of reading it to its end.
  const String refused = u"A" + String(10000, u'+');
  EXPECT_THROW_MSG(Parse(report, refused), EIllegalFunctionUse,
                   u"Cannot process an expression: " + refused + u" error after A \"+\" not expected");
}

}  // namespace
