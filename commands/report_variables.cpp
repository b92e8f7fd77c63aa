#include "commands/report_variables.h"

namespace zortf {

TZoDataType TZoVarList::EntryType(int i) const {
  auto* o = dynamic_cast<TZoVarListObject*>(Objects(i));
  return o ? o->FDataType : zodtUnknown;
}

void TZoVarList::SetEntryType(int i, TZoDataType t) {
  auto* o = dynamic_cast<TZoVarListObject*>(Objects(i));
  if (!o) {
    auto created = std::make_unique<TZoVarListObject>();
    o = created.get();
    SetObject(i, std::move(created));
  }
  o->FDataType = t;
}

TZoReportVariable::TZoReportVariable(TZoBaseReport* VarOwner)
    : FOwnerBaseReport(VarOwner), FLocal(VarOwner == nullptr), FmtSett(DefaultFormatSettings()) {}

}  // namespace zortf
