// The command zortf from its arguments to its exit status.
#pragma once

#include <string>
#include <vector>

namespace zortf {

// Runs the command for the arguments after the program name; writes the document or the answer to
// standard output, errors to standard error, and returns the exit status.
int RunZortf(const std::vector<std::string>& args);

}  // namespace zortf
