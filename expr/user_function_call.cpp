// Result objects by result type, and the call of an application's function.
#include "expr/user_function_call.h"

#include "expr/expression_host.h"
#include "expr/function_references.h"
#include "expr/report_variables.h"
#include "expr/udf_list.h"

namespace zortf {

namespace {

const TZoUDF* UserFunction(const TZoExpressionHost& report, int32_t id) {
  // Tests the range itself, so a missing list or a foreign id gives null instead of the EListError
  // of GetItem.
  const TZoUDFList* list = report.UDFList();
  return list && id >= 0 && id < list->Count() ? list->Functions().GetItem(id) : nullptr;
}

}  // namespace

// The objects belong to temporaries, so the caller must not delete them or use them after Release.
TObject* NewResultObject(TZoExpressionHost& report, TZoTemporaries& temporaries, int32_t id) {
  switch (FunctionResultType(report.UDFList(), id)) {
    case udfrNil: return nullptr;
    case udfrTZoReportVariable: return temporaries.NewLocal(report);
    case udfrTPicture: return temporaries.NewPicture();
    case udfrTMemoryStream: return temporaries.NewStream();
    default: {
      // f may be null here, in which case the message carries an empty name.
      const TZoUDF* f = UserFunction(report, id);
      throw EIllegalFunctionUse(u"Result type defined in function" + (f ? f->Name() : String()) +
                                u" is not supported");
    }
  }
}

void CallUserFunction(TZoExpressionHost& report, int32_t id, const TZoUDFArgs& args, TObject* result, const String& expr) {
  // All arguments are checked before the handler runs, so it never starts on a list with a missing
  // variable. Local variables have no entry to look up, and the cast gives null for fields,
  // pictures and streams, which pass unchecked.
  for (const TObject* arg : args) {
    const auto* v = dynamic_cast<const TZoReportVariable*>(arg);
    if (v && !v->Local() && report.GetVarNumber(v->Name()) <= 0)
      throw EIllegalFunctionUse(u"Illegal function use: " + expr + u" - report variable " + v->Name() + u" not found");
  }
  const TZoUDF* f = UserFunction(report, id);
  // An empty std::function throws when called, hence the test; without a handler the result object
  // stays as it was created.
  if (f && f->OnCalculate()) f->OnCalculate()(report.FunctionSender(), args, static_cast<int32_t>(args.size()), result);
}

}  // namespace zortf
