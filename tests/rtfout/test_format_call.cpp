// Recognising format calls around a tag's text, and their errors.
#include <gtest/gtest.h>

#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;

namespace {

struct FormatCallCase {
  std::u16string_view text;
  std::u16string_view after;
  TZoFieldFormat fmt;
};

TEST(FormatCall, RecognisedCallsFillTheRecord) {
  const FormatCallCase cases[] = {
      {u"FNUM(Qr.Freight)", u"Qr.Freight", {3, 18, 2}},
      {u"FNUM(x, 12:3)", u"x", {3, 12, 3}},
      {u"FNUM(x, 0:3)", u"x", {3, 18, 3}},
      {u"FFIX(x,0)", u"x", {2, 18, 0}},
      {u"fexp(x,4)", u"x", {1, 18, 4}},
      {u"FCUR(x)", u"x", {4, 18, 2}},  // the component's currency decimals
      {u"FCUR(x, 0)", u"x", {4, 18, 0}},
      {u"FIMG(x, 4)", u"x", {5, 4, 2}},
      {u"FIMG(x, 3:7)", u"x", {5, 3, 2}},
      {u"FIMG(x)", u"x", {5, 0, 2}},
      {u"FLNK(Qr:Web)", u"Qr:Web", {6, 18, 2}},
      {u"FBOOL(x)", u"x", {10, 18, 2}},
      // not calls: the text stays
      {u"FNUM (x)", u"FNUM (x)", {0, 18, 2}},
      {u"FNUM(x) ", u"FNUM(x) ", {0, 18, 2}},
      {u"NOFORMAT(x)", u"NOFORMAT(x)", {0, 18, 2}},
      {u"TRIM(x)", u"TRIM(x)", {0, 18, 2}},
      {u"FNUM()", u"FNUM()", {0, 18, 2}},
      {u"", u"", {0, 18, 2}},
  };
  for (const auto& c : cases) {
    TZoRTF r;
    String s(c.text);
    TZoFieldFormat fmt;
    r.ParseFormatCall(s, fmt);
    EXPECT_EQ(s, c.after) << zortf_test::Utf8(String(c.text));
    EXPECT_EQ(fmt, c.fmt) << zortf_test::Utf8(String(c.text));
  }
}

TEST(FormatCall, DatePatternGoesToTheStringTable) {
  TZoRTF r;
  r.CmCreate();
  String s = u"FDTM(Qr:OrderDate,'dd.mm.yyyy')";
  TZoFieldFormat fmt;
  r.ParseFormatCall(s, fmt);
  EXPECT_EQ(s, u"Qr:OrderDate");
  EXPECT_EQ(fmt.fmtnumber, 9);
  EXPECT_EQ(r.CmGetString(fmt.NDtStr()), u"'dd.mm.yyyy'");
  r.CmFree();
}

struct FormatErrorCase {
  std::u16string_view text;
  std::u16string_view message;
};

TEST(FormatCall, MalformedCallsAreErrors) {
  const FormatErrorCase cases[] = {
      {u"FNUM(a)+FNUM(b)", u"Brackets balance violation in format function FNUM(a)+FNUM(b)"},
      {u"FNUM(x,1,2)", u"Illegal format function use: FNUM(x,1,2) - number of arguments is more than maximum allowed"},
      {u"FDTM(x)", u"Illegal format function use: FDTM(x) - number of arguments is less than minimum required"},
      {u"FNUM(x, 2:)", u"Illegal use of format function x - cannot understand argument  2:"},
      {u"FNUM(x,:2)", u"Illegal use of format function x - cannot understand argument :2"},
      {u"FIMG(x,a)", u"Illegal use of format function x - cannot understand argument a"},
  };
  for (const auto& c : cases) {
    TZoRTF r;
    String s(c.text);
    TZoFieldFormat fmt;
    EXPECT_THROW_MSG(r.ParseFormatCall(s, fmt), EIllegalFunctionUse, String(c.message));
  }
  TZoRTF r;
  String s = u"FNUM(x, :2)";  // the blank before ":" passes the check, then fails as a number
  TZoFieldFormat fmt;
  EXPECT_THROW_MSG(r.ParseFormatCall(s, fmt), EConvertError, u"' ' is not a valid integer value");
  s = u"FNUM(x,2 )";
  EXPECT_THROW_MSG(r.ParseFormatCall(s, fmt), EConvertError, u"'2 ' is not a valid integer value");
}

}  // namespace
