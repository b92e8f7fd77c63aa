#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "test_support.h"

using namespace zortf;

namespace {

struct CodePageCase {
  int codePage;
  unsigned char byte;
  char16_t ch;
};

// Bytes above 127 differ between the code pages; undefined bytes keep their own value.
const CodePageCase kCases[] = {
    {1252, 0x80, u'\u20AC'},  // euro sign
    {1252, 0xE9, u'\u00E9'},  // e acute
    {1252, 0x9F, u'\u0178'},  // Y diaeresis
    {1252, 0x81, u'\u0081'},  // undefined in 1252
    {1251, 0xC0, u'\u0410'},  // Cyrillic A
    {1251, 0xFF, u'\u044F'},  // Cyrillic ya
    {1250, 0x8A, u'\u0160'},  // S caron
    {1253, 0xC1, u'\u0391'},  // Greek Alpha
};

class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { SetAnsiCodePage(1252); }
};

TEST_F(CodePageTest, DefaultIsWindows1252) { EXPECT_EQ(AnsiCodePage(), 1252); }

TEST_F(CodePageTest, BytesAndCharactersMapBothWays) {
  for (const auto& c : kCases) {
    SetAnsiCodePage(c.codePage);
    EXPECT_EQ(AnsiByteToChar(c.byte), c.ch) << c.codePage << " byte " << int(c.byte);
    EXPECT_EQ(CharToAnsiByte(c.ch), c.byte) << c.codePage << " char " << int(c.ch);
  }
}

TEST_F(CodePageTest, CharacterMissingFromCodePageBecomesQuestionMark) {
  EXPECT_EQ(StringToAnsi(u"a\u0410b\u20ACc"), std::string("a?b\x80" "c"));
  SetAnsiCodePage(1251);
  EXPECT_EQ(StringToAnsi(u"\u0410\u00E9"), std::string("\xC0?"));
  EXPECT_EQ(AnsiToString("\xC0\xE1"), u"\u0410\u0431");
}

TEST_F(CodePageTest, OnlySingleByteWindowsCodePagesAreAccepted) {
  EXPECT_THROW_MSG(SetAnsiCodePage(65001), Exception,
                   u"Code page 65001 is not a single-byte Windows code page");
  EXPECT_EQ(AnsiCodePage(), 1252);
}

}  // namespace
