// The channel's writers and the operations that read more than one record.
#include "program/command_channel.h"

namespace zortf {

// The stream and its pool outlive a run: a format call read outside one pools its strings too.
void TZoCommandChannel::Create() {
  // Clear comes first because it gives the buffer's memory away, and a reservation made before it
  // would be lost with it.
  stream_.Clear();
  stream_.Reserve(1000);
  cm_.pos = 0;
  // With rkStart as the last kind, a first PutText writes a record of its own; a leftover rkText
  // would send it to SetLastPnt, which needs a record already in the stream.
  cm_.lastId = rkStart;
}

void TZoCommandChannel::Free() {
  stream_.Clear();
  cm_.pos = 0;
  cm_.lastId = rkStart;
}

void TZoCommandChannel::Rewind() {
  Reader().Rewind();
  cm_.lastId = rkStart;
  cm_.lastPnt = 0;
  cm_.pos = 0;
}

// Stops at the first end-of-expression record, or at rkEnd, and raises EReadError if the stream
// runs out before either. PassOver skips the trailers too, so pos keeps its earlier value while
// lastId and the template position follow the last header read.
void TZoCommandChannel::PassOverExpression() {
  do {
    ReadHeader();
    Reader().PassOver();
  } while (cm_.lastId != rkExprEnd && cm_.lastId != rkEnd);
}

void TZoCommandChannel::PutEmpty(int32_t id) {
  stream_.PutEmpty(id, pnt_);
  Written(id);
}

void TZoCommandChannel::PutRtf(const String& s) {
  stream_.PutText(rkRtf, pnt_, s);
  Written(rkRtf);
}

void TZoCommandChannel::PutCommand(int32_t id, const String& text1, const String& text2, uint16_t number) {
  stream_.PutCommand(id, pnt_, text1, text2, number);
  Written(id);
}

void TZoCommandChannel::PutBlockOpen(const String& text1, const String& text2, bool flag, uint16_t number) {
  stream_.PutBlockOpen(rkBlockOpen, pnt_, text1, text2, number, flag);
  Written(rkBlockOpen);
}

void TZoCommandChannel::PutNextRecord(uint16_t number) {
  stream_.PutNumber(rkNextRecord, pnt_, number);
  Written(rkNextRecord);
}

void TZoCommandChannel::PutOperand(int32_t id, const TZoRowContent& content) {
  stream_.PutOperand(id, pnt_, content);
  Written(id);
}

// The start is saved before ReadHeader moves the reader, since the patch addresses the record by
// it. SkipPayload then stops at the trailer, and ReadTrailer puts the record's start, not its end,
// into pos.
void TZoCommandChannel::PatchOperand(int32_t NField, TZoRcTypes DefinedType, bool Defined) {
  const int32_t start = Reader().Position();
  ReadHeader();
  stream_.PatchOperand(start, NField, DefinedType, Defined);
  Reader().SkipPayload();
  ReadTrailer();
}

void TZoCommandChannel::PutExprHead(const TZoRowContent& content, bool output, uint16_t number, bool manage) {
  stream_.PutExprHead(rkExprHead, pnt_, content, output, number, manage);
  Written(rkExprHead);
}

void TZoCommandChannel::PutApply(const int32_t (&values)[layout::Apply::count]) {
  stream_.PutApply(rkFuncApply, pnt_, values);
  Written(rkFuncApply);
}

void TZoCommandChannel::WriteHeader(int32_t id, int32_t size, int32_t pnt) {
  // BeginRecord takes pnt before the size, the reverse of this method's order; both are int32_t,
  // so a swap would compile.
  stream_.BeginRecord(id, pnt, size);
  cm_.lastId = id;
}

void TZoCommandChannel::EndRecord() {
  stream_.EndRecord();
  cm_.pos = stream_.Size();
}

}  // namespace zortf
