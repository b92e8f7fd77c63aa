/*
 * Draws a batch's progress as one line on standard error and wipes it again. Whether there is a
 * terminal is settled once at construction, and drawn_ records that a line is showing, so Clear
 * writes nothing without one.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace zortf {

namespace {

std::string Duration(double seconds) {
  // Rounding comes before the split, so 59.6 seconds show as 1:00; 3725 seconds show as 1:02:05.
  const long s = std::lround(seconds);
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

// "[#####...] 312/830 documents, 45.2/s, 0:11 left"
std::string ProgressLine(size_t done, size_t total, double seconds) {
  constexpr size_t kWidth = 24;
  // 312 of 830 fills 9 of the 24 places. done must not exceed total, or kWidth - filled would wrap
  // round.
  const size_t filled = total ? done * kWidth / total : kWidth;
  std::string line = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
  line += std::to_string(done) + "/" + std::to_string(total) + " documents";
  if (done > 0 && seconds > 0) {
    const double rate = static_cast<double>(done) / seconds;
    char buf[32];
    std::snprintf(buf, sizeof buf, ", %.1f/s", rate);
    line += buf;
    line += ", " + Duration(static_cast<double>(total - done) / rate) + " left";
  }
  return line;
}

}  // namespace

TProgress::TProgress(size_t total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}

void TProgress::Draw(size_t done, double seconds) {
  if (!shown_) return;
  // The erase code after the text removes what a longer earlier line left behind.
  std::fprintf(stderr, "\r%s\033[K", ProgressLine(done, total_, seconds).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void TProgress::Clear() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace zortf
