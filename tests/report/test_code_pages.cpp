// Templates in the code pages of East Asia and Europe: a run reads the template in the code page it
// declares (or the one the component is given), never takes the second byte of a double-byte
// character for a delimiter or a brace, and writes every character of a value so that it reads
// back as that character.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;

namespace {

std::string Header(const std::string& codePage, const std::string& fonts) {
  return "{\\rtf1\\ansi\\ansicpg" + codePage + "\\deff0{\\fonttbl" + fonts + "}";
}

// The document's body: what follows the header tables of a rendered document.
std::string Body(const std::string& rtf) {
  const size_t fonts = rtf.find("{\\fonttbl");
  const size_t end = rtf.find("}}", fonts);
  return end == std::string::npos ? rtf : rtf.substr(end + 2);
}

TEST(CodePages, ShiftJisCharactersAroundAndInsideTags) {
  // 予 97 5C, 表 95 5C, ソ 83 5C: every second byte is a backslash.
  TMemDataSet qr(u"Qr", {{u"Name", TFieldType::ftString}});
  qr.AppendRecord({String(u"\u4E88\u8868\u30BD")});
  const std::string head = Header("932", "{\\f0\\fnil\\fcharset128 MS Mincho;}");
  struct Case {
    const char* what;
    std::string body;
    std::string expected;
  };
  const Case cases[] = {
      {"escaped around a field", "\\f0 \\'97\\'5c\\'95\\'5c\\\\Qr:Name\\\\\\'83\\'5c\\par\n",
       "\\f0 \\'97\\'5c\\'95\\'5c\\lang0 \\'97\\'5C\\'95\\'5C\\'83\\'5C\\'83\\'5c\\par\n"},
      {"escaped inside a condition and a literal",
       "\\\\IF(Qr:Name='\\'97\\'5c\\'95\\'5c\\'83\\'5c')\\\\\\'97\\'5c\\\\ELSE\\\\no\\\\ENDIF\\\\ "
       "\\\\'\\'83\\'5c'\\\\\\par\n",
       "\\'97\\'5c \\lang0 \\'83\\'5C\\par\n"},
      {"raw bytes around a field", "\x97\x5c\\\\Qr:Name\\\\\x83\x5c\\par\n",
       "\x97\x5c\\lang0 \\'97\\'5C\\'95\\'5C\\'83\\'5C\x83\x5c\\par\n"},
      {"raw bytes inside a literal", "\\\\'\x97\x5c'\\\\\\par\n", "\\lang0 \\'97\\'5C\\par\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = Render(head + c.body + "}", {&qr});
    EXPECT_EQ(Body(out), c.body.empty() ? "" : c.expected + "}");
  }
  EXPECT_EQ(AnsiCodePage(), 1252) << "the run's code page ends with the run";
}

TEST(CodePages, TheRunsCodePageIsTheSettingElseTheTemplatesElseTheProcesss) {
  TMemDataSet qr(u"Qr", {{u"Name", TFieldType::ftString}});
  qr.AppendRecord({String(u"\u0416\u00E9")});  // Cyrillic Zhe, e acute
  struct Case {
    const char* what;
    std::string codePage;  // declared by the template, "" for none
    int setting;
    std::string value;
  };
  const Case cases[] = {
      {"declared 1251", "1251", 0, "\\lang0 {\\uc1 \xC6\\u233 \\'3F}"},
      {"declared 1252", "1252", 0, "\\lang0 {\\uc1 \\u1046 \\'3F\\'E9}"},
      {"none declared", "", 0, "\\lang0 {\\uc1 \\u1046 \\'3F\\'E9}"},
      {"declared 10000, no Windows code page", "10000", 0, "\\lang0 {\\uc1 \\u1046 \\'3F\\'E9}"},
      {"the setting wins", "1252", 1251, "\\lang0 {\\uc1 \xC6\\u233 \\'3F}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string decl = c.codePage.empty() ? "" : "\\ansicpg" + c.codePage;
    TZoRTF report;
    report.SetCodePage(c.setting);
    const std::string out =
        Render(report, "{\\rtf1\\ansi" + decl + "{\\fonttbl{\\f0 Arial;}}\\f0 \\\\Qr:Name\\\\}", {&qr});
    EXPECT_EQ(Body(out), "\\f0 " + c.value + "}");
  }
  TZoRTF report;
  EXPECT_THROW_MSG(report.SetCodePage(65001), Exception,
                   u"Code page 65001 is not a Windows ANSI code page (874, 932, 936, 949, 950, 1250 to 1258)");
}

TEST(CodePages, FontsKeepTheirCharacterSetsAndValuesReadInAnyOfThem) {
  TMemDataSet qr(u"Qr", {{u"Name", TFieldType::ftString}});
  qr.AppendRecord({String(u"\u00E9\u0416")});
  const std::string fonts = "{\\f0\\froman\\fcharset0 Times;}{\\f1\\froman\\fcharset204 Times CYR;}{\\f2 Plain;}";
  const std::string rtf = Header("1252", fonts) + "\\f1 \\'c6\\\\Qr:Name\\\\}";
  const std::string out = Render(rtf, {&qr});
  EXPECT_NE(out.find("{\\f1\\froman\\fcharset204 Times CYR;}"), std::string::npos) << out;
  EXPECT_EQ(Body(out), "\\f1 \\'c6\\lang0 {\\uc1 \\u233 \\'E9\\u1046 \\'3F}}");
  // A set given to the component goes to every font that declares one; values stay readable.
  TZoRTF one;
  one.SetCharset(204);
  const std::string all = Render(one, rtf, {&qr});
  EXPECT_NE(all.find("{\\f0\\froman\\fcharset204 Times;}"), std::string::npos) << all;
  EXPECT_EQ(Body(all), "\\f1 \\'c6\\lang0 {\\uc1 \\u233 \\'E9\\u1046 \\'3F}}");
}

}  // namespace
