// The fragment re-writer: tokens, what each control word becomes, whole groups, and fragments
// that end early or do not balance. The tables here start empty, so numbers go through unchanged.
#include <gtest/gtest.h>

#include "rtfout/fragment_stream.h"
#include "test_support.h"

using namespace zortf;

namespace {

// The fragment rewritten by a re-writer whose document is, or is not, inside a table row.
std::string Rewrite(std::string_view fragment, bool inTable = false) {
  TMemoryStream in, out;
  in.WriteBytes(fragment);
  in.SetPosition(0);
  TZoStream zos(inTable, in);
  zos.SetOutStream(&out);
  EXPECT_TRUE(zos.Process());
  return std::string(out.View());
}

struct RewriteCase {
  std::string_view fragment;
  std::string_view out;
};

void ExpectRewrites(const std::vector<RewriteCase>& cases, bool inTable = false) {
  for (const auto& c : cases) EXPECT_EQ(Rewrite(c.fragment, inTable), c.out) << c.fragment;
}

TEST(FragmentStream, TextAndControlSymbols) {
  ExpectRewrites({
      // plain text is written unchanged, byte for byte
      {"Hello, world.\r\n\xE9\x80", "Hello, world.\r\n\xE9\x80"},
      {"", ""},
      // control symbols and hexadecimal characters, as written
      {"\\{\\}\\\\\\~\\-\\_", "\\{\\}\\\\\\~\\-\\_"},
      {"\\'e9\\'E9\\'zz", "\\'e9\\'E9\\'zz"},
      // words written as read, their case and blank kept
      {"\\FS24 x\\b0\\i-1 y", "\\FS24 x\\b0\\i-1 y"},
      // a hyphen is a parameter's sign only before a digit
      {"\\b-x", "\\b-x"},
      // a word as long as the look-ahead is cut there; the rest is text
      {"\\" + std::string(99, 'q') + "rs", "rs"},
      // a backslash before a line break is a paragraph mark
      {"a\\\nb\\\r\nc", "a\\par b\\par \nc"},
  });
}

TEST(FragmentStream, WordsThatAreDropped) {
  ExpectRewrites({
      // a carriage return stands for the blank that ended a dropped word
      {"{\\b\\*\\unknownword x}", "{\\b\\*\r" "x}"},
      {"\\rtf1\\ansi\\ansicpg1252 x", "\rx"},
      {"\\af31507\\ltrch\\rtlch\\loch\\hich\\dbch\\sectd x", "\rx"},
      {"\\b\\deff0 x", "\\b\rx"},
      // a group that only held dropped words is still written
      {"{\\ansi}", "{}"},
  });
}

TEST(FragmentStream, GroupsLeftOutCopiedOrMerged) {
  ExpectRewrites({
      // a destination that readers leave out when they do not know its word
      {"{\\*\\unknownword x}", ""},
      {"a{\\*\\htmltag64 <p class=\"x\">}b", "ab"},
      {"{\\*\\userprops {\\propname AppVersion}\\proptype30{\\staticval 16.0000}}", ""},
      {"{\\*\\expandedcolortbl;;}", ""},
      {"a{\\info{\\title t}}b", "ab"},
      {"{\\*\\generator Riched20 10.0;}x", "x"},
      {"{\\*\\shppict{\\pict\\pngblip 89504e47}}", "{\\*\\shppict{\\pict\\pngblip 89504e47}}"},
      {"{\\object\\objemb{\\*\\objdata 0102}}", "{\\object\\objemb{\\*\\objdata 0102}}"},
      {"{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}x", "x"},
      // escaped braces do not count, nor a brace after an escaped backslash
      {"{\\pict a\\}b\\{c}d", "{\\pict a\\}b\\{c}d"},
      {"{\\info C:\\\\}x", "x"},
      // nor the two bytes of a hexadecimal character
      {"{\\pict \\'{{}x", "{\\pict \\'{{}x"},
      // nor the bytes of binary data
      {"{\\pict\\bin3 }}{}x", "{\\pict\\bin3 }}{}x"},
      {"{\\pict\\bin2}}}x", "{\\pict\\bin2}}}x"},
      // a block word outside any group is dropped
      {"\\header x", "\rx"},
  });
}

TEST(FragmentStream, ABlockWordAfterWrittenTokensLeavesItsGroupClosed) {
  ExpectRewrites({
      {"{\\b \\header x}y", "{\\b }y"},
      {"{\\b \\pict 0a}y", "{\\b {\\b \\pict 0a}}y"},
      {"{\\b \\fonttbl{\\f0 Arial;}}y", "{\\b }y"},
      {"{\\b {\\i \\footer z}}y", "{\\b {\\i }}y"},
  });
}

TEST(FragmentStream, AWordBeforeSomethingLeftOutStaysDelimited) {
  ExpectRewrites({
      {"{\\b\\htmlrtf0{\\*\\htmltag64}This}", "{\\b This}"},
      {"{\\b\\htmlrtf{\\*\\htmltag4} x}", "{\\b  x}"},
      {"\\b\\rtf1x", "\\b x"},
      {"\\fs20{\\info t}-5", "\\fs20 -5"},
      // nothing to delimit
      {"\\b{\\info t};", "\\b;"},
      {"\\b{\\info t}\\i", "\\b\\i"},
      {"\\'e9{\\info t}x", "\\'e9x"},
  });
}

TEST(FragmentStream, NumbersAndProcedures) {
  ExpectRewrites({
      {"\\f2\\cb3\\cf4 \\s5\\cs6\\ds7\\ts8\\highlight9\\pnf1\\ulc2 x", "\\f2\\cb3\\cf4 \\s5\\cs6\\ds7\\ts8\\highlight9\\pnf1\\ulc2 x"},
      {"\\CF4 x", "\\CF4 x"},
      {"\\row\\pard x\\clcbpat2\\clcfpat3 y", "\\row\\pard x\\clcbpat2\\clcfpat3 y"},
      // without a font table the default font is empty
      {"{\\plain x}", "{\\plain\\f x}"},
      {"\\deff2{\\fonttbl{\\f2 Arial;}}{\\plain x}", "{\\plain\\f1 x}"},
  });
  EXPECT_THROW_MSG(Rewrite("\\f x"), EConvertError, u"'' is not a valid integer value");
  EXPECT_THROW_MSG(Rewrite("\\cf99999999999 x"), EConvertError, u"'99999999999' is not a valid integer value");
}

TEST(FragmentStream, TableWordsInsideATableRow) {
  ExpectRewrites(
      {
          {"\\trowd\\trgaph108\\cellx2000 \\intbl a\\cell b\\cell\\row x", "\r\ra\rb\\line x"},
          {"\\pard x\\par\\pard y", "\\pard\\intbl x\\par\\pard\\intbl y"},
          {"\\clcbpat2\\clcfpat3 x\\page y", "\rx\ry"},
      },
      true);
  ExpectRewrites({{"\\trowd\\trgaph108\\cellx2000 \\intbl a\\cell b\\cell\\row x",
                   "\\trowd\\trgaph108\\cellx2000 \\intbl a\\cell b\\cell\\row x"}});
}

TEST(FragmentStream, BinaryDataOutsideACopiedGroup) {
  ExpectRewrites({
      {"{\\b\\bin3 }{\\x}", "{\\b\\bin3 }{\\x}"},
      {"\\bin4ab}}x", "\\bin4 ab}}x"},
      // the count the fragment really has
      {"\\bin99999999999999 ab", "\\bin2 ab"},
      {"\\bin x", "\\bin0 x"},
  });
}

TEST(FragmentStream, FragmentsThatEndEarlyLeaveNoGroupOpen) {
  ExpectRewrites({
      // control symbols the reader does not know, and a NUL byte, end the fragment there
      {"{\\b a\\|b}c", "{\\b a}"},
      {"{\\b a\\:b}c", "{\\b a}"},
      {std::string_view("{\\b a\0b}c", 9), "{\\b a}"},
      {"{{\\i x", "{{\\i x}}"},
      {"{\\b a\\", "{\\b a}"},
      {"{\\b a\\'e", "{\\b a}"},
      // a pending group opening is never written
      {"a{", "a"},
      {"a{\\*", "a"},
  });
}

TEST(FragmentStream, UnbalancedAndUnclosedGroups) {
  ExpectRewrites({
      // a closing brace the fragment did not open would close a group of the document
      {"a}b}}", "ab"},
      {"}{x}}", "{x}"},
      // a group left out or copied that does not close takes the rest of the fragment with it
      {"a{\\info{\\title t}", "a"},
      {"a{\\pict 0102", "a"},
      {"a{\\b{\\pict 0102", "a{\\b}"},
      // a header table that does not close is merged as far as it goes
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Tim", "{}"},
  });
}

TEST(FragmentStream, NoOutputStream) {
  TMemoryStream in;
  TZoStream zos(false, in);
  EXPECT_FALSE(zos.Process());
}

TEST(FragmentStream, TheLastParagraphMarkIsRemembered) {
  TMemoryStream in, out;
  in.WriteBytes("a\\par b\\par\\pard c");
  in.SetPosition(0);
  out.WriteBytes("123");
  TZoStream zos(false, in);
  zos.SetOutStream(&out);
  ASSERT_TRUE(zos.Process());
  EXPECT_EQ(zos.LastParPosition(), 10);
  EXPECT_EQ(zos.LastParDelimeter(), "");
}

}  // namespace
