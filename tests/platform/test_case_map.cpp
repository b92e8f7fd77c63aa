#include <gtest/gtest.h>

#include "platform/case_map.h"
#include "platform/format_settings.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

class CaseMapTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadLocale(""); }
};

struct CaseRow {
  const char* locale;
  const char16_t* text;
  const char16_t* upper;
  const char16_t* lower;
};

const CaseRow kRows[] = {
    // ASCII and Latin letters with diacritics
    {"C", u"Hello, World 42!", u"HELLO, WORLD 42!", u"hello, world 42!"},
    {"en_US", u"Ærøskøbing café", u"ÆRØSKØBING CAFÉ", u"ærøskøbing café"},
    // German ß has no one-letter capital: it stays, where the full mapping would write "SS"
    {"de_DE", u"Straße Grüße", u"STRAßE GRÜßE", u"straße grüße"},
    {"de_DE", u"ÄÖÜ", u"ÄÖÜ", u"äöü"},
    // Cyrillic, Greek
    {"ru_RU", u"Привет, Ёлка", u"ПРИВЕТ, ЁЛКА", u"привет, ёлка"},
    {"el_GR", u"Οδός", u"ΟΔΟΣ", u"οδός"},
    // final sigma at the end of a word, ordinary sigma inside it
    {"el_GR", u"ΟΔΟΣ ΣΑΣ", u"ΟΔΟΣ ΣΑΣ", u"οδος σας"},
    // Turkish dotted and dotless i; elsewhere İ lowers to a plain i rather than i + combining dot
    {"tr_TR", u"istanbul IĞDIR", u"İSTANBUL IĞDIR", u"istanbul ığdır"},
    {"en_US", u"İstanbul", u"İSTANBUL", u"istanbul"},
    // characters whose full mapping has two letters keep their one-to-one mapping (none)
    {"en_US", u"ŉ ǰ ﬀ", u"ŉ ǰ ﬀ", u"ŉ ǰ ﬀ"},
    // title-case digraphs map one to one
    {"en_US", u"ǅ", u"Ǆ", u"ǆ"},
    // outside the BMP: a surrogate pair stays a surrogate pair
    {"en_US", u"\U00010428\U00010400", u"\U00010400\U00010400", u"\U00010428\U00010428"},
    // no letters, nothing at all
    {"en_US", u"123 ¿?", u"123 ¿?", u"123 ¿?"},
    {"en_US", u"", u"", u""},
};

TEST_F(CaseMapTest, LettersMapByTheThreadLocaleOneUnitForOne) {
  for (const auto& row : kRows) {
    SetThreadLocale(row.locale);
    const String upper = AnsiUpperCase(row.text);
    const String lower = AnsiLowerCase(row.text);
    EXPECT_EQ(Utf8(upper), Utf8(row.upper)) << row.locale << " " << Utf8(row.text);
    EXPECT_EQ(Utf8(lower), Utf8(row.lower)) << row.locale << " " << Utf8(row.text);
    EXPECT_EQ(upper.size(), String(row.text).size()) << Utf8(row.text);
    EXPECT_EQ(lower.size(), String(row.text).size()) << Utf8(row.text);
  }
}

TEST_F(CaseMapTest, UnpairedSurrogatesPassThrough) {
  SetThreadLocale("en_US");
  const String text{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
  EXPECT_EQ(AnsiUpperCase(text), (String{u'A', char16_t(0xD800), u'B', char16_t(0xDC00)}));
  EXPECT_EQ(AnsiLowerCase(u"A\xDC00" u"B"), String(u"a\xDC00" u"b"));
}

// The same text maps differently as the thread's locale changes.
TEST_F(CaseMapTest, FollowsTheThreadLocale) {
  SetThreadLocale("tr_TR.UTF-8");
  EXPECT_EQ(Utf8(AnsiUpperCase(u"i")), "İ");
  SetThreadLocale("de_DE.UTF-8");
  EXPECT_EQ(Utf8(AnsiUpperCase(u"i")), "I");
}

}  // namespace
