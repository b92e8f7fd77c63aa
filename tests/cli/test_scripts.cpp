// Every script through the command: a Shift-JIS template filled from SQLite, numbers of a locale
// whose separators the code page lacks, Cyrillic values in a Western template, and the locale
// names the command takes. LibreOffice reads back what a user would see.
#include <gtest/gtest.h>

#include "libreoffice.h"
#include "run_zortf.h"

using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

class Scripts : public ::testing::Test {
 protected:
  ZortfResult Run(const std::vector<std::string>& args) { return RunZortf(args, dir_.path()); }
  // The text LibreOffice reads from each document, in order (its byte order mark left out).
  std::vector<std::string> TextOf(const std::vector<std::string>& names) {
    std::vector<fs::path> files;
    for (const auto& n : names) files.push_back(dir_.path() / n);
    EXPECT_TRUE(ConvertToText(files, dir_.path() / "text", dir_.path() / "profile"));
    std::vector<std::string> texts;
    for (const auto& f : files) {
      std::string t = ReadText(dir_.path() / "text" / (f.stem().string() + ".txt"));
      if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
      texts.push_back(t);
    }
    return texts;
  }

  TempDir dir_;
};

// As a Japanese word processor saves it: code page 932, a font of the Japanese set, every
// character two escaped bytes. 予 is 97 5C, 表 95 5C, ソ 83 5C: each second byte a backslash.
const std::string kShiftJis =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\n"
    "\\pard\\f0 \\'97\\'5c\\'95\\'5c\\\\Qr:Name\\\\\\'83\\'5c\\par\n"
    "\\\\SCAN(Qr2)\\\\\\'83\\'5c\\\\Qr2:Item\\\\\\'97\\'5c\\par\n\\\\ENDSCAN\\\\"
    "\\\\IF(Qr:Name='\\'97\\'5c\\'95\\'5c\\'83\\'5c')\\\\\\'88\\'ea\\'92\\'76\\\\ELSE\\\\no\\\\ENDIF\\\\\\par\n}\n";

TEST_F(Scripts, ShiftJisTemplateFilledFromSqlite) {
  WriteFile(dir_ / "jp.rtf", kShiftJis);
  ASSERT_EQ(BuildDatabase(dir_ / "jp.sqlite",
                          "CREATE TABLE Customers (Name TEXT); INSERT INTO Customers VALUES ('予表ソ');"
                          "CREATE TABLE Items (Item TEXT); INSERT INTO Items VALUES ('表示'), ('ソフト\\{}');"),
            "");
  const ZortfResult r = Run({"render", "jp.rtf", "-o", "jp-out.rtf", "--db", "jp.sqlite", "--query",
                             "Qr=SELECT Name FROM Customers", "--query", "Qr2=SELECT Item FROM Items"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string out = ReadFile(dir_ / "jp-out.rtf");
  EXPECT_NE(out.find("\\lang0 \\'97\\'5C\\'95\\'5C\\'83\\'5C\\'83\\'5c"), std::string::npos) << out;
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  EXPECT_EQ(TextOf({"jp-out.rtf"})[0],
            "予表予表ソソ\n"
            "ソ表示予\n"
            "ソソフト\\{}予\n"
            "一致\n");
}

TEST_F(Scripts, ValuesKeepTheCharactersTheCodePageLacks) {
  WriteFile(dir_ / "num.rtf",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
            "\\pard\\f0 \\\\FNUM(1234.5)\\\\ \\\\FCUR(1234.5)\\\\ \\\\Name\\\\\\par\n}\n");
  const ZortfResult fr = Run({"render", "num.rtf", "-o", "fr.rtf", "--locale", "fr_FR", "--var", "Name=Жанна"});
  ASSERT_EQ(fr.status, 0) << fr.err;
  const ZortfResult de = Run({"render", "num.rtf", "-o", "de.rtf", "--locale", "de", "--var", "Name=Ελένη"});
  ASSERT_EQ(de.status, 0) << de.err;
  EXPECT_NE(ReadFile(dir_ / "fr.rtf").find("{\\uc1 1\\u8239 \\'3F234,50}"), std::string::npos);
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const auto texts = TextOf({"fr.rtf", "de.rtf"});
  EXPECT_EQ(texts[0], "1\u202F234,50 1\u202F234,50 \u20AC Жанна\n");
  EXPECT_EQ(texts[1], "1.234,50 1.234,50 \u20AC Ελένη\n");
}

TEST_F(Scripts, UnknownLocalesAreUsageErrors) {
  WriteFile(dir_ / "t.rtf", "{\\rtf1\\ansi x}");
  for (const char* name : {"xx_YY", "nonsense", "en_YY", ""}) {
    const ZortfResult r = Run({"render", "t.rtf", "-o", "out.rtf", "--locale", name});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.err, std::string("zortf: --locale ") + name + ": no such locale\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.rtf"));
  }
  for (const char* name : {"de", "de_DE", "de-AT", "fr_FR.UTF-8", "C", "POSIX", "ja_JP"})
    EXPECT_EQ(Run({"render", "t.rtf", "-o", "out.rtf", "--locale", name}).status, 0) << name;
}

}  // namespace
