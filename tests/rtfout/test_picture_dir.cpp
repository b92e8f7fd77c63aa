// The picture folder: with PictureDir set, a picture file named in a template is loaded only when
// it lies inside that folder once "..", "." and symbolic links are resolved; any other is written
// as a picture file that cannot be loaded. Without the setting every file is read as before. The
// file is opened from the folder itself, so a link swapped while the run goes on cannot bring in a
// file from outside, whether the kernel checks the open (openat2) or the folder is walked name by
// name (kernels without it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <thread>

#include "picture_samples.h"
#include "platform/exception.h"
#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

// Outside pictures are green, 7 by 5; inside ones red and blue, 4 by 3.
const Bytes& InsideBmp() {
  static const Bytes bmp = Bmp24(4, 3, [](int x, int y) { return RedBlue(x, y, 4); });
  return bmp;
}
const Bytes& OutsideBmp() {
  static const Bytes bmp = Bmp24(7, 5, [](int, int) { return TRgb{0, 255, 0}; });
  return bmp;
}

// What a run that named one swapped file many times wrote for it, each part counted by its kind,
// and the swaps made meanwhile.
struct SwapRace {
  int swaps = 0;
  int inside = 0;
  int outside = 0;
  int refused = 0;
  int other = 0;
};

class PictureDir : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root.path() / "pics" / "sub");
    fs::create_directories(root.path() / "pics-old");
    const Bytes bmp = Bmp24(4, 3, [](int x, int y) { return RedBlue(x, y, 4); });
    WriteBytes(root.path() / "pics" / "logo.bmp", bmp);
    WriteBytes(root.path() / "pics-old" / "logo.bmp", bmp);
    WriteBytes(root.path() / "secret.bmp", bmp);
    fs::create_symlink(root.path() / "secret.bmp", root.path() / "pics" / "link.bmp");
    fs::create_directory_symlink(root.path(), root.path() / "pics" / "up");
    fs::create_symlink("../secret.bmp", root.path() / "pics" / "rel.bmp");
    fs::create_symlink("logo.bmp", root.path() / "pics" / "alias.bmp");
    fs::create_symlink(root.path() / "pics" / "logo.bmp", root.path() / "pics" / "sub" / "abs.bmp");
    fs::create_directory_symlink("..", root.path() / "pics" / "sub" / "parent");
    WriteBytes(root.path() / "pics" / "in.bmp", InsideBmp());
    WriteBytes(root.path() / "out.bmp", OutsideBmp());
  }
  // The document part written for the picture file `name`.
  std::string Picture(TZoRTF& report, const std::string& name) {
    const std::string doc = Render(report, "{\\rtf1\\ansi [\\\\FIMG('" + name + "')\\\\]}");
    return doc.substr(doc.find('[') + 1, doc.rfind(']') - doc.find('[') - 1);
  }
  struct Case {
    std::string name;
    bool loaded;
  };
  std::vector<Case> Cases() const {
    const std::string r = root.path().string();
    return {
        {r + "/pics/logo.bmp", true},
        {r + "/pics/sub/../logo.bmp", true},
        {r + "/pics/./sub/../../pics/logo.bmp", true},
        {r + "/pics/../secret.bmp", false},
        {r + "/pics/sub/../../secret.bmp", false},
        {r + "/secret.bmp", false},
        {r + "/pics-old/logo.bmp", false},
        {r + "/pics/link.bmp", false},
        {r + "/pics/up/secret.bmp", false},
        {r + "/pics/up/pics/logo.bmp", true},
        // Links inside the folder: out of it, however written, or to a file inside it.
        {r + "/pics/rel.bmp", false},
        {r + "/pics/up/../secret.bmp", false},
        {r + "/pics/sub/parent/../secret.bmp", false},
        {r + "/pics/sub/parent/up/secret.bmp", false},
        {r + "/pics/sub/../../pics/../secret.bmp", false},
        {r + "/pics/../pics-old/../pics/../secret.bmp", false},
        {r + "/pics/alias.bmp", true},
        {r + "/pics/sub/abs.bmp", true},
        {r + "/pics/sub/parent/logo.bmp", true},
    };
  }
  // Names taken from the folder pics by the open itself, as a name resolved before could meet
  // them once a link was put in its way: what the kernel's check and the walk without it do, ""
  // for the picture pics/logo.bmp read, else the reason of the refusal.
  struct Step {
    std::string place;
    std::string kernel;
    std::string walk;
  };
  std::vector<Step> Steps() const {
    const std::string out = "Not inside the folder", link = "Too many levels of symbolic links",
                      notDir = "Not a directory";
    return {
        {"logo.bmp", "", ""},
        {"./sub/../logo.bmp", "", out},
        {"alias.bmp", "", link},
        {"sub/parent/logo.bmp", "", notDir},
        {"sub/abs.bmp", out, link},
        {"link.bmp", out, link},
        {"rel.bmp", out, link},
        {"up/pics/logo.bmp", out, notDir},
        {"../secret.bmp", out, out},
        {"sub/../../secret.bmp", out, out},
        {"sub/parent/../secret.bmp", out, out},
        {root.path().string() + "/pics/logo.bmp", out, out},
        {"missing.bmp", "No such file or directory", "No such file or directory"},
    };
  }
  // What OpenInside does with place from the folder pics, as in Steps.
  std::string OpenFromPics(const std::string& place) {
    const FileDescriptor folder(::open((root.path() / "pics").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    try {
      const FileDescriptor file = OpenInside(folder, place, u"name");
      return ReadFileBytes(file, RegularFileSize(file, u"name")) == InsideBmp() ? "" : "another file";
    } catch (const EFOpenError& e) {
      const std::string message = Utf8(e.Message()), head = "Cannot open file \"name\". ";
      return message.rfind(head, 0) == 0 ? message.substr(head.size()) : message;
    }
  }
  // Renders one template naming pics/swap.bmp `tags` times while another thread keeps replacing
  // that name: with another name (a hard link) of pics/in.bmp, with a link to it, and with links
  // out of the folder to out.bmp (absolute and relative), each put in place by one rename.
  SwapRace RunSwapRace(int tags) {
    const fs::path pics = root.path() / "pics";
    const fs::path swap = pics / "swap.bmp", next = pics / "next.bmp";
    std::atomic<bool> done{false};
    SwapRace race;
    std::thread swapper([&] {
      for (int i = 0; !done.load(std::memory_order_relaxed); ++i) {
        switch (i % 4) {
          case 0: fs::create_hard_link(pics / "in.bmp", next); break;
          case 1: fs::create_symlink(root.path() / "out.bmp", next); break;
          case 2: fs::create_symlink("in.bmp", next); break;
          case 3: fs::create_symlink("../out.bmp", next); break;
        }
        fs::rename(next, swap);
        ++race.swaps;
      }
    });
    TZoRTF report;
    const std::string insideGroup = Picture(report, (pics / "in.bmp").string());
    const std::string outsideGroup = Picture(report, (root.path() / "out.bmp").string());
    report.SetPictureDir(Utf8ToString(pics.string()));
    std::string tmpl = "{\\rtf1\\ansi ";
    for (int i = 0; i < tags; ++i) tmpl += "[\\\\FIMG('" + swap.string() + "')\\\\]";
    const std::string doc = Render(report, tmpl + "}");
    done = true;
    swapper.join();

    const std::string refusedText = "#Can't load file " + swap.string();
    for (size_t open = doc.find('['); open != std::string::npos; open = doc.find('[', open + 1)) {
      const std::string part = doc.substr(open + 1, doc.find(']', open) - open - 1);
      int& kind = part == insideGroup    ? race.inside
                  : part == outsideGroup ? race.outside
                  : part == refusedText  ? race.refused
                                         : race.other;
      ++kind;
    }
    return race;
  }
  TempDir root;
};

// Makes openat2 fail with ENOSYS in this process from now on, as on a kernel before it. False when
// the process may not filter its system calls.
bool DisableOpenat2() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether a child process can disable openat2, leaving this one as it is.
bool CanDisableOpenat2() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(DisableOpenat2() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PictureDir, OnlyFilesInsideTheFolderAreLoaded) {
  TZoRTF report;
  report.SetPictureDir(Utf8ToString((root.path() / "pics").string()));
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string written = Picture(report, c.name);
    if (c.loaded)
      EXPECT_EQ(written.rfind("{\\pict", 0), 0u) << written;
    else
      EXPECT_EQ(written, "#Can't load file " + c.name);
  }
}

TEST_F(PictureDir, RelativeNamesAndFolderAreTakenFromTheCurrentDirectory) {
  const fs::path cwd = fs::current_path();
  fs::current_path(root.path() / "pics");
  TZoRTF report;
  report.SetPictureDir(u"./");
  const std::string inside = Picture(report, "sub/../logo.bmp");
  const std::string outside = Picture(report, "../secret.bmp");
  fs::current_path(cwd);
  EXPECT_EQ(inside.rfind("{\\pict", 0), 0u) << inside;
  EXPECT_EQ(outside, "#Can't load file ../secret.bmp");
}

TEST_F(PictureDir, WithoutTheSettingAnyFileIsRead) {
  TZoRTF report;
  EXPECT_EQ(Picture(report, (root.path() / "pics" / "link.bmp").string()).rfind("{\\pict", 0), 0u);
  EXPECT_EQ(Picture(report, (root.path() / "pics" / ".." / "secret.bmp").string()).rfind("{\\pict", 0), 0u);
}

TEST_F(PictureDir, TheOpenItselfRefusesEveryStepOutOfTheFolder) {
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.place);
    EXPECT_EQ(OpenFromPics(step.place), step.kernel);
  }
}

// Before, the name was checked and then opened again by name, and a link swapped in between
// brought the outside picture into the document (14 and 49 times in two runs of 3,000 tags).
TEST_F(PictureDir, ALinkSwappedDuringTheRunNeverBringsInAnOutsidePicture) {
  const SwapRace race = RunSwapRace(3000);
  RecordProperty("swaps", race.swaps);
  RecordProperty("inside", race.inside);
  RecordProperty("refused", race.refused);
  EXPECT_EQ(race.outside, 0);
  EXPECT_EQ(race.other, 0);
  EXPECT_EQ(race.inside + race.refused, 3000);
  // Both kinds of name were met, so the swapping went on during the run.
  EXPECT_GT(race.inside, 0);
  EXPECT_GT(race.refused, 0);
}

// Without openat2 the folder is walked one name at a time, following no link: what a template
// gets loaded and refused stays the same, and so does the race.
TEST_F(PictureDir, WithoutOpenat2TheFolderIsWalkedWithTheSameResults) {
  if (!CanDisableOpenat2()) GTEST_SKIP() << "this process may not filter its system calls";
  EXPECT_EXIT(
      {
        if (!DisableOpenat2() || ::syscall(SYS_openat2, AT_FDCWD, ".", nullptr, 0) != -1 || errno != ENOSYS)
          ::_exit(2);
        int wrong = 0;
        TZoRTF report;
        report.SetPictureDir(Utf8ToString((root.path() / "pics").string()));
        for (const Case& c : Cases()) {
          const std::string written = Picture(report, c.name);
          if (c.loaded ? written.rfind("{\\pict", 0) != 0 : written != "#Can't load file " + c.name) {
            std::fprintf(stderr, "%s: %s\n", c.name.c_str(), written.substr(0, 40).c_str());
            ++wrong;
          }
        }
        for (const Step& step : Steps()) {
          const std::string refusal = OpenFromPics(step.place);
          if (refusal != step.walk) {
            std::fprintf(stderr, "%s: %s\n", step.place.c_str(), refusal.c_str());
            ++wrong;
          }
        }
        const SwapRace race = RunSwapRace(1500);
        std::fprintf(stderr, "swaps %d, inside %d, refused %d, outside %d, other %d\n", race.swaps, race.inside,
                     race.refused, race.outside, race.other);
        const bool raced = race.outside == 0 && race.other == 0 && race.inside > 0 && race.refused > 0;
        ::_exit(wrong == 0 && raced ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "outside 0, other 0");
}

}  // namespace
