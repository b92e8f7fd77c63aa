// Applying a built-in: the dispatch from its id to the function that computes it.
#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "expr/evaluation.h"
#include "expr/expression_machine.h"
#include "expr/function_table.h"

namespace zortf {

void TZoExpressionMachine::ApplyBuiltin(TZoEvaluation& ev, int32_t id, const TZoUDFArgs& args, TObject* result,
                                        const String& expr) {
  const TZoBuiltinCall call{host_, ev.temporaries, args, dynamic_cast<TZoReportVariable*>(result), expr};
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

    case fnIf:
    case fnWhile:
    case fnElsIf: ApplyCondition(call, id); return;
    case fnSet: ApplySet(call); return;

    case fnTrim: ApplyTrim(call); return;
    case fnMid:
    case fnSubstr:
    case fnCopy: ApplyMid(call); return;
    case fnUpper:
    case fnLower: ApplyCaseMapping(call, id); return;
    case fnPos: ApplyPos(call); return;

    case fnStr: ApplyStr(call, host_.ValueDecimalSeparator()); return;
    case fnVal: ApplyVal(call, host_.ValueDecimalSeparator()); return;
    case fnInt:
    case fnFrac: ApplyTruncation(call, id); return;
    case fnRound: ApplyRound(call); return;
    case fnPower: ApplyPower(call); return;
    case fnIntPower: ApplyIntPower(call); return;
    case fnFormatFloat: ApplyFormatFloat(call); return;

    case fnNow:
    case fnDate:
    case fnTime: ApplyClock(call, id); return;
    case fnDateToStr:
    case fnDateTimeToStr:
    case fnTimeToStr: ApplyDateToText(call, id); return;
    case fnStrToDate:
    case fnStrToDateTime:
    case fnStrToTime: ApplyTextToDate(call, id); return;
    case fnYear:
    case fnMonth:
    case fnDay:
    case fnSYear:
    case fnSMonth:
    case fnSDay: ApplyDatePart(call, id); return;
    case fnDtos: ApplyDtos(call); return;
    case fnStod: ApplyStod(call); return;

    case fnEof:
    case fnBof:
    case fnNext:
    case fnPrior:
    case fnFirst:
    case fnLast: ApplyDataSetFunction(call, id, host_.DataSets()); return;

    // Only the reserved row without a name is left, which no template reaches.
    default: {
      const TZOBaseFunctionIDs* row = BaseFunctionById(id);
      throw EIllegalFunctionUse(u"Function " + (row ? String(row->name) : IntToStr(id)) +
                                u" is not available in this version");
    }
  }
}

}  // namespace zortf
