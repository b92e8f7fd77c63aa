// What `zortf check` and `zortf inspect` print about a template, and the lines that follow a
// failed render's message.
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

// "  at FILE:LINE:COLUMN in tag \TAG\" (a long tag cut after its first characters, with "…") and, for a failure during a scan, "  while on record N of
// ALIAS", each on a line of its own; nothing when the place is not known.
void PrintErrorPlace(std::ostream& out, const std::string& templateFile, const TZoErrorPlace& where);

// One line per mistake: "FILE:LINE:COLUMN: message (hint)", or "zortf: message" for a mistake
// that is not a tag's. Returns the number of lines.
size_t PrintCheckErrors(std::ostream& out, const std::string& templateFile, const TZoCheckResult& result);

// The dataset aliases the tags name, each once (ASCII case ignored), in template order.
std::vector<String> TemplateAliases(TZoRTF& report, const TZoCheckResult& result);

// The tags in template order, indented by block, with what each uses; then the datasets with
// their fields, the variables read and written, and the functions called.
void PrintInspection(std::ostream& out, TZoRTF& report, const TZoCheckResult& result);
// The same as one JSON object.
void PrintInspectionJson(std::ostream& out, TZoRTF& report, const std::string& templateFile,
                         const TZoCheckResult& result);

}  // namespace zortf
