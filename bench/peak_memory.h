// Peak memory of one piece of work, for the benchmark programs: the work runs once in a child
// process whose peak resident set size is reset first (Linux: /proc/self/clear_refs), and the
// growth of that peak is reported back.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zortf_bench {

// A value of /proc/self/status in bytes (VmRSS, VmHWM).
inline int64_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1) * 1024;
  return -1;
}

// Runs work() once in a child process and returns the growth of its peak resident set size in
// bytes, or -1 when the child failed; work() returns whether it did its job.
template <class Work>
int64_t PeakGrowth(const Work& work) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = StatusBytes("VmRSS");
    const bool done = work();
    const int64_t growth = StatusBytes("VmHWM") - before;
    if (write(fds[1], &growth, sizeof growth) != sizeof growth) _exit(1);
    _exit(done ? 0 : 1);
  }
  close(fds[1]);
  int64_t growth = -1;
  if (read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

}  // namespace zortf_bench
