// The working storage of the expression machine: the value stack of the expression being
// evaluated, the IIF calls whose condition held, the argument array handed to a function, the
// expression's value, and the temporaries lent for the current tag. One per document pass, reused
// by every tag, so a tag allocates nothing the stored texts of its values do not need.
#pragma once

#include <cstdint>
#include <vector>

#include "expr/temporaries.h"
#include "expr/udf_list.h"
#include "program/row_content.h"

namespace zortf {

struct TZoEvaluation {
  TZoTemporaries temporaries;
  // Fields, report variables, pictures, memory streams, or nothing (null); the top is the last.
  std::vector<TObject*> stack;
  // The numbers of the IIF calls whose condition held in this evaluation.
  std::vector<int32_t> taken;
  // The arguments of the function being applied, in the order written.
  TZoUDFArgs args;
  // The last application: its function id and result object, the expression's value.
  int32_t function = 0;
  TObject* result = nullptr;
  // The operand record being read: each record is taken in full before the next one is read, and
  // its texts reuse the storage of the previous one's.
  TZoRowContent operand;
};

// Ends the evaluation of one tag when it goes out of scope, also when a function threw: the stack
// and the taken list are emptied and the temporaries released.
class TZoEvaluationScope {
 public:
  explicit TZoEvaluationScope(TZoEvaluation& ev) : ev_(ev) {}
  TZoEvaluationScope(const TZoEvaluationScope&) = delete;
  TZoEvaluationScope& operator=(const TZoEvaluationScope&) = delete;
  ~TZoEvaluationScope() {
    ev_.stack.clear();
    ev_.taken.clear();
    ev_.args.clear();
    ev_.result = nullptr;
    ev_.function = 0;
    ev_.temporaries.Release();
  }

 private:
  TZoEvaluation& ev_;
};

// Whether arg is the keyword NORESET: a report variable whose name, trimmed and upper-cased, is
// NORESET.
bool IsNoResetKeyword(const TObject* arg);

}  // namespace zortf
