// Opening a file with the desktop's application for its type: the program named by the
// environment variable ZORTF_OPEN, else xdg-open, given the file name as its one argument.
#pragma once

#include <cstdint>

#include "platform/ustring.h"

namespace zortf {

// Result codes of the open action: above 32 is success.
inline constexpr uintptr_t kShellFileNotFound = 2;
inline constexpr uintptr_t kShellNoAssociation = 31;
inline constexpr uintptr_t kShellSuccess = 42;
inline constexpr uintptr_t kShellUnknownFailure = 1;

// Waits for the opener to finish and maps its outcome: exit status 0 is success; a missing file
// (checked first, or the opener's status 2) is kShellFileNotFound; no opener program, or the
// opener's status 3 (no tool for the type) or 4 (the action failed), is kShellNoAssociation;
// anything else is kShellUnknownFailure.
uintptr_t ShellOpen(const String& fileName);

}  // namespace zortf
