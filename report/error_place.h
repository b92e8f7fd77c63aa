// Where in the template a run failed, and the mistakes a check of a template found. Positions are
// those of a tag's opening delimiter in the template file: a byte offset from 0, and a line and a
// column (a byte count) from 1, lines ending at "\n", "\r\n" or a lone "\r".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ustring.h"

namespace zortf {

struct TZoTemplatePlace {
  int64_t offset = 0;
  int32_t line = 0;
  int32_t column = 0;
};

// The place of a failed run. `known` is false when the failure is not a tag's (the template
// cannot be read, the output cannot be written, ...). `inScan` is true when a replayed tag failed
// while a scan over a dataset was current: `record` is then the dataset's 1-based record number.
struct TZoErrorPlace {
  bool known = false;
  TZoTemplatePlace place;
  String tagText;  // the tag's text as the author typed it, without its delimiters
  bool inScan = false;
  String alias;
  int64_t record = 0;
};

// The kind of a tag whose text could not be classified (a malformed format call).
inline constexpr int32_t kTagNotClassified = INT32_MIN;

// One tag of a template as compiled: where it stands, its text and its kind (a tg* code, or
// kTagNotClassified).
struct TZoTemplateTag {
  TZoTemplatePlace place;
  String text;
  int32_t kind = kTagNotClassified;
};

// One mistake a check found: the engine's message unchanged, and a hint for the author (empty, or
// "did you mean ...?" and the like).
struct TZoTemplateError {
  TZoErrorPlace where;
  String message;
  String hint;
};

struct TZoCheckResult {
  std::vector<TZoTemplateTag> tags;
  std::vector<TZoTemplateError> errors;
};

// The place of the byte at 0-based `offset` of `bytes`, counted on from `from`, a place in the same
// text at or before it (the default place: from the start), so that places in increasing order take
// one pass over the text.
TZoTemplatePlace PlaceInText(std::string_view bytes, int64_t offset, const TZoTemplatePlace& from = {});

}  // namespace zortf
