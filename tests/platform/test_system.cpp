// Temporary files and opening a file with the desktop.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "platform/shell_open.h"
#include "test_support.h"

using namespace zortf;

namespace {

// An opener script that exits with the given status.
std::string Opener(const zortf_test::TempDir& dir, int status) {
  std::string path = dir / ("open" + std::to_string(status) + ".sh");
  std::ofstream(path) << "#!/bin/sh\necho \"$1\" > \"" << (dir / "opened") << "\"\nexit " << status << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(ShellOpen, OutcomeOfTheOpenerMapsToResultCodes) {
  zortf_test::TempDir dir;
  std::string doc = dir / "it's a report.rtf";
  std::ofstream(doc) << "{\\rtf1}";
  struct Row {
    int status;
    uintptr_t result;
  };
  const Row rows[] = {{0, kShellSuccess}, {2, kShellFileNotFound}, {3, kShellNoAssociation},
                      {4, kShellNoAssociation}, {1, kShellUnknownFailure}};
  for (const auto& row : rows) {
    setenv("ZORTF_OPEN", Opener(dir, row.status).c_str(), 1);
    EXPECT_EQ(ShellOpen(Utf8ToString(doc)), row.result) << "exit status " << row.status;
  }
  std::ifstream opened(dir / "opened");
  std::string line;
  std::getline(opened, line);
  EXPECT_EQ(line, doc) << "the file name arrives as one argument, untouched";
  EXPECT_GT(kShellSuccess, 32u);

  EXPECT_EQ(ShellOpen(Utf8ToString(dir / "missing.rtf")), kShellFileNotFound);
  setenv("ZORTF_OPEN", (dir / "no-such-opener").c_str(), 1);
  EXPECT_EQ(ShellOpen(Utf8ToString(doc)), kShellNoAssociation);
  unsetenv("ZORTF_OPEN");
}

TEST(Files, UniqueTemporaryFilesUseThreeCharactersOfThePrefix) {
  zortf_test::TempDir dir;
  setenv("TMPDIR", dir.path().c_str(), 1);
  EXPECT_EQ(TempDirectory(), Utf8ToString(dir.path().string() + "/"));
  String a = CreateUniqueTempFile(u"zortf");
  unsetenv("TMPDIR");
  std::string name = std::filesystem::path(StringToUtf8(a)).filename().string();
  EXPECT_EQ(name.substr(0, 3), "zor");
  EXPECT_NE(name.substr(0, 4), "zort");
  EXPECT_TRUE(FileExists(a));
  EXPECT_EQ(FileSize(a), 0);
  EXPECT_TRUE(DeleteFile(a));
  EXPECT_FALSE(FileExists(a));
  EXPECT_TRUE(DirectoryExists(Utf8ToString(dir.path().string())));
  EXPECT_FALSE(FileExists(Utf8ToString(dir.path().string()))) << "a folder is not a file";
}

}  // namespace
