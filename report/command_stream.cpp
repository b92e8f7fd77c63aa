// The command stream: the compiled form of a template, a sequence of records
//   header {id, pnt, skip} | payload | trailer {start}
// with every integer 4 bytes little-endian, skip = payload length + 4, and a string table that
// payloads refer to by index. The replay reads it front to back, jumps back to saved record
// starts to repeat blocks, and patches operand records in place.
#include <cstring>

#include "report/base_report.h"

namespace zortf {

namespace {

// The payload of an operand record: four string indexes, the format record, ftype, NField,
// DefinedType and Defined.
constexpr int32_t kOperandSize = 38;
// Where NField starts inside an operand payload.
constexpr int32_t kOperandNFieldOffset = 29;
// The texts of an operand payload: four string indexes.
constexpr int32_t kOperandTextsSize = 16;

int32_t Int32At(const uint8_t* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The fields of an operand payload after its four texts.
void DecodeRowNumbers(const uint8_t* b, TZoRowContent& c) {
  c.fmt.fmtnumber = Int32At(b);
  c.fmt.precision = Int32At(b + 4);
  c.fmt.decimals = Int32At(b + 8);
  c.ftype = static_cast<TZoRcTypes>(b[12]);
  c.NField = Int32At(b + 13);
  c.DefinedType = static_cast<TZoRcTypes>(b[17]);
  c.Defined = Int32At(b + 18) == 1;
}

}  // namespace

void TZoBaseReport::CmCreate() {
  FCmStream = std::make_unique<TMemoryStream>();
  FCmStream->Reserve(1000);
  FCmStrings.clear();
  FCmPos = 0;
  FCmLastId = -9999;
}

void TZoBaseReport::CmFree() {
  FCmStream.reset();
  FCmStrings.clear();
  FCmPos = 0;
  FCmLastId = -9999;
}

void TZoBaseReport::CmRewind() {
  FCmStream->SetPosition(0);
  FCmLastId = -9999;
  FCmLastFpnt = 0;
  FCmPos = 0;
}

int32_t TZoBaseReport::CmAddString(const String& s) {
  FCmStrings.push_back(s);
  return static_cast<int32_t>(FCmStrings.size()) - 1;
}

const String& TZoBaseReport::CmGetString(int32_t index) const {
  static const String kNone;
  if (index < 0 || index >= static_cast<int32_t>(FCmStrings.size())) return kNone;
  return FCmStrings[static_cast<size_t>(index)];
}

void TZoBaseReport::WriteInt(int32_t v) {
  uint8_t b[4];
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
  FCmStream->WriteBuffer(b, 4);
}

void TZoBaseReport::WriteWord(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
  FCmStream->WriteBuffer(b, 2);
}

void TZoBaseReport::CmWriteHeader(int32_t id, int32_t size, int32_t pnt) {
  WriteInt(id);
  WriteInt(pnt);
  WriteInt(size + 4);
  FCmLastId = id;
}

void TZoBaseReport::CmEndRecord() {
  WriteInt(FCmPos);
  FCmPos = static_cast<int32_t>(FCmStream->Position());
}

void TZoBaseReport::CmReadHeader() {
  // One read for the three integers: a replay reads a header for every record.
  uint8_t b[12];
  FCmStream->ReadExact(b, sizeof b);
  FCmLastId = Int32At(b);
  FCmLastFpnt = Fpnt;
  Fpnt = Int32At(b + 4);
  FCmSkip = Int32At(b + 8);
}

void TZoBaseReport::CmReadTrailer() { FCmPos = ReadInt(); }

void TZoBaseReport::PutEmpty(int32_t id) {
  CmWriteHeader(id, 0, Fpnt);
  CmEndRecord();
}

void TZoBaseReport::CmWriteStart() { PutEmpty(-9999); }
void TZoBaseReport::CmWriteEnd() { PutEmpty(-10000); }

// Record -5, text run: no payload. Replay copies the template bytes from the previous record's
// position up to this record's position. A text run written right after another one is merged
// into it: only the previous record's pnt moves forward.
void TZoBaseReport::CmPutText() {
  if (FCmLastId == -5) {
    // The previous record's pnt sits 12 bytes before the end of the stream.
    uint8_t* pnt = FCmStream->Memory() + FCmStream->Position() - 12;
    auto u = static_cast<uint32_t>(Fpnt);
    for (int i = 0; i < 4; ++i) pnt[i] = static_cast<uint8_t>(u >> (8 * i));
    return;
  }
  PutEmpty(-5);
}
void TZoBaseReport::CmGetText() { GetEmpty(); }

// Record -10, copied group: no payload; replayed like a text run.
void TZoBaseReport::CmPutGroup() { PutEmpty(-10); }
void TZoBaseReport::CmGetGroup() { GetEmpty(); }

// Record -6, table start: no payload; replay notes that the cursor is inside a table row.
void TZoBaseReport::CmPutTableStart() { PutEmpty(-6); }
void TZoBaseReport::CmGetTableStart() { GetEmpty(); }

// Record -7, table end: no payload; replay notes that the table row has ended.
void TZoBaseReport::CmPutTableEnd() { PutEmpty(-7); }
void TZoBaseReport::CmGetTableEnd() { GetEmpty(); }

// Record -16, raw RTF: text. Replay writes the text.
void TZoBaseReport::CmPutRtf(const String& s) {
  CmWriteHeader(-16, 4, Fpnt);
  WriteTextRef(s);
  CmEndRecord();
}
void TZoBaseReport::CmGetRtf(String& s) {
  s = ReadTextRef();
  CmReadTrailer();
}

void TZoBaseReport::PutTextTextWord(int32_t id, const String& text1, const String& text2, uint16_t number) {
  CmWriteHeader(id, 10, Fpnt);
  WriteTextRef(text1);
  WriteTextRef(text2);
  WriteWord(number);
  CmEndRecord();
}

void TZoBaseReport::GetTextTextWord(String& text1, String& text2, uint16_t& number) {
  text1 = ReadTextRef();
  text2 = ReadTextRef();
  number = ReadWord();
  CmReadTrailer();
}

// Record -3, scan start: residual RTF, absorbed paragraph end, scan number.
void TZoBaseReport::CmPutScan(const String& text1, const String& text2, uint16_t number) {
  PutTextTextWord(-3, text1, text2, number);
}
void TZoBaseReport::CmGetScan(String& text1, String& text2, uint16_t& number) {
  GetTextTextWord(text1, text2, number);
}

// Record -21, while-scan start: residual RTF, absorbed paragraph end, scan number.
void TZoBaseReport::CmPutWhileScan(const String& text1, const String& text2, uint16_t number) {
  PutTextTextWord(-21, text1, text2, number);
}
void TZoBaseReport::CmGetWhileScan(String& text1, String& text2, uint16_t& number) {
  GetTextTextWord(text1, text2, number);
}

// Record -23, block open: two texts, scan number, flag.
void TZoBaseReport::CmPutBlockOpen(const String& text1, const String& text2, bool flag, uint16_t number) {
  CmWriteHeader(-23, 14, Fpnt);
  WriteTextRef(text1);
  WriteTextRef(text2);
  WriteWord(number);
  WriteInt(flag ? 1 : 0);
  CmEndRecord();
}
void TZoBaseReport::CmGetBlockOpen(String& text1, String& text2, bool& flag, uint16_t& number) {
  text1 = ReadTextRef();
  text2 = ReadTextRef();
  number = ReadWord();
  flag = ReadInt() == 1;
  CmReadTrailer();
}

// Record -11, scan entry: two texts, scan number.
void TZoBaseReport::CmPutScanEntry(const String& text1, const String& text2, uint16_t number) {
  PutTextTextWord(-11, text1, text2, number);
}
void TZoBaseReport::CmGetScanEntry(String& text1, String& text2, uint16_t& number) {
  GetTextTextWord(text1, text2, number);
}

// Record -12, scan footer: two texts, scan number.
void TZoBaseReport::CmPutScanFooter(const String& text1, const String& text2, uint16_t number) {
  PutTextTextWord(-12, text1, text2, number);
}
void TZoBaseReport::CmGetScanFooter(String& text1, String& text2, uint16_t& number) {
  GetTextTextWord(text1, text2, number);
}

// Record -4, scan end: two texts, scan number. Replay may jump back to the scan's entry.
void TZoBaseReport::CmPutEndScan(const String& text1, const String& text2, uint16_t number) {
  PutTextTextWord(-4, text1, text2, number);
}
void TZoBaseReport::CmGetEndScan(String& text1, String& text2, uint16_t& number) {
  GetTextTextWord(text1, text2, number);
}

// Record -24, end of block: two texts, scan number.
void TZoBaseReport::CmPutBlockEnd(const String& text1, const String& text2, uint16_t number) {
  PutTextTextWord(-24, text1, text2, number);
}
void TZoBaseReport::CmGetBlockEnd(String& text1, String& text2, uint16_t& number) {
  GetTextTextWord(text1, text2, number);
}

// Record -22, next record: scan number.
void TZoBaseReport::CmPutNextRecord(uint16_t number) {
  CmWriteHeader(-22, 2, Fpnt);
  WriteWord(number);
  CmEndRecord();
}
void TZoBaseReport::CmGetNextRecord(uint16_t& number) {
  number = ReadWord();
  CmReadTrailer();
}

void TZoBaseReport::WriteRowContent(const TZoRowContent& c) {
  WriteTextRef(c.stestf);
  WriteTextRef(c.Dalias);
  WriteTextRef(c.Field);
  WriteTextRef(c.sout);
  WriteInt(c.fmt.fmtnumber);
  WriteInt(c.fmt.precision);
  WriteInt(c.fmt.decimals);
  uint8_t ftype = c.ftype;
  FCmStream->WriteBuffer(&ftype, 1);
  WriteInt(c.NField);
  uint8_t defined = c.DefinedType;
  FCmStream->WriteBuffer(&defined, 1);
  WriteInt(c.Defined ? 1 : 0);
}

void TZoBaseReport::ReadRowContent(TZoRowContent& c) {
  uint8_t b[kOperandSize];
  FCmStream->ReadExact(b, sizeof b);
  DecodeRowNumbers(b + kOperandTextsSize, c);
  c.stestf = CmGetString(Int32At(b));
  c.Dalias = CmGetString(Int32At(b + 4));
  c.Field = CmGetString(Int32At(b + 8));
  c.sout = CmGetString(Int32At(b + 12));
}

// Records 0, 2, 3, 4, 5, -1, -2, operand (id = the tag's kind): the operand content.
void TZoBaseReport::CmPutOperand(int32_t id, const TZoRowContent& content) {
  CmWriteHeader(id, kOperandSize, Fpnt);
  WriteRowContent(content);
  CmEndRecord();
}
void TZoBaseReport::CmGetOperand(TZoRowContent& content) {
  ReadRowContent(content);
  CmReadTrailer();
}

void TZoBaseReport::CmGetBoundField(TZoRowContent& content) {
  uint8_t b[kOperandSize];
  FCmStream->ReadExact(b, sizeof b);
  DecodeRowNumbers(b + kOperandTextsSize, content);
  content.Dalias = CmGetString(Int32At(b + 4));
  content.sout = CmGetString(Int32At(b + 12));
  if (!content.Defined || content.DefinedType == rcsimple) {
    content.stestf = CmGetString(Int32At(b));
    content.Field = CmGetString(Int32At(b + 8));
  }
  CmReadTrailer();
}

// Rewrites NField, DefinedType and Defined of the operand or expression head record at the
// stream's position; no other byte of the record changes.
void TZoBaseReport::CmPatchOperand(int32_t NField, TZoRcTypes DefinedType, bool Defined) {
  CmReadHeader();
  FCmStream->Seek(kOperandNFieldOffset, TSeekOrigin::soCurrent);
  WriteInt(NField);
  uint8_t t = DefinedType;
  FCmStream->WriteBuffer(&t, 1);
  WriteInt(Defined ? 1 : 0);
  FCmStream->Seek(FCmSkip - 4 - kOperandSize, TSeekOrigin::soCurrent);
  CmReadTrailer();
}

// Record -13, expression head: operand content, output flag, manage flag, scan number. The
// records up to the matching expression end are the expression.
void TZoBaseReport::CmPutExprHead(const TZoRowContent& content, bool output, uint16_t number, bool manage) {
  CmWriteHeader(-13, kOperandSize + 10, Fpnt);
  WriteRowContent(content);
  WriteInt(output ? 1 : 0);
  WriteInt(manage ? 1 : 0);
  WriteWord(number);
  CmEndRecord();
}
void TZoBaseReport::CmGetExprHead(TZoRowContent& content, bool& output, uint16_t& number, bool& manage) {
  ReadRowContent(content);
  output = ReadInt() == 1;
  manage = ReadInt() == 1;
  number = ReadWord();
  CmReadTrailer();
}

// Record -14, expression end: no payload.
void TZoBaseReport::CmPutExprEnd() { PutEmpty(-14); }
void TZoBaseReport::CmGetExprEnd() { GetEmpty(); }

// Record -15, function application: five integers, in the order given to the writer.
void TZoBaseReport::CmPutFuncApply(int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5) {
  CmWriteHeader(-15, 20, Fpnt);
  for (int32_t v : {i1, i2, i3, i4, i5}) WriteInt(v);
  CmEndRecord();
}
void TZoBaseReport::CmGetFuncApply(int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4, int32_t& i5) {
  for (int32_t* v : {&i1, &i2, &i3, &i4, &i5}) *v = ReadInt();
  CmReadTrailer();
}

}  // namespace zortf
