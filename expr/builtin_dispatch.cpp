// Applying a built-in: the dispatch from its id to the function that computes it.
#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "expr/evaluation.h"
#include "report/zortf.h"

namespace zortf {

void TZoRTF::ApplyBuiltin(TZoEvaluation& ev, int32_t id, const TZoUDFArgs& args, TObject* result,
                          const String& expr) {
  const TZoBuiltinCall call{*this, ev.temporaries, args, dynamic_cast<TZoReportVariable*>(result), expr};
  if (ApplyOperator(call, id)) return;
  switch (id) {
    case fnSysLet: ApplyAssignment(call); return;
    case fnIifTest: ApplyIifTest(call); return;
    // The other two markers pass their argument through.
    case fnIifTrue:
    case fnIifFalse: return;
    case fnIif: ApplyIif(call); return;
    case fnSum:
    case fnCtn:
    case fnCts: ApplyAggregate(id, args, expr); return;
    // Its preparation has created its variables; there is nothing more to it.
    case fnVar: return;
    default: {
      const TZOBaseFunctionIDs* row = BaseFunctionById(id);
      throw EIllegalFunctionUse(u"Function " + (row ? String(row->name) : IntToStr(id)) +
                                u" is not available in this version");
    }
  }
}

}  // namespace zortf
