// The working values of one document pass, shared by the compile and replay handlers.
#pragma once

#include <cstdint>

#include "expr/evaluation.h"
#include "program/row_content.h"

namespace zortf {

struct TZoPassContext {
  // Compiling: the raw tag body, its plain text and residual RTF, its kind code and format record.
  String piece;
  String tagText;
  String codes;
  int32_t kind = 0;
  TZoFieldFormat format;
  // The block command takes whole table rows: it has no paragraph of its own to take.
  bool takesRows = false;
  // Replaying: the operand record just read; one object for the pass, so its texts keep their
  // storage from record to record.
  TZoRowContent operand;
  // The decimal text of the component's Lang, written after \lang.
  String langText;
  // Replaying: the texts and scan number of the block record just read, and a saved position.
  String text1;
  String text2;
  uint16_t scanNumber = 0;
  int32_t savedPos = 0;
  // The expression machine's stack and temporaries, reused by every expression of the pass.
  TZoEvaluation evaluation;
};

}  // namespace zortf
