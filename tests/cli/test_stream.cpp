// zortf render --stream: every golden case over SQLite queries gives the same document when its
// queries are read row by row, and --stream names only queries.
#include <gtest/gtest.h>

#include "run_zortf.h"

using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

const fs::path kGolden = SourceRoot() / "tests" / "golden";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(Stream, GoldenCasesOverQueriesGiveTheSameDocument) {
  std::vector<std::string> covered;
  for (const std::string& name : FolderEntries(kGolden)) {
    const fs::path source = kGolden / name;
    if (!fs::exists(source / "expected.rtf") || !fs::exists(source / "args")) continue;
    std::vector<std::string> args = Lines(ReadFile(source / "args"));
    std::vector<std::string> aliases;
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "--query") aliases.push_back(args[i + 1].substr(0, args[i + 1].find('=')));
    if (aliases.empty()) continue;
    for (const auto& alias : aliases) args.insert(args.end(), {"--stream", alias});

    TempDir work;
    fs::copy(source, work.path(), fs::copy_options::recursive);
    for (const auto& file : FolderEntries(work.path())) {
      if (!file.ends_with(".sqlite.sql")) continue;
      ASSERT_EQ(BuildDatabase(work.path() / file.substr(0, file.size() - 4), ReadFile(work.path() / file)), "");
    }
    ZortfResult r = RunZortf(args, work.path());
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(ReadFile(work.path() / "out.rtf"), ReadFile(source / "expected.rtf")) << name;
    covered.push_back(name);
  }
  // The case made for streaming, with every forward move and a second scan, is among them.
  EXPECT_NE(std::find(covered.begin(), covered.end(), "sqlite_navigation"), covered.end());
}

TEST(Stream, NamesQueriesOnly) {
  TempDir dir;
  WriteFile(dir / "template.rtf", "{\\rtf1 \\\\SCAN(Q)\\\\\\\\Q:d\\\\\\par \\\\ENDSCAN\\\\}");
  WriteFile(dir / "plain.rtf", "{\\rtf1 x}");
  WriteFile(dir / "people.csv", "Name\nAnn\n");
  ASSERT_EQ(BuildDatabase(dir / "db.sqlite", "CREATE TABLE t (d DATETIME); INSERT INTO t VALUES ('2024-01-01'), ('soon');"), "");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--stream", "Q"}, 2, "zortf: --stream Q: no --query gives the dataset Q\n"},
      {{"--csv", "P=people.csv", "--stream", "P"}, 2, "zortf: --stream P: no --query gives the dataset P\n"},
      // A value that does not fit its field fails the run as a data source's error, as when loaded.
      {{"--db", "db.sqlite", "--query", "Q=SELECT d FROM t", "--stream", "q"}, 2,
       "zortf: query Q, row 2, column d: the text 'soon' is not a date and time\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"render", "template.rtf", "-o", "out.rtf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunZortf(args, dir.path());
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(fs::exists(dir / "out.rtf"));
  }
  // A row the template never reaches is never read.
  auto unread = RunZortf({"render", "plain.rtf", "-o", "-", "--db", "db.sqlite", "--query", "Q=SELECT d FROM t",
                          "--stream", "Q"}, dir.path());
  EXPECT_EQ(unread.status, 0) << unread.err;
  auto check = RunZortf({"check", "template.rtf", "--stream", "Q"}, dir.path());
  EXPECT_EQ(check.err, "zortf: unknown option --stream (zortf --help lists them)\n");
}

}  // namespace
