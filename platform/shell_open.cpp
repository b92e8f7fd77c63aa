#include "platform/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files.h"

extern char** environ;

namespace zortf {

uintptr_t ShellOpen(const String& fileName) {
  if (!FileExists(fileName)) return kShellFileNotFound;
  const char* env = std::getenv("ZORTF_OPEN");
  std::string program = (env && *env) ? env : "xdg-open";
  std::string file = StringToUtf8(fileName);
  char* argv[] = {program.data(), file.data(), nullptr};
  pid_t pid = 0;
  // The file name is passed as one argument, never through a shell.
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    return kShellNoAssociation;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kShellUnknownFailure;
  }
  if (!WIFEXITED(status)) return kShellUnknownFailure;
  switch (WEXITSTATUS(status)) {
    case 0: return kShellSuccess;
    case 2: return kShellFileNotFound;
    case 3:
    case 4:
    case 127: return kShellNoAssociation;
    default: return kShellUnknownFailure;
  }
}

}  // namespace zortf
