#include <gtest/gtest.h>

#include <thread>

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

TEST_F(CodePageTest, OnlyWindowsAnsiCodePagesAreAccepted) {
  for (int codePage : {65001, 437, 1234})
    EXPECT_THROW_MSG(SetAnsiCodePage(codePage), Exception,
                     u"Code page " + IntToStr(codePage) +
                         u" is not a Windows ANSI code page (874, 932, 936, 949, 950, 1250 to 1258)");
  EXPECT_EQ(AnsiCodePage(), 1252);
}

// A character of a double-byte code page and its two bytes; the second byte of several is a
// backslash or a brace.
struct PairCase {
  int codePage;
  const char* bytes;
  char16_t ch;
};
const PairCase kPairs[] = {
    {932, "\x97\x5C", u'\u4E88'},  // 予
    {932, "\x95\x5C", u'\u8868'},  // 表
    {932, "\x83\x5C", u'\u30BD'},  // ソ
    {932, "\x81\x67", u'\u201C'},  // left double quotation mark
    {936, "\xC4\xE3", u'\u4F60'},  // 你
    {949, "\xC7\xD1", u'\uD55C'},  // 한
    {950, "\xA5\x5C", u'\u529F'},  // 功
    {950, "\xA1\x7B", u'\uFE43'},  // ﹃, an opening brace as second byte
    {936, "\x81\x7D", u'\u4E87'},  // 亇, a closing brace as second byte
};

TEST_F(CodePageTest, DoubleByteCodePagesReadAndWritePairs) {
  for (const auto& c : kPairs) {
    SetAnsiCodePage(c.codePage);
    SCOPED_TRACE(c.codePage);
    EXPECT_TRUE(AnsiIsDoubleByte());
    const auto lead = static_cast<unsigned char>(c.bytes[0]), trail = static_cast<unsigned char>(c.bytes[1]);
    EXPECT_TRUE(AnsiLeadByte(lead));
    EXPECT_EQ(AnsiPairToChar(lead, trail), c.ch);
    unsigned char out[2] = {0, 0};
    ASSERT_EQ(CharToAnsiBytes(c.ch, out), 2);
    EXPECT_EQ(out[0], lead);
    EXPECT_EQ(out[1], trail);
    EXPECT_EQ(AnsiToString(std::string("a") + c.bytes + "\\"), u"a" + String(1, c.ch) + u"\\");
    EXPECT_EQ(StringToAnsi(u"a" + String(1, c.ch) + u"\u00E0"), std::string("a") + c.bytes + "?");
  }
  // ASCII is itself, and half-width katakana are single bytes of 932.
  SetAnsiCodePage(932);
  EXPECT_FALSE(AnsiLeadByte('\\'));
  EXPECT_EQ(AnsiByteToChar(0x5C), u'\\');
  EXPECT_EQ(AnsiByteToChar(0xB1), u'\uFF71');
  unsigned char out[2];
  EXPECT_EQ(CharToAnsiBytes(u'\uFF71', out), 1);
  EXPECT_EQ(out[0], 0xB1);
  // A lead byte alone is no character: the code unit of its value has no bytes.
  EXPECT_EQ(CharToAnsiBytes(u'\u0097', out), 0);
  SetAnsiCodePage(1252);
  EXPECT_FALSE(AnsiIsDoubleByte());
  EXPECT_EQ(CharToAnsiBytes(u'\u4E88', out), 0);
}

TEST_F(CodePageTest, ScopeGivesOneThreadItsOwnCodePage) {
  {
    TCodePageScope scope(1251);
    EXPECT_EQ(AnsiCodePage(), 1251);
    int other = 0;
    std::thread([&] { other = AnsiCodePage(); }).join();
    EXPECT_EQ(other, 1252);
    {
      TCodePageScope inner(932);
      EXPECT_EQ(AnsiCharset(), 128);
    }
    EXPECT_EQ(AnsiCharset(), 204);
  }
  EXPECT_EQ(AnsiCodePage(), 1252);
  EXPECT_THROW(TCodePageScope(65001), Exception);
}

}  // namespace
