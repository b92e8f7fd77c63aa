// The template buffer and its cursor, and the names the component makes for files.
#include <gtest/gtest.h>

#include <fstream>

#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;

namespace {

class Cursor : public TZoRTF {
 public:
  explicit Cursor(std::string_view bytes) {
    SetTemplateBuffer(ByteArray(bytes), static_cast<int>(bytes.size()));
    LoadTemplate();
  }
  std::string ReadAll(int n) {
    std::string r;
    for (int i = 0; i < n; ++i) {
      uint8_t ch = 0;
      ReadChar(ch);
      r += static_cast<char>(ch);
    }
    return r;
  }
};

struct ReadCase {
  std::string_view bytes;
  int reads;
  std::string_view expected;
};

TEST(TemplateCursor, ReadCharPassesOverControlBytesButNotLineFeedsAndTabs) {
  const ReadCase cases[] = {
      // carriage return passed over, line feed returned
      {"\r\na", 2, "\na"},
      {"\ta", 2, "\ta"},
      {"\x01\x1F" "b", 1, "b"},
      // at and past the end: 26
      {"x", 3, "x\x1A\x1A"},
      {"", 1, "\x1A"},
      // a control byte that is the very last byte is returned
      {"a\r", 2, "a\r"},
      {"\x1A" "c", 1, "c"},
  };
  for (const auto& c : cases) {
    Cursor cur(c.bytes);
    EXPECT_EQ(cur.ReadAll(c.reads), c.expected) << "bytes: " << testing::PrintToString(std::string(c.bytes));
  }
}

struct PeekCase {
  std::string_view bytes;
  int from;
  int n;
  std::u16string_view expected;
};

TEST(TemplateCursor, PeekTextPassesOverControlBytesIncludingLineFeeds) {
  const PeekCase cases[] = {
      {"xy", 1, 4, u"xy\x1A\x1A"},
      {"\\pa\r\nr ", 1, 5, u"\\par "},
      {"a\tb", 1, 3, u"a\tb"},
      {"ab\r", 2, 3, u"b\r\x1A"},  // the last byte counts even when it is a control byte
      {"abc", 4, 2, u"\x1A\x1A"},
      {"\x80\xE9", 1, 2, u"\u20AC\u00E9"},  // through the code page
  };
  for (const auto& c : cases) {
    Cursor cur(c.bytes);
    cur.SetPnt(c.from);
    EXPECT_EQ(cur.PeekText(c.n), c.expected) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(cur.Pnt(), c.from) << "peeking does not move the cursor";
  }
}

TEST(TemplateCursor, EmptyTemplateFileLoadsWithLengthZero) {
  zortf_test::TempDir dir;
  std::ofstream(dir / "empty.rtf").close();
  TZoRTF r;
  r.SetInFile(Utf8ToString(dir / "empty.rtf"));
  r.LoadTemplate();
  EXPECT_EQ(r.Lent(), 0);
  EXPECT_EQ(r.Pnt(), 1);
  EXPECT_TRUE(r.AtTemplateEnd());
}

TEST(TemplateCursor, BufferIsReferencedNotCopied) {
  ByteArray bytes(std::string_view("{\\rtf1 x}"));
  TZoRTF r;
  r.SetTemplateBuffer(bytes, 9);
  EXPECT_EQ(r.TemplateBytes().data(), bytes.data());
  EXPECT_EQ(bytes.use_count(), 2);
  r.FreeTemplate();
  EXPECT_EQ(bytes.use_count(), 1);
}

// True when name is head, then from minDigits to maxDigits upper-case hexadecimal digits, then tail.
bool HexBetween(const std::string& name, const std::string& head, size_t minDigits, size_t maxDigits,
                const std::string& tail) {
  if (name.size() < head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  return digits.size() >= minDigits && digits.size() <= maxDigits &&
         digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

TEST(FileNames, CreateFileNameComposesDirectoryPrefixAndHexDigits) {
  zortf_test::TempDir dir;
  std::string base = dir.path().string();
  TZoRTF r;
  // The tick count without leading zeros (1 to 8 digits), then exactly 4 digits of a random number.
  std::string two = StringToUtf8(r.CreateFileName(Utf8ToString(base), u"Inv"));
  EXPECT_TRUE(HexBetween(two, base + "/Inv", 5, 12, ".doc")) << two;
  EXPECT_NE(two.substr(base.size() + 4, 1), "0") << "leading zeros of the tick count are removed";
  std::string three = StringToUtf8(r.CreateFileName(u"", u"Inv", u"rtf"));
  EXPECT_TRUE(HexBetween(three, "Inv", 5, 12, ".rtf")) << three;
  std::string dotted = StringToUtf8(r.CreateFileName(Utf8ToString(base + "/"), u"A", u".txt"));
  EXPECT_TRUE(HexBetween(dotted, base + "/A", 5, 12, ".txt")) << dotted;
  std::string bare = StringToUtf8(r.CreateFileName(u"", u"B", u""));
  EXPECT_TRUE(HexBetween(bare, "B", 5, 12, "")) << bare;
  EXPECT_FALSE(std::filesystem::exists(two)) << "the file is not created";
}

TEST(FileNames, CreateFileNameRefusesAMissingDirectory) {
  TZoRTF r;
  EXPECT_THROW_MSG(r.CreateFileName(u"/no/such/dir", u"Inv"), EIOError,
                   u"CreateFileName: directory /no/such/dir does not exist");
}

TEST(FileNames, CreateTmpFileNameMakesAnEmptyUniqueFile) {
  zortf_test::TempDir dir;
  setenv("TMPDIR", dir.path().c_str(), 1);
  TZoRTF r;
  String a = r.CreateTmpFileName(u"zorro"), b = r.CreateTmpFileName(u"zorro");
  unsetenv("TMPDIR");
  EXPECT_NE(a, b);
  for (const auto& name : {a, b}) {
    std::filesystem::path p(StringToUtf8(name));
    EXPECT_EQ(p.parent_path(), dir.path());
    EXPECT_EQ(p.filename().string().substr(0, 3), "zor");
    EXPECT_TRUE(std::filesystem::is_regular_file(p));
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
  }
}

}  // namespace
