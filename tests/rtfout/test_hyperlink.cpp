// Hyperlinks from data: whatever a value holds, its target stays one quoted argument of the
// HYPERLINK instruction (no quote or backslash of its own ends it or adds a switch), and control
// characters reach neither the target nor the caption. LibreOffice reads such a document back
// with the link and the text the data gave.
#include <gtest/gtest.h>

#include <fstream>

#include "libreoffice.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;
using namespace std::literals;
namespace fs = std::filesystem;

namespace {

// The document {\rtf1 \\FLNK(D:Link)\\} rendered with the dataset D of one record holding `value`
// in its field Link.
std::string RenderLinkField(std::u16string_view value) {
  TMemDataSet data(u"D", {{u"Link", TFieldType::ftString}});
  data.AppendRecord({String(value)});
  return Render("{\\rtf1 \\\\FLNK(D:Link)\\\\}", {&data});
}

struct LinkCase {
  const char* what;
  std::u16string_view value;
  const char* target;   // between the quotes of the instruction
  const char* caption;  // the field result after "\lang0 "
};

TEST(Hyperlink, TargetIsOneQuotedArgumentWhateverTheValueHolds) {
  const LinkCase cases[] = {
      // quotes and backslashes as a URL writes them
      {"a quote cannot add a switch", u"http://x\" \\o \"tip", "http://x%22 %5Co %22tip",
       R"(http://x" \\o "tip)"},
      {"a path keeps its blanks", u"C:\\My Files\\a.doc|Open it", "C:%5CMy Files%5Ca.doc", "Open it"},
      {"a backslash at the end", u"http://x/\\", "http://x/%5C", R"(http://x/\\)"},
      {"a backslash before a quote", u"a\\\"b|c", "a%5C%22b", "c"},
      // tab to carriage return as %hh in the target, as control words in the caption
      {"tab to carriage return", u"u\tv\nw\vx\fy\rz|t\tu\rv", "u%09v%0Aw%0Bx%0Cy%0Dz", "t\\tab u\\par v"},
      // the other control characters left out of both
      {"NUL, ESC, DEL, SOH", u"a\0b\x1B\x7F\x01" u"c|x\0y\x1Bz"sv, "abc", "xyz"},
      {"caption from a target with them", u"a\0\"b"sv, "a%22b", "a\"b"},
      // everything else as before
      {"braces, blanks, accents", u"https://example.com/a b?q={1}&r=%22|Caf\u00E9 {x}",
       R"(https://example.com/a b?q=\{1\}&r=%22)", R"(Caf\'E9 \{x\})"},
      {"a bar first leaves both empty", u"|caption", "", ""},
  };
  for (const auto& c : cases) {
    const std::string field = std::string("{\\field{\\*\\fldinst {\\lang0 HYPERLINK \"") + c.target +
                              "\" }}{\\fldrslt \\lang0 " + c.caption + "}}";
    EXPECT_EQ(RenderLinkField(c.value), "{\\rtf1 " + field + "}") << c.what;
    // The same value as a report variable's text.
    TZoRTF report;
    report.CreateVar(u"V", String(c.value));
    EXPECT_EQ(Render(report, "{\\rtf1 \\\\FLNK(V)\\\\}"), "{\\rtf1 " + field + "}") << c.what;
  }
}

// As ConvertToText, to <outDir>/<stem>.fodt: the flat XML document, which keeps each link's target
// as LibreOffice read it.
bool ConvertToFlatXml(const fs::path& file, const fs::path& outDir, const fs::path& profileDir) {
  const std::string cmd = "soffice -env:UserInstallation=file://" + profileDir.string() +
                          " --headless --convert-to fodt --outdir '" + outDir.string() + "' '" + file.string() +
                          "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The links of a flat XML document: each one's target, followed by " +" and the name of each
// attribute other than the target and its styles (a switch of the instruction adds one, such as a
// target frame).
std::vector<std::string> LinksOf(const std::string& xml) {
  std::vector<std::string> links;
  for (size_t at = xml.find("<text:a "); at != std::string::npos; at = xml.find("<text:a ", at + 1)) {
    const std::string tag = xml.substr(at, xml.find('>', at) - at);
    std::string target, extra;
    // Each attribute: a blank, its name, '="', its value, '"'.
    for (size_t name = tag.find(' '); name != std::string::npos;) {
      const size_t equals = tag.find("=\"", name);
      const size_t close = tag.find('"', equals + 2);
      const std::string key = tag.substr(name + 1, equals - name - 1);
      if (key == "xlink:href")
        target = tag.substr(equals + 2, close - equals - 2);
      else if (key != "xlink:type" && !key.starts_with("text:"))
        extra += " +" + key;
      name = tag.find(' ', close);
    }
    links.push_back(target + extra);
  }
  return links;
}

TEST(HyperlinkInLibreOffice, DataWithQuotesBackslashesAndControlsKeepsItsLinksAndText) {
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  TMemDataSet data(u"D", {{u"Text", TFieldType::ftString}, {u"Link", TFieldType::ftString},
                          {u"Path", TFieldType::ftString}});
  data.AppendRecord({String(u"n\0u\x1B" u"e\x7F" u"d\x01 \"q\" C:\\dir"sv),
                     String(u"http://x\" \\o \"tip\0\x1B|Cap\0tion \"\\\x1B"sv),
                     String(u"C:\\My Files\\a.doc|Open"sv)});
  const std::string document = Render(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 "
      "\\pard A \\\\D:Text\\\\ B\\par\n"
      "\\pard \\\\FLNK(D:Link)\\\\\\par\n"
      "\\pard \\\\FLNK(D:Path)\\\\\\par\n}",
      {&data});
  TempDir dir;
  const fs::path rtf = dir.path() / "links.rtf";
  std::ofstream(rtf, std::ios::binary) << document;

  ASSERT_TRUE(ConvertToFlatXml(rtf, dir.path(), dir.path() / "profile"));
  const std::vector<std::string> expected{"http://x%22 %5Co %22tip", "C:%5CMy Files%5Ca.doc"};
  EXPECT_EQ(LinksOf(ReadText(dir.path() / "links.fodt")), expected);

  ASSERT_TRUE(ConvertToText({rtf}, dir.path() / "text", dir.path() / "profile"));
  std::string text = ReadText(dir.path() / "text" / "links.txt");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  EXPECT_EQ(text, "A nued \"q\" C:\\dir B\nCaption \"\\\nOpen\n");
}

}  // namespace
