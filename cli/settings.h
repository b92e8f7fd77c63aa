// The settings of a run taken from the command line: the code page and locale of the process, the
// component's properties, its options and its report variables.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "core/option_names.h"
#include "report/zortf.h"

namespace zortf {

// Sets the process-wide code page and locale. Raises EUsageError for a code page the platform does
// not know.
void ApplyProcessSettings(const TCommandLine& cl);

// Sets the component's properties, options and variables. Raises EUsageError for an unknown option.
void ApplyReportSettings(const TCommandLine& cl, TZoRTF& report);

}  // namespace zortf
