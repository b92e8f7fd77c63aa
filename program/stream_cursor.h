// The bookkeeping of whoever reads or writes the command stream: the kind of the record handled
// last, the stream position after it, and, when reading, the template position the cursor had
// before that record and the record's size. The report component and the expression machine share
// one, so that a failure in an expression is placed like a failure anywhere else.
#pragma once

#include <cstdint>

#include "program/record_kinds.h"

namespace zortf {

struct TZoStreamCursor {
  // The stream position after the record read or written last.
  int32_t pos = 0;
  int32_t lastId = rkStart;
  // The template position before the last record header was read.
  int32_t lastPnt = 0;
  int32_t skip = 0;
};

}  // namespace zortf
