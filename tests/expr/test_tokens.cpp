// The first-token reader and the operator reader.
#include <gtest/gtest.h>

#include "expr/tokens.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

struct FirstTokenCase {
  const char16_t* text;
  bool dotAsColon;
  TZoTagKind kind;
  const char16_t* token;
  const char16_t* rest;
};

TEST(FirstToken, ReadsOneOperandAndItsKind) {
  const FirstTokenCase cases[] = {
      // nothing to read
      {u"", false, tgText, u"", u""},
      {u"   ", false, tgText, u"", u""},
      {u")A", false, tgText, u"", u")A"},
      {u":A", false, tgText, u"", u":A"},
      {u"*2", false, tgText, u"", u"*2"},
      {u"%", false, tgText, u"", u"%"},
      {u"=1", false, tgText, u"", u"=1"},
      {u"#x", false, tgText, u"", u"#x"},
      // the text is trimmed first
      {u"  A  ", false, tgVariable, u"A", u""},
      // date literals: the form is checked, not the calendar
      {u"{2013-01-31}", false, tgDate, u"{2013-01-31}", u""},
      {u"{2013-13-99}+1", false, tgDate, u"{2013-13-99}", u"+1"},
      {u"{2013-1-31}", false, tgText, u"", u"{2013-1-31}"},
      {u"{2013/01/31}", false, tgText, u"", u"{2013/01/31}"},
      // Boolean words, in any case, with no word end required
      {u"TRUE", false, tgBoolean, u"TRUE", u""},
      {u"false", false, tgBoolean, u"FALSE", u""},
      {u"True&&A", false, tgBoolean, u"TRUE", u"&&A"},
      {u"TRUEX+1", false, tgBoolean, u"TRUE", u"X+1"},
      {u"FALS", false, tgVariable, u"FALS", u""},
      // quoted strings: each quote and its partner, no escape
      {u"'It''s'", false, tgString, u"'It'", u"'s'"},
      {u"\"a b\"+1", false, tgString, u"\"a b\"", u"+1"},
      {u"`x`", false, tgString, u"`x`", u""},
      {u"~x~", false, tgString, u"~x~", u""},
      {u"\u00ABx\u00BB", false, tgString, u"\u00ABx\u00BB", u""},
      {u"\u00BBx\u00BB", false, tgString, u"\u00BBx\u00BB", u""},
      {u"\u201Cx\u201D", false, tgString, u"\u201Cx\u201D", u""},
      {u"\u201Dx\u201D", false, tgString, u"\u201Dx\u201D", u""},
      {u"\u00ABx\u00AB", false, tgText, u"", u"\u00ABx\u00AB"},
      {u"'abc", false, tgText, u"", u"'abc"},
      {u"\u201Cabc", false, tgText, u"", u"\u201Cabc"},
      {u"''", false, tgString, u"''", u""},
      // identifiers: letters, "_", characters from U+00C0, digits after the first, inner blanks
      {u"Total", false, tgVariable, u"Total", u""},
      {u"_x1", false, tgVariable, u"_x1", u""},
      {u"\u00C4rger", false, tgVariable, u"\u00C4rger", u""},
      {u"\u0416", false, tgVariable, u"\u0416", u""},
      {u"A B", false, tgVariable, u"A B", u""},
      {u"A+B C", false, tgVariable, u"A", u"+B C"},
      {u"A B+1", false, tgVariable, u"A B", u"+1"},
      {u"A +1", false, tgText, u"", u"A +1"},
      {u"A (1)", false, tgText, u"", u"A (1)"},
      {u"A :B", false, tgText, u"", u"A :B"},
      {u"A(", false, tgText, u"", u"A("},
      {u"A:", false, tgText, u"", u"A:"},
      // the left side of an assignment
      {u"A:=1", false, tgVariable, u"A", u":=1"},
      {u"A.=1", false, tgVariable, u"A", u".=1"},
      {u"A:=", false, tgText, u"", u"A:="},
      // function uses: balanced brackets, quotes skipped
      {u"F(1,(2))", false, tgFunction, u"F(1,(2))", u""},
      {u"F(\")\")", false, tgFunction, u"F(\")\")", u""},
      {u"F(a)+G(b)", false, tgFunction, u"F(a)", u"+G(b)"},
      {u"F()", false, tgFunction, u"F()", u""},
      {u"IF(a)(b)", false, tgFunction, u"IF(a)", u"(b)"},
      {u"F((1)", false, tgText, u"", u"F((1)"},
      {u"F(')')", false, tgFunction, u"F(')')", u""},
      {u"F(')", false, tgText, u"", u"F(')"},
      // field references by name
      {u"Qr:OrderDate", false, tgColonField, u"Qr:OrderDate", u""},
      {u"Qr:OrderDate*2", true, tgColonField, u"Qr:OrderDate", u"*2"},
      {u"Qr.OrderDate", false, tgDotField, u"Qr.OrderDate", u""},
      {u"Qr.OrderDate", true, tgColonField, u"Qr:OrderDate", u""},
      {u"Qr:Order Date+1", false, tgColonField, u"Qr:Order Date", u"+1"},
      {u"Qr:2nd", false, tgColonField, u"Qr:2nd", u""},
      {u"Qr:Name.x", false, tgColonField, u"Qr:Name", u".x"},
      {u"Qr: Name", false, tgText, u"", u"Qr: Name"},
      // field references by number
      {u"Qr:(3)", false, tgColonField, u"Qr:(3)", u""},
      {u"Qr.(3)", false, tgDotField, u"Qr.(3)", u""},
      {u"Qr.(3)", true, tgColonField, u"Qr:(3)", u""},
      {u"Qr:(12)+1", false, tgColonField, u"Qr:(12)", u"+1"},
      {u"Qr:(1a)", false, tgText, u"", u"Qr:(1a)"},
      {u"Qr:()", false, tgText, u"", u"Qr:()"},
      {u"Qr:(3", false, tgText, u"", u"Qr:(3"},
      // an operator first
      {u"(A)", false, tgExpression, u"", u"(A)"},
      {u"-A", false, tgExpression, u"", u"-A"},
      {u"+A", false, tgExpression, u"", u"+A"},
      {u"!A", false, tgExpression, u"", u"!A"},
      {u"--A", false, tgExpression, u"", u"--A"},
      {u"-", false, tgExpression, u"", u"-"},
      {u".", false, tgText, u"", u"."},
  };
  TZoRTF report;
  for (const auto& c : cases) {
    String text = c.text, token = u"old", rest = u"old";
    const TZoTagKind kind = ReadFirstToken(report, text, token, c.dotAsColon, rest);
    EXPECT_EQ(kind, c.kind) << Utf8(c.text);
    EXPECT_EQ(Utf8(token), Utf8(c.token)) << Utf8(c.text);
    EXPECT_EQ(Utf8(rest), Utf8(c.rest)) << Utf8(c.text);
    EXPECT_EQ(Utf8(text), Utf8(Trim(String(c.text)))) << "the text is trimmed in place: " << Utf8(c.text);
  }
}

struct NumberCase {
  const char16_t* text;
  const char16_t* number;  // empty: no number is read
};

TEST(FirstToken, NumberGrammar) {
  const NumberCase cases[] = {
      // accepted whole
      {u"12", u"12"}, {u"-5", u"-5"}, {u"+5", u"+5"}, {u".5", u".5"}, {u"1.5", u"1.5"},
      {u"1e5", u"1e5"}, {u"1E+05", u"1E+05"}, {u"2.5e-3", u"2.5e-3"}, {u"0", u"0"},
      // the number ends where the grammar stops, after a digit
      {u"1.5.3", u"1.5"}, {u"1e5e5", u"1e5"}, {u"1E+5+3", u"1E+5"}, {u"12A", u"12"},
      {u"1.5E2.0", u"1.5E2"}, {u"-5*2", u"-5"},
      // refused: the grammar stops after a character that is not a digit
      {u"5.", u""}, {u"1E", u""}, {u"-", u""}, {u"1.E5", u""}, {u"1E+", u""}, {u"1E+-5", u""},
      {u"5.+1", u""}, {u"-.", u""},
  };
  TZoRTF report;
  for (const auto& c : cases) {
    String text = c.text, token, rest;
    const TZoTagKind kind = ReadFirstToken(report, text, token, false, rest);
    if (*c.number) {
      EXPECT_EQ(kind, tgNumber) << Utf8(c.text);
      EXPECT_EQ(Utf8(token), Utf8(c.number)) << Utf8(c.text);
      EXPECT_EQ(Utf8(token + rest), Utf8(c.text)) << Utf8(c.text);
    } else {
      EXPECT_NE(kind, tgNumber) << Utf8(c.text);
      EXPECT_EQ(Utf8(token), "") << Utf8(c.text);
    }
  }
}

struct OperatorCase {
  const char16_t* text;
  bool signAllowed;
  bool read;
  const char16_t* op;
  const char16_t* rest;
};

TEST(OperatorToken, ReadsPairsBeforeSingles) {
  const OperatorCase cases[] = {
      // pairs
      {u":=1", false, true, u":=", u"1"},
      {u"&&B", false, true, u"&&", u"B"},
      {u"||B", false, true, u"||", u"B"},
      {u"<=B", false, true, u"<=", u"B"},
      {u"=>B", false, true, u"=>", u"B"},
      {u">=B", false, true, u">=", u"B"},
      {u"<>B", false, true, u"<>", u"B"},
      {u"!=B", false, true, u"!=", u"B"},
      // singles
      {u"!A", false, true, u"!", u"A"},
      {u"%2", false, true, u"%", u"2"},
      {u"(A", false, true, u"(", u"A"},
      {u")", false, true, u")", u""},
      {u"*2", false, true, u"*", u"2"},
      {u"/2", false, true, u"/", u"2"},
      {u"<B", false, true, u"<", u"B"},
      {u"=B", false, true, u"=", u"B"},
      {u">B", false, true, u">", u"B"},
      {u"==B", false, true, u"=", u"=B"},
      // signs
      {u"+1", false, true, u"+", u"1"},
      {u"-1", false, true, u"-", u"1"},
      {u"+1", true, true, u"u+", u"1"},
      {u"-1", true, true, u"u-", u"1"},
      {u"*1", true, true, u"*", u"1"},
      // trimmed first
      {u"  * 2 ", false, true, u"*", u" 2"},
      // not operators
      {u"", false, false, u"", u""},
      {u"&B", false, false, u"", u"&B"},
      {u"|B", false, false, u"", u"|B"},
      {u":B", false, false, u"", u":B"},
      {u"u-1", false, false, u"", u"u-1"},
      {u"A", false, false, u"", u"A"},
  };
  for (const auto& c : cases) {
    String text = c.text, op, rest;
    EXPECT_EQ(ReadOperatorToken(text, op, c.signAllowed, rest), c.read) << Utf8(c.text);
    EXPECT_EQ(Utf8(op), Utf8(c.op)) << Utf8(c.text);
    EXPECT_EQ(Utf8(rest), Utf8(c.rest)) << Utf8(c.text);
  }
}

TEST(FirstToken, DeepFunctionUseIsReadWithoutRecursion) {
  TZoRTF report;
  const size_t depth = 100000;
  const String use = u"F(" + String(depth, u'(') + u"')'" + String(depth + 1, u')');
  String text = use + u"+1", token, rest;
  EXPECT_EQ(ReadFirstToken(report, text, token, true, rest), tgFunction);
  EXPECT_TRUE(token == use);
  EXPECT_EQ(Utf8(rest), "+1");
  text = u"F(" + String(depth, u'(') + String(depth, u')');
  EXPECT_EQ(ReadFirstToken(report, text, token, true, rest), tgText);
}

TEST(FirstToken, NameCharacterClasses) {
  for (Char c : {u'A', u'z', u'_', Char(0xC0), Char(0x416), Char(0x201C)}) EXPECT_TRUE(IsNameStart(c)) << int(c);
  for (Char c : {u'0', u'9', u' ', u'.', u':', u'$', Char(0xBF), Char(0xAB)}) EXPECT_FALSE(IsNameStart(c)) << int(c);
  EXPECT_TRUE(IsNameChar(u'0'));
  EXPECT_FALSE(IsNameChar(u' '));
}

}  // namespace
