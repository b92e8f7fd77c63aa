// The examples of the user's documentation, run. Every tag example of docs/*.md is rendered by the
// real zortf and the text of the document compared with the text the page shows; every terminal
// session is run in a folder that holds what scripts/demo.sh leaves (the sample database
// out/northwind_sample.sqlite and the folder examples/) and the files the page gives; and every
// built-in function and format function of the engine's tables must have a tag example, so that
// a function added later without one fails here. markdown_examples.h describes the marking. The
// examples run with the locale en_US, so that their numbers and dates read as the pages show.

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "cli/run_zortf.h"
#include "expr/function_table.h"
#include "markdown_examples.h"
#include "rtf_text.h"
#include "program/format_table.h"

namespace fs = std::filesystem;
using namespace zortf_test;
using namespace zortf_docs;

namespace {

const fs::path kDocsDir = SourceRoot() / "docs";

std::vector<std::string> PageNames() {
  std::vector<std::string> names;
  if (fs::is_directory(kDocsDir))
    for (const auto& e : fs::directory_iterator(kDocsDir))
      if (e.path().extension() == ".md") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void UseExampleLocale() {
  setenv("LC_ALL", "en_US.UTF-8", 1);
  unsetenv("ZORTF_SOFFICE");
}

std::string Indented(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out += "    " + line + "\n";
  return out.empty() ? "    (nothing)\n" : out;
}

// Whether a program of that name is on the PATH.
bool Installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a command line with /bin/sh in `cwd`, zortf first on the PATH; what it writes to standard
// output and error goes into one text, in the order written.
ZortfResult RunShell(const std::string& command, const fs::path& cwd, const fs::path& bin) {
  const char* path = std::getenv("PATH");
  return RunProgram({"/bin/sh", "-c", command}, cwd, {"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
                    true);
}

// The folder the examples of one page run in: the sample database and a copy of examples/, as
// scripts/demo.sh leaves them, and the files the page gives.
class ExampleFolder {
 public:
  explicit ExampleFolder(const DocPage& page) {
    fs::copy(SourceRoot() / "examples", dir_.path() / "examples", fs::copy_options::recursive);
    fs::create_directory(dir_.path() / "out");
    databaseError_ = BuildDatabase(dir_.path() / "out" / "northwind_sample.sqlite",
                                   ReadFile(SourceRoot() / "examples" / "northwind_sample.sql"));
    for (const DocFile& f : page.files) {
      fs::create_directories((dir_.path() / f.name).parent_path());
      WriteFile(dir_.path() / f.name, f.content);
    }
    fs::create_symlink(ZORTF_EXE, bin_.path() / "zortf");
  }
  const fs::path& path() const { return dir_.path(); }
  const fs::path& bin() const { return bin_.path(); }
  const std::string& databaseError() const { return databaseError_; }

 private:
  TempDir dir_, bin_;
  std::string databaseError_;
};

// Renders a tag example and returns what a reader of the document sees, or the line of zortf's
// error.
std::string RenderTagExample(const DocExample& e, const ExampleFolder& folder, const fs::path& scratch) {
  const std::string body = e.rawInput ? e.input.substr(0, e.input.size() - (e.input.ends_with('\n') ? 1 : 0))
                                      : TypedTextToRtf(e.input.substr(0, e.input.size() - 1));
  const fs::path templateFile = scratch / "fragment.rtf";
  WriteFile(templateFile, RtfDocument(body));
  std::vector<std::string> args{"render", templateFile.string(), "-o", "-"};
  args.insert(args.end(), e.args.begin(), e.args.end());
  const ZortfResult r = RunZortf(args, folder.path());
  // The page shows the message; the lines after it tell where in the template the run failed.
  if (r.status != 0) return r.err.substr(0, r.err.find('\n') + 1);
  if (!e.rawExpected) return RtfText(r.out);
  const std::optional<std::string> rtfBody = RtfBody(r.out);
  return rtfBody ? *rtfBody + "\n" : "(a document without the body of the example)\n" + r.out;
}

class DocPages : public ::testing::TestWithParam<std::string> {};

TEST_P(DocPages, ExamplesGiveTheOutputShown) {
  UseExampleLocale();
  const std::string where = "docs/" + GetParam();
  if (!fs::exists(kDocsDir / GetParam())) GTEST_SKIP() << where << " is gone";
  const DocPage page = ReadDocPage(ReadFile(kDocsDir / GetParam()));
  for (const std::string& p : page.problems) ADD_FAILURE() << where << ", " << p;
  const ExampleFolder folder(page);
  ASSERT_EQ(folder.databaseError(), "");
  TempDir scratch;

  for (const DocExample& e : page.examples) {
    if (e.kind == DocExample::Kind::kTag) {
      const std::string actual = RenderTagExample(e, folder, scratch.path());
      EXPECT_TRUE(SameText(e.expected, actual, false))
          << where << ":" << e.line << ": the tag example\n"
          << Indented(e.input) << "  shows\n" << Indented(e.expected) << "  but gives\n" << Indented(actual);
      continue;
    }
    if (!e.program.empty() && !Installed(e.program)) {
      std::cout << where << ":" << e.line << ": skipped, " << e.program << " is not installed\n";
      continue;
    }
    const std::vector<ShellCommand> commands = ReadSession(e.input, e.line);
    EXPECT_FALSE(commands.empty()) << where << ":" << e.line << ": a session without a \"$ \" command";
    ZortfResult last;
    for (size_t i = 0; i < commands.size(); ++i) {
      const ShellCommand& c = commands[i];
      const bool statusShown = i + 1 < commands.size() && commands[i + 1].command == "echo $?";
      const ZortfResult r = c.command == "echo $?" ? ZortfResult{0, std::to_string(last.status) + "\n", ""}
                                                   : RunShell(c.command, folder.path(), folder.bin());
      EXPECT_TRUE(SameText(c.expected, r.out, true))
          << where << ":" << c.line << ": the command\n"
          << Indented(c.command) << "  shows\n" << Indented(c.expected) << "  but prints\n" << Indented(r.out);
      // Without "$ echo $?" a command that shows zortf's message must fail, and any other succeed.
      const bool showsFailure = c.expected.starts_with("zortf: ");
      if (!statusShown && (r.status == 0) == showsFailure) {
        ADD_FAILURE() << where << ":" << c.line << ": the command\n"
                      << Indented(c.command) << "  ends with the exit status " << r.status << ", but the page shows "
                      << (showsFailure ? "a failure" : "no failure");
      }
      last = r;
    }
  }
}

std::string PageTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Docs, DocPages, ::testing::ValuesIn(PageNames()), PageTestName);

// Whether `text` (upper case) calls `name`: the name, not within a longer name, then "(".
bool Calls(const std::string& text, const std::string& name) {
  auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t after = text.find_first_not_of(' ', at + name.size());
    if ((at == 0 || !nameChar(text[at - 1])) && after != std::string::npos && text[after] == '(') return true;
  }
  return false;
}

TEST(DocExamples, EveryFunctionAndFormatFunctionHasATagExample) {
  std::string fragments;
  for (const std::string& name : PageNames())
    for (const DocExample& e : ReadDocPage(ReadFile(kDocsDir / name)).examples)
      if (e.kind == DocExample::Kind::kTag) fragments += e.input + "\n";
  for (char& c : fragments) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  std::vector<std::string> names;
  // The operators' functions (SYS_...) are documented by their symbols; the unnamed row is
  // reserved, and NOFORMAT only names "no format function".
  for (const auto& row : zortf::kBaseFunctions) {
    const std::string name = zortf::StringToUtf8(row.name);
    if (!name.empty() && !name.starts_with("SYS_")) names.push_back(name);
  }
  for (const auto& row : zortf::kFormatFunctions)
    if (row.id > 0) names.push_back(zortf::StringToUtf8(row.name));
  for (const std::string& name : names)
    EXPECT_TRUE(Calls(fragments, name)) << "no tag example in docs/*.md calls " << name;
}

// The helpers the examples are judged by.

TEST(DocExamples, TextOfARenderedDocument) {
  struct Case {
    std::string rtf, text;
  };
  const Case cases[] = {
      // Paragraphs, escapes and code-page bytes.
      {RtfDocument("a\\\\b \\{x\\}\\par \nc\\'e9\\tab d"), "a\\b {x}\nc\xC3\xA9\td\n"},
      // Control words that stand for characters, and the value run's \lang.
      {RtfDocument("\\lang1033 \\ldblquote q\\rdblquote \\line x"), "\xE2\x80\x9Cq\xE2\x80\x9D\nx\n"},
      // \u with its fallback, also after \uc2, and a character of a \u group.
      {RtfDocument("{\\uc1 \\u1046 \\'3f}{\\uc2 \\u1046 ??}x"), "\xD0\x96\xD0\x96x\n"},
      // Header tables, a field's instruction and other destinations are not text; a field's result is.
      {RtfDocument("{\\field{\\*\\fldinst {HYPERLINK \"u\" }}{\\fldrslt caption}}{\\*\\bkmkstart b}"), "caption\n"},
      // A picture, also one with binary data that holds braces.
      {RtfDocument("[{\\pict\\emfblip\\bin4 }{{ 0A}]"), "[[picture]]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfText(c.rtf), c.text) << c.rtf;
}

TEST(DocExamples, TypedTextBecomesWhatAWordProcessorWrites) {
  EXPECT_EQ(TypedTextToRtf("\\Qr:Name\\ {x}\ttab\nnext"), "\\\\Qr:Name\\\\ \\{x\\}\\tab tab\\par \nnext");
  EXPECT_EQ(TypedTextToRtf("\xE2\x80\x9Cstra\xC3\x9F" "e\xE2\x80\x9D \xD0\x96"), "\\'93stra\\'dfe\\'94 \\u1046?");
  EXPECT_EQ(RtfBody(RtfDocument("x\\par \ny")), "x\\par \ny");
  EXPECT_EQ(RtfBody("{\\rtf1 other}"), std::nullopt);
}

TEST(DocExamples, MarkingOfAPage) {
  const DocPage page = ReadDocPage(
      "<!-- zortf-file data/a.csv -->\n"
      "```csv\nName\nAnn\n```\n"
      "<!-- zortf-example --csv \"A=data/a.csv\" -->\n"
      "```\n\\A:Name\\\n```\n"
      "gives\n"
      "```rtf\n\\lang0 Ann\n```\n"
      "<!-- zortf-examples --var X=1 -->\n"
      "| Function | Tag | Output |\n|---|---|---|\n"
      "| OR | `\\X='1' \\|\\| FALSE\\` | `True` |\n"
      "| none | `\\NEXT(A)\\` | |\n"
      "<!-- zortf-shell requires=soffice -->\n"
      "```console\n$ zortf render a.rtf \\\n  -o -\nzortf: x\n$ echo $?\n2\n```\n"
      "<!-- zortf-example -->\n"
      "<!-- zortf-nonsense -->\n");
  ASSERT_EQ(page.files.size(), 1u);
  EXPECT_EQ(page.files[0].name, "data/a.csv");
  EXPECT_EQ(page.files[0].content, "Name\nAnn\n");
  ASSERT_EQ(page.examples.size(), 4u);
  EXPECT_EQ(page.examples[0].args, (std::vector<std::string>{"--csv", "A=data/a.csv"}));
  EXPECT_EQ(page.examples[0].input, "\\A:Name\\\n");
  EXPECT_FALSE(page.examples[0].rawInput);
  EXPECT_EQ(page.examples[0].expected, "\\lang0 Ann\n");
  EXPECT_TRUE(page.examples[0].rawExpected);
  EXPECT_EQ(page.examples[0].line, 8);
  EXPECT_EQ(page.examples[1].input, "\\X='1' || FALSE\\\n");
  EXPECT_EQ(page.examples[1].expected, "True\n");
  EXPECT_EQ(page.examples[1].line, 17);
  EXPECT_EQ(page.examples[2].expected, "\n");
  EXPECT_EQ(page.examples[3].program, "soffice");
  const std::vector<ShellCommand> session = ReadSession(page.examples[3].input, page.examples[3].line);
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(session[0].command, "zortf render a.rtf \\\n  -o -");
  EXPECT_EQ(session[0].expected, "zortf: x\n");
  EXPECT_EQ(session[1].line, 24);
  EXPECT_EQ(page.problems, (std::vector<std::string>{
                               "line 27: the marking zortf-example is not followed by what it marks",
                               "line 28: unknown marking zortf-nonsense"}));
}

TEST(DocExamples, ComparisonOfTexts) {
  EXPECT_TRUE(SameText("a  \nb\n", "a\nb  \n", false));
  EXPECT_FALSE(SameText("a\nb\n", "a\nb\n\n", false));
  EXPECT_FALSE(SameText("  3\n", "3\n", false));
  EXPECT_TRUE(SameText("1 document written, 0 failed, in ... s\n", "1 document written, 0 failed, in 0.2 s\n", true));
  EXPECT_FALSE(SameText("in ... s\n", "in 0.2 s\nmore\n", true));
  EXPECT_FALSE(SameText("a...b\n", "axxb\n", false));
}

}  // namespace
