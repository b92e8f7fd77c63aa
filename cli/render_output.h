// A report run into an output of the command line: a file through its new file, a device or pipe
// in place, a converted document through the RTF file that LibreOffice converts.
#pragma once

#include <string>

#include "cli/document_converter.h"
#include "cli/output_file.h"
#include "report/zortf.h"

namespace zortf {

// Runs `report` over `data` into `output`, or into `rtfFile` when it is not empty (a file that a
// converter named). Raises what the run raises; the output is untouched until it is committed.
void ExecuteInto(TZoRTF& report, const TDataSetArray& data, TOutputFile& output, const std::string& rtfFile);

// After a successful run of `report`: refuses an output that is a picture file the run read.
// Raises EUsageError.
void RefusePicturesRead(const TZoRTF& report, const TOutputFile& output);

// After a successful run of `report`: refuses an output that is a picture file the run read,
// converts `rtfFile` when `converter` is given and gives the output its name. Raises
// EDocumentConversionError or EUsageError.
void FinishOutput(const TZoRTF& report, TOutputFile& output, TDocumentConverter* converter, const std::string& rtfFile);

}  // namespace zortf
