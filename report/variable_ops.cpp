// The report component's variable operations: lookup, the accessor, creation and removal.
#include "expr/report_variables.h"
#include "report/base_report.h"

namespace zortf {

int TZoBaseReport::GetVarNumber(StringView ident) const {
  for (int i = 0; i < FVarList->Count(); ++i) {
    // An entry without "=" or beginning with it never matches.
    const StringView name = FVarList->NameAt(i);
    if (!name.empty() && SameTextAscii(name, ident)) return i + 1;
  }
  return 0;
}

TZoReportVariable& TZoBaseReport::VarByName(const String& VarName) {
  FReportVariable->SetVarName(VarName);
  return *FReportVariable;
}

void TZoBaseReport::ClearVars() {
  FVarList->Clear();
  FReportVariable->SetVarName(String());
}

void TZoBaseReport::AddVar(const String& Name, const String& Text, TZoDataType Type) {
  if (GetVarNumber(Name) > 0) throw EIOError(u"Can't add report variable " + Name + u" - variable already exists");
  auto object = std::make_unique<TZoVarListObject>();
  object->FDataType = Type;
  FVarList->AddObject(Trim(Name) + u"=" + Text, std::move(object));
}

void TZoBaseReport::CreateVar(const String& Name, const String& Value) { AddVar(Name, Value, zodtString); }

void TZoBaseReport::CreateVar(const String& Name, double Value) {
  AddVar(Name, ZoNumberText(Value, FmtSett.DecimalSeparator), zodtNumber);
}

void TZoBaseReport::CreateVarDate(const String& Name, TDateTime Value, bool IgnoreTime) {
  AddVar(Name, IgnoreTime ? ZoDateText(Value) : ZoDateTimeText(Value), zodtDateTime);
}

void TZoBaseReport::FreeVar(const String& Name) {
  int n = GetVarNumber(Name);
  if (n > 0) FVarList->Delete(n - 1);
}

}  // namespace zortf
