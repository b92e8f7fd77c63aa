// The golden cases: each folder under tests/golden/ holds a template, its data, the command line
// (`args`, one argument a line, paths relative to the folder) and what must come out: the document
// (`expected.rtf`), or the error on standard error (`expected-error.txt`) with the exit status
// (`expected-status`), and for check the answer on standard output (`expected-stdout.txt`). The
// lines of standard error that say where a report failed (indented by two blanks) are compared with
// `expected-place.txt` where a case has one, the others with `expected-error.txt`.
// Every expected document has balanced groups; where a case has `expected.txt`, LibreOffice (when
// installed) reads its document and extracts exactly that text, and where it has `expected-pages`,
// lays it out on that many pages.
// A file named <name>.sqlite.sql is an SQL script that becomes the database <name>.sqlite first.
// Every case runs the real zortf in a copy of its folder. With ZORTF_ACCEPT=1 the expected files
// are rewritten from what came out: review the differences before keeping them.
#include <cstdlib>
#include <filesystem>

#include "cli/run_zortf.h"
#include "libreoffice.h"

namespace fs = std::filesystem;
using namespace zortf_test;

namespace {

const fs::path kCasesDir = fs::path(ZORTF_SOURCE_ROOT) / "tests" / "golden";

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kCasesDir))
    if (e.is_directory() && fs::exists(e.path() / "args")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ReadArgs(const fs::path& file) {
  std::vector<std::string> args;
  std::string text = ReadFile(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) args.push_back(line);
    start = end + 1;
  }
  return args;
}

// The file that -o names, or "" for standard output and for commands without one.
std::string OutputArg(const std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if ((args[i] == "-o" || args[i] == "--output") && args[i + 1] != "-") return args[i + 1];
  return {};
}

// Standard error split into the messages and the indented lines that say where.
struct SplitError {
  std::string messages;
  std::string places;
};

SplitError SplitStandardError(const std::string& err) {
  SplitError split;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    end = end == std::string::npos ? err.size() : end + 1;
    (err.compare(start, 2, "  ") == 0 ? split.places : split.messages) += err.substr(start, end - start);
    start = end;
  }
  return split;
}

bool Accepting() {
  const char* v = std::getenv("ZORTF_ACCEPT");
  return v && std::string(v) == "1";
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, Case) {
  const fs::path source = kCasesDir / GetParam();
  // A case removed since the tests were listed; the next build lists them again.
  if (!fs::exists(source / "args")) GTEST_SKIP() << "the case " << GetParam() << " is gone";
  TempDir work;
  fs::copy(source, work.path(), fs::copy_options::recursive);
  for (const auto& name : FolderEntries(work.path())) {
    std::string suffix = ".sqlite.sql";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      ASSERT_EQ(BuildDatabase(work.path() / name.substr(0, name.size() - 4), ReadFile(work.path() / name)), "");
    }
  }
  const std::vector<std::string> before = FolderEntries(work.path());
  const std::vector<std::string> args = ReadArgs(source / "args");
  const std::string output = OutputArg(args);

  ZortfResult r = RunZortf(args, work.path());
  std::string document = output.empty() ? r.out : ReadFile(work.path() / output);

  if (Accepting()) {
    for (const char* f : {"expected.rtf", "expected-error.txt", "expected-place.txt", "expected-status",
                          "expected-stdout.txt"})
      fs::remove(source / f);
    if (r.status == 0 && (!output.empty() || std::find(args.begin(), args.end(), "-") != args.end())) {
      WriteFile(source / "expected.rtf", document);
    } else if (r.status == 0) {
      WriteFile(source / "expected-stdout.txt", r.out);
    } else {
      const SplitError split = SplitStandardError(r.err);
      WriteFile(source / "expected-error.txt", split.messages);
      if (!split.places.empty()) WriteFile(source / "expected-place.txt", split.places);
      WriteFile(source / "expected-status", std::to_string(r.status) + "\n");
    }
    GTEST_SKIP() << "expected files of " << GetParam() << " rewritten";
  }

  bool anyExpectation = false;
  if (fs::exists(source / "expected.rtf")) {
    anyExpectation = true;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(document, ReadFile(source / "expected.rtf"));
  }
  if (fs::exists(source / "expected-stdout.txt")) {
    anyExpectation = true;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadFile(source / "expected-stdout.txt"));
  }
  if (fs::exists(source / "expected-error.txt")) {
    anyExpectation = true;
    ASSERT_TRUE(fs::exists(source / "expected-status")) << "a failing case needs expected-status";
    EXPECT_EQ(r.status, std::stoi(ReadFile(source / "expected-status")));
    const SplitError split = SplitStandardError(r.err);
    EXPECT_EQ(split.messages, ReadFile(source / "expected-error.txt"));
    if (fs::exists(source / "expected-place.txt")) {
      EXPECT_EQ(split.places, ReadFile(source / "expected-place.txt"));
    }
    EXPECT_EQ(r.out, "");
    // A failed run leaves nothing behind: no output file, no temporary file.
    EXPECT_EQ(FolderEntries(work.path()), before);
  }
  EXPECT_TRUE(anyExpectation) << "the case has no expected file; run it once with ZORTF_ACCEPT=1";
}

std::string CaseTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(CaseNames()), CaseTestName);

// Whether every "{" of the RTF text is closed by a "}" and no "}" closes more than was opened;
// escaped braces and the characters after a backslash do not count.
bool GroupsBalance(const std::string& rtf) {
  long depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\')
      ++i;
    else if (rtf[i] == '{')
      ++depth;
    else if (rtf[i] == '}' && --depth < 0)
      return false;
  }
  return depth == 0;
}

// The expected documents are checked in one LibreOffice run, which is what takes the time.
TEST(GoldenDocuments, AreBalancedAndReadByLibreOffice) {
  TempDir work;
  std::vector<fs::path> readable;
  for (const std::string& name : CaseNames()) {
    const fs::path document = kCasesDir / name / "expected.rtf";
    if (!fs::exists(document)) continue;
    EXPECT_TRUE(GroupsBalance(ReadFile(document))) << name;
    if (!fs::exists(kCasesDir / name / "expected.txt")) continue;
    readable.push_back(work.path() / (name + ".rtf"));
    fs::copy_file(document, readable.back());
  }
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_TRUE(ConvertToText(readable, work.path() / "text", work.path() / "profile"));
  std::vector<fs::path> paged;
  for (const fs::path& document : readable) {
    std::string text = ReadFile(work.path() / "text" / (document.stem().string() + ".txt"));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    EXPECT_EQ(text, ReadFile(kCasesDir / document.stem() / "expected.txt")) << document.stem();
    if (fs::exists(kCasesDir / document.stem() / "expected-pages")) paged.push_back(document);
  }
  if (paged.empty()) return;
  ASSERT_TRUE(ConvertToPdf(paged, work.path() / "pdf", work.path() / "profile"));
  for (const fs::path& document : paged) {
    const fs::path pdf = work.path() / "pdf" / (document.stem().string() + ".pdf");
    const fs::path info = work.path() / "pdfinfo.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf.string() + "' > '" + info.string() + "'").c_str()), 0);
    const std::string text = ReadFile(info);
    const size_t at = text.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::stoi(text.substr(at + 6)), std::stoi(ReadFile(kCasesDir / document.stem() / "expected-pages")))
        << document.stem();
  }
}

}  // namespace
