#include "platform/stop_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace zortf {

namespace {

// The handler may run at any instruction of any thread, so the held names live in fixed places
// that it reads without a lock or an allocation: a place is taken by `taken`, and its name is
// read only while `ready` says it is complete.
struct THeldFile {
  std::atomic<bool> taken{false};
  std::atomic<bool> ready{false};
  char name[PATH_MAX] = {};
};

// Initialized as the program is loaded (zeros that no start-up code writes), so that a run that
// holds few files touches few of the places' pages.
constexpr int kHeldFiles = 64;
constinit THeldFile gHeld[kHeldFiles];

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveHeldFilesAndStop(int signal) {
  for (THeldFile& held : gHeld)
    if (held.ready.load()) ::unlink(held.name);
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  ::sigaction(signal, &deflt, nullptr);
  ::raise(signal);
}

}  // namespace

TRemovedOnStop::TRemovedOnStop(const std::string& file) : slot_(-1) {
  if (file.size() >= PATH_MAX) return;
  for (int i = 0; i < kHeldFiles; ++i) {
    bool expected = false;
    if (!gHeld[i].taken.compare_exchange_strong(expected, true)) continue;
    std::memcpy(gHeld[i].name, file.c_str(), file.size() + 1);
    gHeld[i].ready.store(true);
    slot_ = i;
    return;
  }
}

TRemovedOnStop::~TRemovedOnStop() {
  if (slot_ < 0) return;
  gHeld[slot_].ready.store(false);
  gHeld[slot_].taken.store(false);
}

TStopSignalsHeldBack::TStopSignalsHeldBack() {
  sigset_t stop;
  sigemptyset(&stop);
  for (int s : kStopSignals) sigaddset(&stop, s);
  pthread_sigmask(SIG_BLOCK, &stop, &old_);
}

TStopSignalsHeldBack::~TStopSignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void RemoveHeldFilesOnStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = RemoveHeldFilesAndStop;
  sigemptyset(&sa.sa_mask);
  // The other stop signals wait while the files are removed; the one handled, raised again with
  // its default action, ends the process as the handler returns.
  for (int s : kStopSignals) sigaddset(&sa.sa_mask, s);
  for (int s : kStopSignals) {
    // A signal the process was started to ignore (nohup) stays ignored.
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &sa, nullptr);
  }
}

}  // namespace zortf
