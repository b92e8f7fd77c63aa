// A command line that cannot be carried out as written: an unknown or malformed option, a missing
// argument, a file that is not there. The command reports it in one line and exits with status 2.
#pragma once

#include "platform/exception.h"

namespace zortf {

class EUsageError : public Exception {
 public:
  using Exception::Exception;
};

// Exit statuses of the command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitReportFailed = 1;
inline constexpr int kExitUsage = 2;

}  // namespace zortf
