// Text to RTF and the value run.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "report/zortf.h"
#include "rtfout/text_to_rtf.h"
#include "test_support.h"

using namespace zortf;
using namespace std::literals;

namespace {

// One row of the table: the text, the settings it is encoded under, and the RTF expected from
// them.
struct EncodeCase {
  const char* what;
  int codePage;
  bool unicode;
  std::u16string_view text;
  std::u16string_view rtf;
};

TEST(TextToRtf, EncodesEachCodeUnit) {
  const EncodeCase cases[] = {
      // RTF's special characters
      {"backslash", 1252, false, u"C:\\dir", u"C:\\\\dir"},
      {"braces", 1252, false, u"{x}", u"\\{x\\}"},
      {"controls", 1252, false, u"a\tb\vc\fd", u"a\\tab b\\line c\\page d"},
      {"CR LF keeps the LF", 1252, false, u"a\r\nb", u"a\\par \nb"},
      {"LF alone passes", 1252, false, u"a\nb", u"a\nb"},
      // the other control characters are left out, tab to carriage return keep their rows
      {"NUL", 1252, false, u"a\0b"sv, u"ab"},
      {"SOH", 1252, false, u"a\x01" u"b", u"ab"},
      {"backspace, tab", 1252, false, u"\x08\t", u"\\tab "},
      {"CR, shift out", 1252, false, u"\r\x0E", u"\\par "},
      {"ESC", 1252, false, u"a\x1B[31mb", u"a[31mb"},
      {"unit separator, space", 1252, false, u"\x1F ", u" "},
      {"tilde, DEL", 1252, false, u"~\x7F", u"~"},
      {"all left out", 1252, true, u"\0\x01\x1B\x7F"sv, u""},
      {"fallbacks stay in step", 1251, true, u"\0\u0416\x1B\u0416"sv,
       u"{\\uc1 \\u1046 \\'C6\\u1046 \\'C6}"},
      {"plain text unchanged", 1252, true, u"Plain text 123", u"Plain text 123"},
      {"empty", 1252, true, u"", u""},
      // 128 to 255: the code point itself
      {"e acute", 1252, false, u"\u00E9", u"\\'E9"},
      {"e acute, unicode", 1252, true, u"\u00E9", u"\\'E9"},
      {"C1 control the code page lacks", 1251, false, u"\u0080", u"{\\uc1 \\u128 \\'3F}"},
      {"e acute under 1251 has no byte", 1251, false, u"\u00E9", u"{\\uc1 \\u233 \\'3F}"},
      // above 255
      {"Cyrillic passes unchanged", 1251, false, u"\u0416", u"\u0416"},
      {"euro passes unchanged", 1252, false, u"\u20AC", u"\u20AC"},
      // what the code page lacks is never lost
      {"Cyrillic under 1252", 1252, false, u"a\u0416", u"{\\uc1 a\\u1046 \\'3F}"},
      {"narrow no-break space under 1252", 1252, false, u"1\u202F234", u"{\\uc1 1\\u8239 \\'3F234}"},
      // double-byte code pages: both bytes escaped, whatever the second is
      {"Shift-JIS pair", 932, false, u"\u4E88\u8868", u"\\'97\\'5C\\'95\\'5C"},
      {"Shift-JIS single byte", 932, false, u"\uFF71", u"\\'B1"},
      {"Shift-JIS lacks e acute", 932, false, u"\u00E9", u"{\\uc1 \\u233 \\'3F}"},
      {"Shift-JIS pair as unicode", 932, true, u"\u4E88", u"{\\uc1 \\u20104 \\'3F}"},
      {"Big5 pair with a brace", 950, false, u"\uFE43", u"\\'A1\\'7B"},
      {"Cyrillic as unicode under 1251", 1251, true, u"a\u0416", u"{\\uc1 a\\u1046 \\'C6}"},
      {"Cyrillic as unicode under 1252", 1252, true, u"a\u0416", u"{\\uc1 a\\u1046 \\'3F}"},
      {"euro under 1252", 1252, true, u"\u20AC", u"{\\uc1 \\u8364 \\'80}"},
      {"above 32767 is negative", 1252, true, u"\u9C40", u"{\\uc1 \\u-25536 \\'3F}"},
      {"surrogates one by one", 1252, true, u"\U0001F600", u"{\\uc1 \\u-10179 \\'3F\\u-8704 \\'3F}"},
  };
  for (const auto& c : cases) {
    // The code page belongs to the process and not to the report, so each row sets it before
    // encoding and the test puts 1252 back at the end.
    SetAnsiCodePage(c.codePage);
    TZoRTF r;
    r.SetUnicodeByDefault(c.unicode);
    EXPECT_EQ(zortf_test::Utf8(r.txt2rtf(String(c.text))), zortf_test::Utf8(String(c.rtf))) << c.what;
    // The same RTF straight in the code page's bytes, after what the buffer holds.
    std::string bytes = "{", expected = "{";
    r.AppendRtfBytes(bytes, c.text);
    // Converts the expected RTF with the row's code page. A character that txt2rtf passes
    // unchanged, such as U+0416 under 1251, becomes its single byte here.
    expected += StringToAnsi(c.rtf);
    EXPECT_EQ(bytes, expected) << c.what;
  }
  SetAnsiCodePage(1252);
}

TEST(TextToRtf, CyrillicWithoutUnicodeReachesTheDocumentAsTheCodePagesByte) {
  SetAnsiCodePage(1251);
  TZoRTF r;
  // The byte C6 arrives as it is and not as the escape \'C6, because the text form leaves the
  // character alone and the conversion to the code page comes afterwards.
  EXPECT_EQ(StringToAnsi(r.txt2rtf(u"\u0416")), "\xC6");
  SetAnsiCodePage(1252);
}

TEST(TextToRtf, MultiScriptDocumentsWriteEveryCharacterAbove127AsUnicode) {
  String out;
  AppendRtfText(out, u"\u00E9\u0416x\u20AC", TextForm::kAllUnicode);
  EXPECT_EQ(out, u"{\\uc1 \\u233 \\'E9\\u1046 \\'3Fx\\u8364 \\'80}");
}

TEST(TextToRtf, ValueRunIsLangTextAndResidual) {
  TZoRTF r;
  // The value's text is escaped, so its braces cannot open or close a group.
  EXPECT_EQ(r.ValueRun(u"1049", u"A{b}", u""), u"\\lang1049 A\\{b\\}");
  // The residual is RTF from the template and goes out unescaped, here with a brace that closes a
  // group opened outside the run. A language of 0 is written like any other.
  EXPECT_EQ(r.ValueRun(u"0", u"x", u"\\b0 }"), u"\\lang0 x\\b0 }");
}

}  // namespace
