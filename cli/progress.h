// The progress line of a batch on standard error: documents done, the rate and the time left,
// redrawn in place. Drawn only when standard error is a terminal, so that logs stay clean.
#pragma once

#include <cstddef>

namespace zortf {

class TProgress {
 public:
  explicit TProgress(size_t total);
  // Redraws the line; nothing when standard error is not a terminal.
  void Draw(size_t done, double seconds);
  // Removes the line, so that what follows starts on a clean one.
  void Clear();

 private:
  size_t total_;
  bool shown_;
  bool drawn_ = false;
};

}  // namespace zortf
