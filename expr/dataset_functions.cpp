// The dataset functions EOF, BOF, NEXT, PRIOR, FIRST and LAST. Their argument is a dataset alias
// written as an identifier: it arrives as a handle on a variable of that name, which need not
// exist; only its name is used.
#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "expr/expression_host.h"
#include "expr/function_table.h"
#include "platform/dataset.h"

namespace zortf {

namespace {

// The dataset of the run that the argument names.
TDataSet& NamedDataSet(const TZoBuiltinCall& call, int32_t id, const std::vector<TDataSet*>& dataSets) {
  const String function(BaseFunctionById(id)->name);
  const auto* handle = dynamic_cast<const TZoReportVariable*>(call.args[0]);
  if (!handle)
    throw EIllegalFunctionUse(u"Illegal function use: " + call.expr +
                              u" - dataset identifier expected as argument of function \"" + function + u"\"");
  const String alias = Trim(handle->Name());
  if (handle->Local() || alias.empty())
    throw EIllegalFunctionUse(u"Illegal function use: " + call.expr +
                              u" - dataset identifier expected as a first argument of function \"" + function + u"\"");
  const int k = call.host.DataSetIndex(alias);
  if (k < 0 || static_cast<size_t>(k) >= dataSets.size() || !dataSets[static_cast<size_t>(k)])
    throw EIllegalFunctionUse(u"Illegal function use: " + call.expr + u" - dataset alias not found: " + alias);
  return *dataSets[static_cast<size_t>(k)];
}

}  // namespace

// EOF and BOF read the dataset's end and start flags; the moves take effect at once and last for
// the rest of the pass.
void ApplyDataSetFunction(const TZoBuiltinCall& call, int32_t id, const std::vector<TDataSet*>& dataSets) {
  TDataSet& ds = NamedDataSet(call, id, dataSets);
  if (id == fnEof)
    call.result->SetAsBoolean(ds.Eof());
  else if (id == fnBof)
    call.result->SetAsBoolean(ds.Bof());
  else if (id == fnNext)
    ds.Next();
  else if (id == fnPrior)
    ds.Prior();
  else if (id == fnFirst)
    ds.First();
  else
    ds.Last();
}

}  // namespace zortf
