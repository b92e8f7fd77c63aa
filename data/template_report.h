// What the tools (the command zortf, the Python module) say about a template: the mistakes of a
// check, the map of an inspection, and the place of a failed run's tag and record.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "report/zortf.h"

namespace zortf {

// The engine's message of a failed run, with every long stretch of the failing tag's text that
// the message repeats (the whole tag, or the expression or argument inside it) cut as in
// PrintErrorPlace.
std::string FailureMessage(const String& message, const TZoErrorPlace& where);

// "FILE:LINE:COLUMN in tag \TAG\", a long tag cut after its first characters, with "…"; empty when
// the place is not known.
std::string ErrorPlaceText(const std::string& templateFile, const TZoErrorPlace& where);
// "record N of ALIAS" for a failure during a scan; empty otherwise.
std::string ErrorRecordText(const TZoErrorPlace& where);

// "  at " ErrorPlaceText and "  while on record N of ALIAS", each on a line of its own when it is
// known.
void PrintErrorPlace(std::ostream& out, const std::string& templateFile, const TZoErrorPlace& where);

// A mistake of a check in one line: "FILE:LINE:COLUMN: message (hint)", or "zortf: message" for a
// mistake that is not a tag's.
std::string CheckErrorLine(const std::string& templateFile, const TZoTemplateError& error);

// One CheckErrorLine per mistake, and "  while on record ..." after one found during a scan.
// Returns the number of mistakes.
size_t PrintCheckErrors(std::ostream& out, const std::string& templateFile, const TZoCheckResult& result);

// The dataset aliases the tags name, each once (ASCII case ignored), in template order.
std::vector<String> TemplateAliases(TZoRTF& report, const TZoCheckResult& result);

// The check of the template that an inspection shows: every alias the template names stands for
// a dataset without fields, so that only mistakes of the template itself are found. Raises
// Exception with the message when the template cannot be read at all.
TZoCheckResult InspectTemplate(TZoRTF& report);

// The tags in template order, indented by block, with what each uses; then the datasets with
// their fields, the variables read and written, and the functions called.
void PrintInspection(std::ostream& out, TZoRTF& report, const TZoCheckResult& result);
// The same as one JSON object.
void PrintInspectionJson(std::ostream& out, TZoRTF& report, const std::string& templateFile,
                         const TZoCheckResult& result);

}  // namespace zortf
