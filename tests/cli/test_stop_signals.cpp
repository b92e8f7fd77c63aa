// render and check stopped by a signal at several moments of their run: the process ends by that
// signal, leaves no temporary file and no partial output, and an old output keeps its content.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include "run_zortf.h"

using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

// Many rows, each written a few times: a run long enough (some tens of megabytes) to be caught
// while it replays and while it copies the result to the output.
void WriteSlowReport(const fs::path& dir) {
  std::string csv = "Name\n";
  for (int i = 0; i < 200000; ++i) csv += "Row number " + std::to_string(i) + " of a long list\n";
  WriteFile(dir / "rows.csv", csv);
  WriteFile(dir / "slow.rtf",
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
            "\\pard \\\\SCAN(R)\\\\\\\\R:Name\\\\ \\\\R:Name\\\\ \\\\R:Name\\\\ \\\\R:Name\\\\\\par\n"
            "\\\\ENDSCAN\\\\\\par\n}\n");
}

// Starts zortf in `cwd` with TMPDIR set to `tmp`; its output goes nowhere.
pid_t StartZortf(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& tmp) {
  std::vector<std::string> argv{ZORTF_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setenv("TMPDIR", tmp.c_str(), 1);
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  return pid;
}

bool HasEntryStartingWith(const fs::path& dir, const std::string& head) {
  for (const std::string& name : FolderEntries(dir))
    if (name.starts_with(head)) return true;
  return false;
}

// Waits until `reached` or the process has ended; true when `reached` came first. When false, the
// process has ended and is reaped (after a minute it is killed).
bool WaitUntil(pid_t pid, const std::function<bool()>& reached) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (reached()) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

// A moment of a run, seen from outside: in the folder of the output, in TMPDIR, or in time.
struct Moment {
  std::string what;
  std::function<bool(const fs::path& dir, const fs::path& tmp, std::chrono::steady_clock::time_point start)> reached;
};

}  // namespace

TEST(StopSignals, RenderAndCheckLeaveNothingBehind) {
  TempDir dir;
  WriteSlowReport(dir.path());
  const Moment atStart{"at the start", [](auto&&...) { return true; }};
  const Moment running{"after a fifth of a second", [](const fs::path&, const fs::path&, auto start) {
                         return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200);
                       }};
  const Moment replaying{"while replaying into the temporary file",
                         [](const fs::path&, const fs::path& tmp, auto) { return !FolderEntries(tmp).empty(); }};
  // The run's own new file beside the output, made when the final copy begins.
  const Moment copying{"while copying into the output", [](const fs::path& d, const fs::path&, auto) {
                         return HasEntryStartingWith(d, "..out.rtf.");
                       }};
  const std::vector<std::string> render{"render", "slow.rtf", "--csv", "R=rows.csv", "-o", "out.rtf"};
  const std::vector<std::string> check{"check", "slow.rtf", "--csv", "R=rows.csv"};
  const std::pair<std::vector<std::string>, std::vector<Moment>> runs[] = {
      {render, {atStart, running, replaying, copying}},
      {check, {atStart, running}},
  };
  for (const auto& [args, moments] : runs) {
    for (const Moment& moment : moments) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(args[0] + " " + moment.what + ", signal " + std::to_string(sig));
        // A moment as short as the final copy can pass between two looks on a busy machine: a run
        // that ends before it is seen is started again, a few times at most.
        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
          TempDir tmp;
          WriteFile(dir.path() / "out.rtf", "old");
          const auto start = std::chrono::steady_clock::now();
          const pid_t pid = StartZortf(args, dir.path(), tmp.path());
          if (!WaitUntil(pid, [&] { return moment.reached(dir.path(), tmp.path(), start); })) continue;
          caught = true;
          ASSERT_EQ(kill(pid, sig), 0);
          int status = 0;
          ASSERT_EQ(waitpid(pid, &status, 0), pid);
          EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
          EXPECT_EQ(FolderEntries(tmp.path()), std::vector<std::string>{});
          EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"out.rtf", "rows.csv", "slow.rtf"}));
          EXPECT_EQ(ReadFile(dir.path() / "out.rtf"), "old");
        }
        EXPECT_TRUE(caught) << "the run ended before the moment every time";
      }
    }
  }
}
