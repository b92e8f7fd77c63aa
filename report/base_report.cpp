/*
 * Keeps a report component's settings, its variables and its link to a user-function list, and
 * saves and loads them through a filer. DefineProperties describes the published properties first
 * and the variables' type codes after them, and the codes are matched to the loaded entries by
 * position. The function list is not owned: SetUDFList registers for its destruction, and
 * Notification clears the pointer when that happens.
 */
#include "report/base_report.h"

#include <cstring>

#include "expr/udf_list.h"
#include "platform/component_stream.h"
#include "platform/little_endian.h"
#include "platform/shell_open.h"
#include "rtfout/document_writer.h"
#include "rtfout/format_call.h"

namespace zortf {

TZoBaseReport::TZoBaseReport()
    : FVarList(std::make_unique<TZoVarList>()),
      FReportVariable(std::make_unique<TZoReportVariable>(this)),
      FmtSett(DefaultFormatSettings()) {}

TZoBaseReport::~TZoBaseReport() {
  FPFile.reset();
  // The list can outlive this component, so the registration made in SetUDFList is withdrawn here.
  if (FUDFList) RemoveFreeNotification(FUDFList);
}

void TZoBaseReport::SetInFile(const String& value) {
  // Setting the name already held changes nothing, so a template buffer handed in earlier stays in
  // use.
  if (value == FInFile) return;
  FInFile = value;
  FTmLoaded = false;
}

void TZoBaseReport::SetOutFile(const String& value) {
  if (value != FOutFile) FOutFile = value;
}

void TZoBaseReport::SetVarList(const TStringList& value) { FVarList->AssignStrings(value); }

void TZoBaseReport::SetTrueValue(const String& value) {
  if (value != FTrueValue) FTrueValue = value;
}

void TZoBaseReport::SetFalseValue(const String& value) {
  if (value != FFalseValue) FFalseValue = value;
}

void TZoBaseReport::SetUDFList(TZoUDFList* value) {
  if (value == FUDFList) return;
  // Both checks come before any change, so a throw leaves the old link and its registration
  // intact. Null skips the version check and unlinks the list.
  if (FExecute) throw EIllegalFunctionUse(u"Can't set UDFList while executing report");
  if (value && value->Version() != Version())
    throw EIllegalFunctionUse(u"TZoRTF version " + IntToStr(Version()) + u" doesn't equal TZoUDFList version " +
                              IntToStr(value->Version()));
  if (FUDFList) RemoveFreeNotification(FUDFList);
  FUDFList = value;
  if (FUDFList) FUDFList->FreeNotification(this);
}

void TZoBaseReport::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FUDFList) FUDFList = nullptr;
}

bool TZoBaseReport::ZeroOut(StringView s) { return zortf::ZeroOut(s); }

uintptr_t TZoBaseReport::ShellOpenFile(const String& FileName, int) { return ShellOpen(FileName); }

// "VarDataTypes": the number of variables, then each variable's type code, 4 bytes each.
void TZoBaseReport::WriteVarDataTypes(TStream& stream) const {
  auto put = [&](int32_t v) {
    uint8_t b[4];
    StoreLEI32(b, v);
    // FSzi must equal the size of b, 4 bytes.
    stream.WriteBuffer(b, FSzi);
  };
  int32_t n = FVarList ? FVarList->Count() : 0;
  put(n);
  // The same code as the entry's TZoReportVariable::DataTypeNumber: -1 without a type object.
  for (int32_t i = 0; i < n; ++i) put(DataTypeCode(FVarList->EntryType(i)));
}

void TZoBaseReport::ReadVarDataTypes(TStream& stream) {
  auto get = [&] {
    uint8_t b[4];
    stream.ReadBuffer(b, FSzi);
    return LoadLEI32(b);
  };
  int32_t n = get();
  for (int32_t i = 0; i < n; ++i) {
    // Each code is read even when no entry has index i, which keeps the stream position right:
    // with 3 codes and 2 entries the third is read and dropped. Entries beyond the count keep
    // their type.
    TZoDataType t = DataTypeFromCode(get());
    if (FVarList && i < FVarList->Count()) FVarList->SetEntryType(i, t);
  }
}

void TZoBaseReport::DefineProperties(TFiler& filer) {
  // VarList has to be loaded before the type codes: SetVarList replaces the entries, and
  // ReadVarDataTypes sets types only on entries that exist.
  DefinePublished(filer);
  filer.BinaryProperty(
      "VarDataTypes", [this](TStream& s) { ReadVarDataTypes(s); }, [this](TStream& s) { WriteVarDataTypes(s); });
}

void TZoBaseReport::DefinePublished(TFiler& filer) {
  filer.StringProperty("InFile", FInFile, [this](const String& v) { SetInFile(v); });
  filer.StringProperty("OutFile", FOutFile, [this](const String& v) { SetOutFile(v); });
  filer.StringsProperty("VarList", *FVarList, [this](const TStringList& v) { SetVarList(v); });
  filer.StringProperty("TrueValue", FTrueValue, [this](const String& v) { SetTrueValue(v); });
  filer.StringProperty("FalseValue", FFalseValue, [this](const String& v) { SetFalseValue(v); });
  // A loaded component of another class casts to null, which unlinks the list.
  filer.ComponentProperty("UDFList", FUDFList,
                          [this](TComponent* c) { SetUDFList(dynamic_cast<TZoUDFList*>(c)); });
  filer.BooleanProperty("UnicodeByDefault", FUnicodeByDefault, [this](bool v) { FUnicodeByDefault = v; });
}

void TZoBaseReport::ParseFormatCall(String& s, TZoFieldFormat& fmt) {
  zortf::ParseFormatCall(*this, *FCmStream, FmtSett.CurrencyDecimals, s, fmt);
}

}  // namespace zortf
