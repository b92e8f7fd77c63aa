// The component's command-stream functions: thin calls into its channel (program/), which alone
// couples the stream, the cursor and the template position.
#include "report/base_report.h"

namespace zortf {

void TZoBaseReport::CmCreate() { FChannel.Create(); }
void TZoBaseReport::CmFree() { FChannel.Free(); }
void TZoBaseReport::CmRewind() { FChannel.Rewind(); }

int32_t TZoBaseReport::CmAddString(const String& s) { return FCmStream->AddString(s); }
const String& TZoBaseReport::CmGetString(int32_t index) const { return FCmStream->StringAt(index); }

void TZoBaseReport::CmWriteHeader(int32_t id, int32_t size, int32_t pnt) { FChannel.WriteHeader(id, size, pnt); }
void TZoBaseReport::CmEndRecord() { FChannel.EndRecord(); }
void TZoBaseReport::CmReadHeader() { FChannel.ReadHeader(); }
void TZoBaseReport::CmReadTrailer() { FChannel.ReadTrailer(); }

void TZoBaseReport::CmWriteStart() { FChannel.PutEmpty(rkStart); }
void TZoBaseReport::CmWriteEnd() { FChannel.PutEmpty(rkEnd); }

void TZoBaseReport::CmPutText() { FChannel.PutText(); }
void TZoBaseReport::CmGetText() { FChannel.GetEmpty(); }
void TZoBaseReport::CmPutGroup() { FChannel.PutEmpty(rkGroup); }
void TZoBaseReport::CmGetGroup() { FChannel.GetEmpty(); }
void TZoBaseReport::CmPutTableStart() { FChannel.PutEmpty(rkTableStart); }
void TZoBaseReport::CmGetTableStart() { FChannel.GetEmpty(); }
void TZoBaseReport::CmPutTableEnd() { FChannel.PutEmpty(rkTableEnd); }
void TZoBaseReport::CmGetTableEnd() { FChannel.GetEmpty(); }

void TZoBaseReport::CmPutRtf(const String& s) { FChannel.PutRtf(s); }
void TZoBaseReport::CmGetRtf(String& s) { FChannel.GetRtf(s); }

void TZoBaseReport::CmPutScan(const String& text1, const String& text2, uint16_t number) {
  FChannel.PutCommand(rkScan, text1, text2, number);
}
void TZoBaseReport::CmGetScan(String& text1, String& text2, uint16_t& number) {
  FChannel.GetCommand(text1, text2, number);
}
void TZoBaseReport::CmPutWhileScan(const String& text1, const String& text2, uint16_t number) {
  FChannel.PutCommand(rkWhileScan, text1, text2, number);
}
void TZoBaseReport::CmGetWhileScan(String& text1, String& text2, uint16_t& number) {
  FChannel.GetCommand(text1, text2, number);
}
void TZoBaseReport::CmPutBlockOpen(const String& text1, const String& text2, bool flag, uint16_t number) {
  FChannel.PutBlockOpen(text1, text2, flag, number);
}
void TZoBaseReport::CmGetBlockOpen(String& text1, String& text2, bool& flag, uint16_t& number) {
  FChannel.GetBlockOpen(text1, text2, flag, number);
}
void TZoBaseReport::CmPutScanEntry(const String& text1, const String& text2, uint16_t number) {
  FChannel.PutCommand(rkScanEntry, text1, text2, number);
}
void TZoBaseReport::CmGetScanEntry(String& text1, String& text2, uint16_t& number) {
  FChannel.GetCommand(text1, text2, number);
}
void TZoBaseReport::CmPutScanFooter(const String& text1, const String& text2, uint16_t number) {
  FChannel.PutCommand(rkScanFooter, text1, text2, number);
}
void TZoBaseReport::CmGetScanFooter(String& text1, String& text2, uint16_t& number) {
  FChannel.GetCommand(text1, text2, number);
}
void TZoBaseReport::CmPutEndScan(const String& text1, const String& text2, uint16_t number) {
  FChannel.PutCommand(rkEndScan, text1, text2, number);
}
void TZoBaseReport::CmGetEndScan(String& text1, String& text2, uint16_t& number) {
  FChannel.GetCommand(text1, text2, number);
}
void TZoBaseReport::CmPutBlockEnd(const String& text1, const String& text2, uint16_t number) {
  FChannel.PutCommand(rkBlockEnd, text1, text2, number);
}
void TZoBaseReport::CmGetBlockEnd(String& text1, String& text2, uint16_t& number) {
  FChannel.GetCommand(text1, text2, number);
}
void TZoBaseReport::CmPutNextRecord(uint16_t number) { FChannel.PutNextRecord(number); }
void TZoBaseReport::CmGetNextRecord(uint16_t& number) { FChannel.GetNextRecord(number); }

void TZoBaseReport::CmPutOperand(int32_t id, const TZoRowContent& content) { FChannel.PutOperand(id, content); }
void TZoBaseReport::CmGetOperand(TZoRowContent& content) { FChannel.GetOperand(content); }
void TZoBaseReport::CmGetBoundField(TZoRowContent& content) { FChannel.GetBoundField(content); }
void TZoBaseReport::CmPatchOperand(int32_t NField, TZoRcTypes DefinedType, bool Defined) {
  FChannel.PatchOperand(NField, DefinedType, Defined);
}
void TZoBaseReport::CmBindOperand(const TZoRowContent& content) { FChannel.BindOperand(content); }
void TZoBaseReport::CmPassOverExpression() { FChannel.PassOverExpression(); }

void TZoBaseReport::CmPutExprHead(const TZoRowContent& content, bool output, uint16_t number, bool manage) {
  FChannel.PutExprHead(content, output, number, manage);
}
void TZoBaseReport::CmGetExprHead(TZoRowContent& content, bool& output, uint16_t& number, bool& manage) {
  FChannel.GetExprHead(content, output, number, manage);
}
void TZoBaseReport::CmPutExprEnd() { FChannel.PutEmpty(rkExprEnd); }
void TZoBaseReport::CmGetExprEnd() { FChannel.GetEmpty(); }

void TZoBaseReport::CmPutFuncApply(int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5) {
  FChannel.PutApply({i1, i2, i3, i4, i5});
}
void TZoBaseReport::CmGetFuncApply(int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4, int32_t& i5) {
  int32_t values[layout::Apply::count];
  FChannel.GetApply(values);
  i1 = values[0];
  i2 = values[1];
  i3 = values[2];
  i4 = values[3];
  i5 = values[4];
}

}  // namespace zortf
