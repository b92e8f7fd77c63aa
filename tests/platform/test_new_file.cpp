// New files and replaced files: a name that exists or a link planted at a name is never written
// through, a replaced file takes its name only when complete, and devices and pipes are written
// in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/new_file.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

// Checks CreateNewFile and TReplacementFile against the real file system, with a temporary folder
// for each test. The replacement tests construct a file on a name, write through Stream(), call
// Commit(), and then read the name back with ordinary file calls. Where the folder's entries are
// counted, a total of one shows that no helper file stays beside the result.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(NewFile, EachCallMakesAFileOfItsOwnWithTheUmaskApplied) {
  zortf_test::TempDir dir;
  // The umask belongs to the whole process, so the old value goes back right after the loop. Here
  // 0666 without the bits of 027 leaves 0640, the mode expected below.
  const mode_t old = ::umask(027);
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    auto f = CreateNewFile(dir / "pre-", ".tmp", 0666);
    // The set drops duplicates, so it reaches 50 only if no name was handed out twice.
    names.insert(StringToUtf8(f->FileName()));
  }
  ::umask(old);
  EXPECT_EQ(names.size(), 50u);
  const std::string first = *names.begin();
  const std::string name = fs::path(first).filename().string();
  EXPECT_EQ(name.substr(0, 4), "pre-");
  EXPECT_EQ(name.size(), 4u + 6u + 4u);
  EXPECT_EQ(name.substr(10), ".tmp");
  EXPECT_EQ(fs::status(first).permissions(), fs::perms(0640));
}

TEST(NewFile, CannotBeMadeInAFolderThatIsMissing) {
  zortf_test::TempDir dir;
  try {
    CreateNewFile(dir / "none/x", "", 0600);
    ADD_FAILURE() << "expected EFCreateError";
  } catch (const EFCreateError& e) {
    const std::string message = StringToUtf8(e.Message());
    // Only the start is compared, up to the prefix: the message goes on with the generated part of
    // the name before its closing quote.
    EXPECT_EQ(message.rfind("Cannot create file \"" + (dir / "none/x"), 0), 0u) << message;
    EXPECT_NE(message.find("\". No such file or directory"), std::string::npos) << message;
  }
}

TEST(ReplacementFile, TheNameKeepsTheOldFileUntilCommit) {
  zortf_test::TempDir dir;
  const std::string out = dir / "out.rtf";
  Write(out, "old");
  {
    TReplacementFile file(Utf8ToString(out));
    file.Stream().WriteBytes("new document");
    // Without the flush, the old content at the name could merely mean that the new bytes were
    // still buffered.
    file.Stream().Flush();
    EXPECT_EQ(zortf_test::FileBytes(out), "old");
    file.Commit();
  }
  EXPECT_EQ(zortf_test::FileBytes(out), "new document");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  {
    TReplacementFile abandoned(Utf8ToString(out));
    abandoned.Stream().WriteBytes("half");
  }
  EXPECT_EQ(zortf_test::FileBytes(out), "new document") << "a file never committed changes nothing";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplacementFile, ALinkAtTheNameIsReplacedNotFollowed) {
  zortf_test::TempDir dir;
  const std::string victim = dir / "victim", out = dir / "out.rtf";
  Write(victim, "precious");
  fs::create_symlink(victim, out);
  TReplacementFile file(Utf8ToString(out));
  file.Stream().WriteBytes("document");
  file.Commit();
  EXPECT_EQ(zortf_test::FileBytes(victim), "precious");
  // Reading the name would follow a link, so its own type is checked as well.
  EXPECT_FALSE(fs::is_symlink(out));
  EXPECT_EQ(zortf_test::FileBytes(out), "document");
}

TEST(ReplacementFile, APipeIsWrittenInPlace) {
  zortf_test::TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe blocks until its other end is open, so the reader needs its own thread.
  std::thread reader([&] { received = zortf_test::FileBytes(fifo); });
  {
    TReplacementFile file(Utf8ToString(fifo));
    file.Stream().WriteBytes("through the pipe");
    file.Commit();
  }
  // The reader sees end of file only when the writing end is closed; the block above therefore
  // destroys the file object before this join.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  TReplacementFile null(u"/dev/null");
  null.Stream().WriteBytes("gone");
  null.Commit();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(ReplacementFile, AFolderIsRefused) {
  zortf_test::TempDir dir;
  EXPECT_THROW_MSG(TReplacementFile(Utf8ToString(dir.path().string())), EFCreateError,
                   "Cannot create file \"" + dir.path().string() + "\". Is a directory");
}

}  // namespace
