// A report run into an output of the command line: a file through its new file, a device or pipe
// in place, a PDF document through LibreOffice.
#pragma once

#include "cli/output_file.h"
#include "cli/pdf_output.h"
#include "report/zortf.h"

namespace zortf {

// Runs `report` over `data` into `output` (into `pdf`'s RTF file when given). Raises what the run
// raises; the output is untouched until FinishOutput.
void ExecuteInto(TZoRTF& report, const TDataSetArray& data, TOutputFile& output, TPdfConverter* pdf);

// After a successful run of `report`: refuses an output that is a picture file the run read,
// converts the document when `pdf` is given and gives the output its name. Raises EPdfError or
// EUsageError.
void FinishOutput(const TZoRTF& report, TOutputFile& output, TPdfConverter* pdf);

}  // namespace zortf
