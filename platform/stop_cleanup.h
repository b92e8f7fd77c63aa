// Files that a process stopped by a signal must not leave behind: temporary files and new files
// not yet renamed to their names. Each is held while it may be left over; a stop signal removes
// every file held at that moment before the process ends.
#pragma once

#include <signal.h>

#include <string>

namespace zortf {

// Holds `file` for removal on a stop signal from construction to destruction. Holding is best
// effort: when every place is taken (more than a few dozen files at once) the file is not held.
class TRemovedOnStop {
 public:
  explicit TRemovedOnStop(const std::string& file);
  ~TRemovedOnStop();
  TRemovedOnStop(const TRemovedOnStop&) = delete;
  TRemovedOnStop& operator=(const TRemovedOnStop&) = delete;

 private:
  int slot_;  // -1 when the file is not held
};

// Holds the stop signals back in this thread while it lives, so that a file is created and held in
// one step: a signal that comes in between is handled when the object goes.
class TStopSignalsHeldBack {
 public:
  TStopSignalsHeldBack();
  ~TStopSignalsHeldBack();
  TStopSignalsHeldBack(const TStopSignalsHeldBack&) = delete;
  TStopSignalsHeldBack& operator=(const TStopSignalsHeldBack&) = delete;

 private:
  sigset_t old_;
};

// From now on SIGINT, SIGTERM and SIGHUP remove every held file, then end the process by the same
// signal with its default action, so that the parent sees the signal (a shell: status 128 + its
// number).
void RemoveHeldFilesOnStopSignals();

}  // namespace zortf
