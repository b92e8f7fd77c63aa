// Tag classification: commands by keyword, data tags by their first token, and the outer format
// function stripped.
#include <gtest/gtest.h>

#include "program/tag_kinds.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;

namespace {

// ClassifyTag rewrites the text it is given, so each case holds the text before and after. A row
// without a number expects 0, the value when no numbered format was stripped.
struct ClassifyCase {
  std::u16string_view text;
  int32_t kind;
  std::u16string_view textAfter;
  int32_t fmtnumber = 0;
};

// A keyword alone is not enough where a condition is needed: IF() has none and falls through to an
// ordinary function. ELSEIF(a>1) begins with ELSE and counts as that. Stripping a format function
// does not bring commands back, so FFIX(SCAN(Qr)) ends as a function with the text SCAN(Qr).
TEST(Classify, KindsAndTexts) {
  const ClassifyCase cases[] = {
      // commands, recognised as prefixes in any case
      {u"scan(Qr2)", tgScan, u"scan(Qr2)"},
      {u"Scan(Qr2) page", tgScan, u"Scan(Qr2) page"},
      {u"SCAN(Qr2", tgText, u"SCAN(Qr2"},  // no ")": not a command, and no balanced function use
      {u"ENDSCANX", tgEndScan, u"ENDSCANX"},
      {u"SCANENTRYX", tgScanEntry, u"SCANENTRYX"},
      {u"scanfooter", tgScanFooter, u"scanfooter"},
      {u"ENDIFX", tgEndIf, u"ENDIFX"},
      {u"ELSEIF(a>1)", tgElse, u"ELSEIF(a>1)"},
      {u"ELSIF(a>1)", tgElsIf, u"ELSIF(a>1)"},
      {u"ELSIF()", tgFunction, u"ELSIF()"},
      {u"IF(a)", tgIf, u"IF(a)"},
      {u"IF()", tgFunction, u"IF()"},
      // simple tags reduce to their token
      {u"Total", tgVariable, u"Total"},
      {u"12.5", tgNumber, u"12.5"},
      {u"'abc'", tgString, u"'abc'"},
      {u"true", tgBoolean, u"TRUE"},
      {u"TRUEVALUE", tgExpression, u"TRUEVALUE"},
      {u"{2013-01-31}", tgDate, u"{2013-01-31}"},
      {u"{2013-1-31}", tgText, u"{2013-1-31}"},
      {u"Qr.Name", tgColonField, u"Qr:Name"},
      {u"Qr:(2)", tgColonField, u"Qr:(2)"},
      {u"TRIM(Qr:Name)", tgFunction, u"TRIM(Qr:Name)"},
      {u"Qr:Price*2", tgExpression, u"Qr:Price*2"},
      {u"-5", tgNumber, u"-5"},
      {u"-Total", tgExpression, u"-Total"},
      {u"=5", tgText, u"=5"},
      {u"", tgText, u""},
      // the outer format function is stripped
      {u"FFIX(Qr:Price,10:2)", tgColonField, u"Qr:Price", 2},
      {u"FFIX(SCAN(Qr))", tgFunction, u"SCAN(Qr)", 2},
      {u"FBOOL( Paid )", tgVariable, u"Paid", 10},
      {u"NOFORMAT(x)", tgFunction, u"NOFORMAT(x)", 0},
  };
  for (const auto& c : cases) {
    // A new component and a new format for each row keep a format number found in one case from
    // showing up in the next.
    TZoRTF r;
    String text(c.text);
    TZoFieldFormat fmt;
    EXPECT_EQ(r.ClassifyTag(text, fmt), c.kind) << zortf_test::Utf8(String(c.text));
    EXPECT_EQ(text, c.textAfter) << zortf_test::Utf8(String(c.text));
    EXPECT_EQ(fmt.fmtnumber, c.fmtnumber) << zortf_test::Utf8(String(c.text));
  }
}

// With the option on, the same text becomes Qr:Name and a colon field. Without it both the kind
// and the text keep the dot.
TEST(Classify, DotStaysADotWithoutDotAsColon) {
  TZoRTF r;
  r.SetOptions(r.Options().Without(zoDotAsColon));
  String text = u"Qr.Name";
  TZoFieldFormat fmt;
  EXPECT_EQ(r.ClassifyTag(text, fmt), tgDotField);
  EXPECT_EQ(text, u"Qr.Name");
}

}  // namespace
