/*
 * Appends records to one byte buffer, keeps their texts in a pool beside it, and decodes whole
 * records back. A writer calls BeginRecord, which notes the start and stores a header with the
 * payload size given in advance; the fields follow one by one, and EndRecord closes the record
 * with its start. Nothing compares the announced size with the bytes put, so a writer and its
 * layout size must change together. The reader works on the same buffer and pool, so it sees a
 * patched operand the next time it reads that record.
 */
#include "program/command_stream.h"

#include <algorithm>

#include "platform/exception.h"

namespace zortf {

const String TZoCommandStream::kNoString;

void TZoRecordReader::ThrowReadError() { throw EReadError(u"Stream read error"); }

void TZoRecordReader::ReadRecord(TZoRecord& r) {
  // Taken before ReadHeader advances the position; in a well-formed record it equals the value
  // read into back from the trailer.
  r.start = pos_;
  r.header = ReadHeader();
  switch (PayloadShapeOf(r.header.id)) {
    case TZoPayloadShape::None:
      // A kind the table does not know may still carry a payload.
      SkipPayload();
      break;
    case TZoPayloadShape::Text: ReadText(r.text1); break;
    case TZoPayloadShape::Command: ReadCommand(r.text1, r.text2, r.number); break;
    case TZoPayloadShape::BlockOpen: ReadBlockOpen(r.text1, r.text2, r.number, r.flag); break;
    case TZoPayloadShape::Number: ReadNumber(r.number); break;
    case TZoPayloadShape::Operand: ReadOperand(r.operand); break;
    case TZoPayloadShape::ExprHead: ReadExprHead(r.operand, r.output, r.number, r.manage); break;
    case TZoPayloadShape::Apply: ReadApply(r.apply); break;
  }
  r.back = ReadTrailer();
}

void TZoCommandStream::Clear() {
  // Swapping with an empty vector releases the memory, whereas clear() would keep the capacity.
  std::vector<uint8_t>().swap(bytes_);
  std::vector<int32_t>().swap(entries_);
  std::vector<String>().swap(texts_);
  // The set holds indexes into texts_ and hashes through them, so it must be emptied along with
  // the texts. The new one needs the same pointers to texts_ in its hash and equality.
  textIndex_ = decltype(textIndex_)(16, TextHash{&texts_}, TextEqual{&texts_});
  recordStart_ = 0;
  reader_.Rewind();
}

int32_t TZoCommandStream::AddString(const String& s) {
  // The set looks texts up by index, so s has to be in texts_ before the insert and is removed
  // again if an equal text was there. Adding "a", "b", "a" returns 0, 1, 2, with entries_ holding
  // 0, 1, 0 and texts_ only "a" and "b".
  texts_.push_back(s);
  const auto [at, added] = textIndex_.insert(static_cast<int32_t>(texts_.size()) - 1);
  if (!added) texts_.pop_back();
  entries_.push_back(*at);
  return static_cast<int32_t>(entries_.size()) - 1;
}

// The pointer is good only until the next growth, because resize may move the buffer.
uint8_t* TZoCommandStream::Grow(int32_t n) {
  bytes_.resize(bytes_.size() + static_cast<size_t>(n));
  return bytes_.data() + bytes_.size() - n;
}

void TZoCommandStream::BeginRecord(int32_t id, int32_t pnt, int32_t payloadSize) {
  recordStart_ = Size();
  uint8_t* b = Grow(layout::Header::size);
  StoreLEI32(b + layout::Header::id, id);
  StoreLEI32(b + layout::Header::pnt, pnt);
  // The skip counts from the end of the header: a 6-byte payload and the 4-byte trailer give 10,
  // and an empty record gives 4.
  StoreLEI32(b + layout::Header::skip, payloadSize + layout::kTrailerSize);
}

// There is one recordStart_, so a record must be ended before the next one begins.
void TZoCommandStream::EndRecord() { PutInt(recordStart_); }

void TZoCommandStream::PutEmpty(int32_t id, int32_t pnt) {
  BeginRecord(id, pnt, 0);
  EndRecord();
}

void TZoCommandStream::PutText(int32_t id, int32_t pnt, const String& text) {
  BeginRecord(id, pnt, layout::Text::size);
  PutString(text);
  EndRecord();
}

void TZoCommandStream::PutCommand(int32_t id, int32_t pnt, const String& text1, const String& text2,
                                  uint16_t number) {
  BeginRecord(id, pnt, layout::Command::size);
  PutString(text1);
  PutString(text2);
  PutWord(number);
  EndRecord();
}

void TZoCommandStream::PutBlockOpen(int32_t id, int32_t pnt, const String& text1, const String& text2,
                                    uint16_t number, bool flag) {
  BeginRecord(id, pnt, layout::BlockOpen::size);
  PutString(text1);
  PutString(text2);
  PutWord(number);
  PutInt(flag ? 1 : 0);
  EndRecord();
}

void TZoCommandStream::PutNumber(int32_t id, int32_t pnt, uint16_t number) {
  BeginRecord(id, pnt, layout::Number::size);
  PutWord(number);
  EndRecord();
}

// The order and widths here must agree with the offsets in layout::Operand, by which the reader
// and PatchOperand find each field.
void TZoCommandStream::PutOperandContent(const TZoRowContent& c) {
  PutString(c.stestf);
  PutString(c.Dalias);
  PutString(c.Field);
  PutString(c.sout);
  PutInt(c.fmt.fmtnumber);
  PutInt(c.fmt.precision);
  PutInt(c.fmt.decimals);
  PutByte(c.ftype);
  PutInt(c.NField);
  PutByte(c.DefinedType);
  PutInt(c.Defined ? 1 : 0);
}

void TZoCommandStream::PutOperand(int32_t id, int32_t pnt, const TZoRowContent& c) {
  BeginRecord(id, pnt, layout::Operand::size);
  PutOperandContent(c);
  EndRecord();
}

void TZoCommandStream::PutExprHead(int32_t id, int32_t pnt, const TZoRowContent& c, bool output, uint16_t number,
                                   bool manage) {
  BeginRecord(id, pnt, layout::ExprHead::size);
  // The operand fields come first, at the same offsets as in an operand record, which lets
  // DecodeOperand and PatchOperand serve both kinds.
  PutOperandContent(c);
  PutInt(output ? 1 : 0);
  PutInt(manage ? 1 : 0);
  PutWord(number);
  EndRecord();
}

void TZoCommandStream::PutApply(int32_t id, int32_t pnt, const int32_t (&values)[layout::Apply::count]) {
  BeginRecord(id, pnt, layout::Apply::size);
  for (int32_t v : values) PutInt(v);
  EndRecord();
}

void TZoCommandStream::PutRecord(int32_t id, int32_t pnt, std::span<const uint8_t> payload) {
  const auto size = static_cast<int32_t>(payload.size());
  BeginRecord(id, pnt, size);
  // The payload must not be a view of this stream's own bytes, since growing the buffer may move
  // them.
  std::copy(payload.begin(), payload.end(), Grow(size));
  EndRecord();
}

void TZoCommandStream::SetLastPnt(int32_t pnt) {
  // The trailer at the end names the last record's start.
  const int32_t start = LoadLEI32(bytes_.data() + bytes_.size() - layout::kTrailerSize);
  // Only pnt is overwritten, so the record's size, skip and trailer still hold.
  StoreLEI32(bytes_.data() + start + layout::Header::pnt, pnt);
}

// The fields have fixed offsets and widths, so binding never shifts a later record. The caller
// vouches for recordStart and for the record's kind; neither is checked here.
void TZoCommandStream::PatchOperand(int32_t recordStart, int32_t NField, TZoRcTypes DefinedType, bool Defined) {
  uint8_t* b = bytes_.data() + recordStart + layout::Header::size;
  StoreLEI32(b + layout::Operand::NField, NField);
  b[layout::Operand::DefinedType] = DefinedType;
  StoreLEI32(b + layout::Operand::Defined, Defined ? 1 : 0);
}

}  // namespace zortf
