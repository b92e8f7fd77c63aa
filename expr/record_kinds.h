// The kinds of command-stream records, by name. A record that stands for a tag bears the tag's kind
// code (expr/tag_kinds.h); the operand records are those of the simple tags.
#pragma once

#include <cstdint>

#include "expr/tag_kinds.h"

namespace zortf {

enum TZoRecordKind : int32_t {
  rkStart = -9999,
  rkEnd = -10000,
  rkText = -5,
  rkGroup = -10,
  rkTableStart = -6,
  rkTableEnd = -7,
  rkRtf = -16,
  rkScan = -3,
  rkWhileScan = -21,
  rkScanEntry = -11,
  rkScanFooter = -12,
  rkEndScan = -4,
  rkNextRecord = -22,
  rkBlockOpen = -23,
  rkBlockEnd = -24,
  rkExprHead = -13,
  rkFuncApply = -15,
  rkExprEnd = -14,
};

// The records of variables, literals and fields, whose payload is one TZoRowContent.
constexpr bool IsOperandRecord(int32_t id) {
  return id == tgVariable || (id >= tgNumber && id <= tgDate) || id == tgDotField || id == tgColonField;
}

}  // namespace zortf
