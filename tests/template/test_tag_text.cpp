// Splitting a tag body into its plain text and residual RTF.
#include <gtest/gtest.h>

#include "scanner_harness.h"
#include "test_support.h"

using namespace zortf;

namespace {

struct TagTextCase {
  const char* what;
  int32_t skipCount;
  std::u16string_view body;
  std::u16string_view plain;
  std::u16string_view codes;
};

TEST(TagText, SplitsPlainTextFromCodes) {
  const TagTextCase cases[] = {
      // formatting codes and blanks
      {"group", 1, u"{\\b Qr.Order ID}", u"Qr.OrderID", u"{\\b }"},
      {"brackets keep blanks", 1, u"[Unit Price] * 2", u"Unit Price*2", u""},
      {"quotes keep blanks", 1, u"\" a b \"", u"\" a b \"", u""},
      {"blanks around are trimmed", 1, u"  Total  ", u"Total", u""},
      {"control word ends at a brace", 1, u"\\i{x}", u"x", u"\\i{}"},
      {"a control symbol is one character", 1, u"a\\-b c", u"abc", u"\\-"},
      // escapes
      {"hex escape through the code page", 1, u"caf\\'e9", u"caf\u00E9", u""},
      {"hex zero is dropped", 1, u"a\\'00b", u"ab", u""},
      {"escaped specials", 1, u"\\\\\\{\\}", u"\\{}", u""},
      {"non-breaking space", 1, u"'a\\~b'", u"'a b'", u""},
      {"quote words", 1, u"\\lquote x\\rquote ", u"'x'", u""},
      {"double quote words", 1, u"\\ldblquote x\\rdblquote ", u"\u201Cx\u201D", u""},
      {"typographic quotes as \\uN keep blanks", 1, u"X(\\u8222\\'84a b\\u8220\\'93)", u"X(\u201Ea b\u201C)", u""},
      {"typographic quotes as bytes are text", 1, u"X(\u2018a b\u2019)", u"X(\u2018a b\u2019)", u""},
      {"quote word followed by a letter is a control word", 1, u"\\lquotex y", u"y", u"\\lquotex "},
      // \u characters and their fallback
      {"skip count 1", 1, u"\\u1055?x", u"\u041Fx", u""},
      {"skip count 0", 0, u"\\u1055?x", u"\u041F?x", u""},
      {"skip count 2", 2, u"\\u1055\\'3f\\'3fx", u"\u041Fx", u""},
      {"blank after the digits", 1, u"\\u1055 ?x", u"\u041Fx", u""},
      {"negative code counts from 65536", 1, u"\\u-3913?x", u"\uF0B7x", u""},
      // where a tag body is read differently from RTF
      {"upper-case \\U is a character too", 1, u"\\U1055?x", u"\u041Fx", u""},
      {"a quote word ends before a minus", 1, u"\\rquote-5", u"'-5", u""},
      {"\\bin takes no data inside a tag", 1, u"\\bin2 ab", u"ab", u"\\bin2 "},
      // control words end as an RTF reader ends them: tags split into runs by a word processor
      {"a line break ends a control word", 1, u"C:Comp}{\\loch\nanyName", u"C:CompanyName", u"}{\\loch\n"},
      {"bold half", 1, u"{\\b C:Comp}anyName", u"C:CompanyName", u"{\\b }"},
      {"revision-id run", 1, u"C:Comp{\\insrsid5 any}Name", u"C:CompanyName", u"{\\insrsid5 }"},
      {"the number ends the word, a blank keeps it whole", 1, u"Qr.\\b1Order", u"Qr.Order", u"\\b1 "},
      {"a negative number", 1, u"\\fi-360x", u"x", u"\\fi-360 "},
      {"a minus without digits is text", 1, u"\\b-x", u"-x", u"\\b "},
      // characters outside the text ranges
      {"caret", 1, u"a^b", u"ab", u"^"},
      {"beyond Cyrillic", 1, u"a\u0450b\u4E2D", u"ab", u"\u0450\u4E2D"},
      {"paragraph-numbering group", 1, u"{\\*\\pntext 1.}x", u"x", u"{\\*\\pntext 1.}"},
  };
  for (const auto& c : cases) {
    // A new harness for each row keeps a skip count or group left by one body from reaching the
    // next.
    ScannerHarness s("{\\rtf1}");
    s.FUnicodeSkip.SetCount(c.skipCount);
    String plain, codes;
    s.ExtractTagText(String(c.body), plain, codes);
    EXPECT_EQ(zortf_test::Utf8(plain), zortf_test::Utf8(String(c.plain))) << c.what;
    EXPECT_EQ(zortf_test::Utf8(codes), zortf_test::Utf8(String(c.codes))) << c.what;
  }
}

TEST(TagText, UcWordChangesTheSkipCountForTheRestOfTheRun) {
  ScannerHarness s("{\\rtf1}");
  String plain, codes;
  s.ExtractTagText(u"\\uc3 x", plain, codes);
  EXPECT_EQ(codes, u"\\uc3 ");
  EXPECT_EQ(s.FUnicodeSkip.Count(), 3);
  s.ExtractTagText(u"{\\uc0 a}", plain, codes);
  EXPECT_EQ(s.FUnicodeSkip.Count(), 3) << "the group's close restored the count";
}

}  // namespace
