// The component's command-stream functions: thin calls into the stream of program/, which alone
// knows the records' layout. Every reader is called right after CmReadHeader has read a record of
// its kind and ends by reading the trailer into FCm.pos.
#include "report/base_report.h"

namespace zortf {

// The stream and its pool outlive a run: a format call read outside one pools its strings too.
void TZoBaseReport::CmCreate() {
  FCmStream->Clear();
  FCmStream->Reserve(1000);
  FCm.pos = 0;
  FCm.lastId = rkStart;
}

void TZoBaseReport::CmFree() {
  FCmStream->Clear();
  FCm.pos = 0;
  FCm.lastId = rkStart;
}

void TZoBaseReport::CmRewind() {
  CmReader().Rewind();
  FCm.lastId = rkStart;
  FCm.lastPnt = 0;
  FCm.pos = 0;
}

int32_t TZoBaseReport::CmAddString(const String& s) { return FCmStream->AddString(s); }

const String& TZoBaseReport::CmGetString(int32_t index) const { return FCmStream->StringAt(index); }

void TZoBaseReport::CmWriteHeader(int32_t id, int32_t size, int32_t pnt) {
  FCmStream->BeginRecord(id, pnt, size);
  FCm.lastId = id;
}

void TZoBaseReport::CmEndRecord() {
  FCmStream->EndRecord();
  FCm.pos = FCmStream->Size();
}

void TZoBaseReport::CmReadHeader() {
  const TZoRecordHeader h = CmReader().ReadHeader();
  FCm.lastId = h.id;
  FCm.lastPnt = Fpnt;
  Fpnt = h.pnt;
  FCm.skip = h.skip;
}

void TZoBaseReport::CmReadTrailer() { FCm.pos = CmReader().ReadTrailer(); }

void TZoBaseReport::CmWritten(int32_t id) {
  FCm.lastId = id;
  FCm.pos = FCmStream->Size();
}

void TZoBaseReport::PutEmpty(int32_t id) {
  FCmStream->PutEmpty(id, Fpnt);
  CmWritten(id);
}

void TZoBaseReport::CmWriteStart() { PutEmpty(rkStart); }
void TZoBaseReport::CmWriteEnd() { PutEmpty(rkEnd); }

// A text run written right after another one is merged into it: only the previous record's pnt
// moves forward.
void TZoBaseReport::CmPutText() {
  if (FCm.lastId == rkText) {
    FCmStream->SetLastPnt(Fpnt);
    return;
  }
  PutEmpty(rkText);
}
void TZoBaseReport::CmGetText() { GetEmpty(); }

void TZoBaseReport::CmPutGroup() { PutEmpty(rkGroup); }
void TZoBaseReport::CmGetGroup() { GetEmpty(); }

void TZoBaseReport::CmPutTableStart() { PutEmpty(rkTableStart); }
void TZoBaseReport::CmGetTableStart() { GetEmpty(); }

void TZoBaseReport::CmPutTableEnd() { PutEmpty(rkTableEnd); }
void TZoBaseReport::CmGetTableEnd() { GetEmpty(); }

void TZoBaseReport::CmPutRtf(const String& s) {
  FCmStream->PutText(rkRtf, Fpnt, s);
  CmWritten(rkRtf);
}
void TZoBaseReport::CmGetRtf(String& s) {
  CmReader().ReadText(s);
  CmReadTrailer();
}

void TZoBaseReport::PutCommand(int32_t id, const String& text1, const String& text2, uint16_t number) {
  FCmStream->PutCommand(id, Fpnt, text1, text2, number);
  CmWritten(id);
}

void TZoBaseReport::GetCommand(String& text1, String& text2, uint16_t& number) {
  CmReader().ReadCommand(text1, text2, number);
  CmReadTrailer();
}

void TZoBaseReport::CmPutScan(const String& text1, const String& text2, uint16_t number) {
  PutCommand(rkScan, text1, text2, number);
}
void TZoBaseReport::CmGetScan(String& text1, String& text2, uint16_t& number) { GetCommand(text1, text2, number); }

void TZoBaseReport::CmPutWhileScan(const String& text1, const String& text2, uint16_t number) {
  PutCommand(rkWhileScan, text1, text2, number);
}
void TZoBaseReport::CmGetWhileScan(String& text1, String& text2, uint16_t& number) {
  GetCommand(text1, text2, number);
}

void TZoBaseReport::CmPutBlockOpen(const String& text1, const String& text2, bool flag, uint16_t number) {
  FCmStream->PutBlockOpen(rkBlockOpen, Fpnt, text1, text2, number, flag);
  CmWritten(rkBlockOpen);
}
void TZoBaseReport::CmGetBlockOpen(String& text1, String& text2, bool& flag, uint16_t& number) {
  CmReader().ReadBlockOpen(text1, text2, number, flag);
  CmReadTrailer();
}

void TZoBaseReport::CmPutScanEntry(const String& text1, const String& text2, uint16_t number) {
  PutCommand(rkScanEntry, text1, text2, number);
}
void TZoBaseReport::CmGetScanEntry(String& text1, String& text2, uint16_t& number) {
  GetCommand(text1, text2, number);
}

void TZoBaseReport::CmPutScanFooter(const String& text1, const String& text2, uint16_t number) {
  PutCommand(rkScanFooter, text1, text2, number);
}
void TZoBaseReport::CmGetScanFooter(String& text1, String& text2, uint16_t& number) {
  GetCommand(text1, text2, number);
}

void TZoBaseReport::CmPutEndScan(const String& text1, const String& text2, uint16_t number) {
  PutCommand(rkEndScan, text1, text2, number);
}
void TZoBaseReport::CmGetEndScan(String& text1, String& text2, uint16_t& number) {
  GetCommand(text1, text2, number);
}

void TZoBaseReport::CmPutBlockEnd(const String& text1, const String& text2, uint16_t number) {
  PutCommand(rkBlockEnd, text1, text2, number);
}
void TZoBaseReport::CmGetBlockEnd(String& text1, String& text2, uint16_t& number) {
  GetCommand(text1, text2, number);
}

void TZoBaseReport::CmPutNextRecord(uint16_t number) {
  FCmStream->PutNumber(rkNextRecord, Fpnt, number);
  CmWritten(rkNextRecord);
}
void TZoBaseReport::CmGetNextRecord(uint16_t& number) {
  CmReader().ReadNumber(number);
  CmReadTrailer();
}

void TZoBaseReport::CmPutOperand(int32_t id, const TZoRowContent& content) {
  FCmStream->PutOperand(id, Fpnt, content);
  CmWritten(id);
}
void TZoBaseReport::CmGetOperand(TZoRowContent& content) {
  CmReader().ReadOperand(content);
  CmReadTrailer();
}

void TZoBaseReport::CmGetBoundField(TZoRowContent& content) {
  CmReader().ReadBoundField(content);
  CmReadTrailer();
}

// The record at the stream's position is read again, as every patch reads it: the cursor moves to
// the record's pnt and the reader past its trailer.
void TZoBaseReport::CmPatchOperand(int32_t NField, TZoRcTypes DefinedType, bool Defined) {
  const int32_t start = CmReader().Position();
  CmReadHeader();
  FCmStream->PatchOperand(start, NField, DefinedType, Defined);
  CmReader().SkipPayload();
  CmReadTrailer();
}

void TZoBaseReport::CmBindOperand(const TZoRowContent& content) {
  FCmStream->PatchOperand(FCm.pos, content.NField, content.DefinedType, content.Defined);
}

void TZoBaseReport::CmPassOverExpression() {
  do {
    CmReadHeader();
    CmReader().PassOver();
  } while (FCm.lastId != rkExprEnd && FCm.lastId != rkEnd);
}

void TZoBaseReport::CmPutExprHead(const TZoRowContent& content, bool output, uint16_t number, bool manage) {
  FCmStream->PutExprHead(rkExprHead, Fpnt, content, output, number, manage);
  CmWritten(rkExprHead);
}
void TZoBaseReport::CmGetExprHead(TZoRowContent& content, bool& output, uint16_t& number, bool& manage) {
  CmReader().ReadExprHead(content, output, number, manage);
  CmReadTrailer();
}

void TZoBaseReport::CmPutExprEnd() { PutEmpty(rkExprEnd); }
void TZoBaseReport::CmGetExprEnd() { GetEmpty(); }

void TZoBaseReport::CmPutFuncApply(int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5) {
  FCmStream->PutApply(rkFuncApply, Fpnt, {i1, i2, i3, i4, i5});
  CmWritten(rkFuncApply);
}
void TZoBaseReport::CmGetFuncApply(int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4, int32_t& i5) {
  int32_t values[layout::Apply::count];
  CmReader().ReadApply(values);
  i1 = values[0];
  i2 = values[1];
  i3 = values[2];
  i4 = values[3];
  i5 = values[4];
  CmReadTrailer();
}

}  // namespace zortf
