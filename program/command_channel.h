// TZoCommandChannel: the command stream as whoever compiles or replays a template uses it. It
// couples the stream to the cursor's bookkeeping (the kind of the record handled last, where it
// ends, the record's skip) and to the template position: every record written takes the current
// position, and every record read moves the position to its own. The compiler, the replay, the
// block skipper and the report component's Cm* functions all go through one channel, so that the
// cursor says the same thing to each of them.
//
// Every Get* reader is called right after ReadHeader has read a record of its kind, and ends by
// reading the trailer into the cursor's pos.
#pragma once

#include <cstdint>

#include "platform/ustring.h"
#include "program/command_stream.h"
#include "program/record_kinds.h"
#include "program/row_content.h"
#include "program/stream_cursor.h"

namespace zortf {

class TZoCommandChannel {
 public:
  // pnt is the template position, shared with the template cursor.
  TZoCommandChannel(TZoCommandStream& stream, TZoStreamCursor& cursor, int32_t& pnt)
      : stream_(stream), cm_(cursor), pnt_(pnt) {}
  TZoCommandChannel(const TZoCommandChannel&) = delete;
  TZoCommandChannel& operator=(const TZoCommandChannel&) = delete;

  TZoCommandStream& Stream() { return stream_; }
  TZoRecordReader& Reader() { return stream_.Reader(); }
  const TZoStreamCursor& Cursor() const { return cm_; }
  // The kind of the record handled last.
  int32_t LastId() const { return cm_.lastId; }
  // The stream position after the record handled last.
  int32_t Pos() const { return cm_.pos; }

  // An empty stream for a new template (its pool too: the stream outlives a run).
  void Create();
  void Free();
  // Back to the first record, for the replay.
  void Rewind();

  // Reading: a record's header into the cursor, the template position moved to the record's.
  void ReadHeader() {
    const TZoRecordHeader h = Reader().ReadHeader();
    cm_.lastId = h.id;
    cm_.lastPnt = pnt_;
    pnt_ = h.pnt;
    cm_.skip = h.skip;
  }
  void ReadTrailer() { cm_.pos = Reader().ReadTrailer(); }
  // Passes over the records of an expression whose head was read, through its end record.
  void PassOverExpression();

  // Writing, at the current template position. A text run written right after another one is
  // merged into it: only the previous record's pnt moves forward.
  void PutEmpty(int32_t id);
  void GetEmpty() { ReadTrailer(); }
  void PutText() {
    if (cm_.lastId == rkText) {
      stream_.SetLastPnt(pnt_);
      return;
    }
    PutEmpty(rkText);
  }
  void PutRtf(const String& s);
  void GetRtf(String& s) {
    Reader().ReadText(s);
    ReadTrailer();
  }
  // The command records (scan, while-scan, scan-entry, scan-footer, end-scan, block-end).
  void PutCommand(int32_t id, const String& text1, const String& text2, uint16_t number);
  void GetCommand(String& text1, String& text2, uint16_t& number) {
    Reader().ReadCommand(text1, text2, number);
    ReadTrailer();
  }
  // GetCommand for a replay, the texts where the pool keeps them (a replay adds nothing to it).
  void GetCommandInPlace(const String*& text1, const String*& text2, uint16_t& number) {
    Reader().ReadCommandInPlace(text1, text2, number);
    ReadTrailer();
  }
  void PutBlockOpen(const String& text1, const String& text2, bool flag, uint16_t number);
  void GetBlockOpen(String& text1, String& text2, bool& flag, uint16_t& number) {
    Reader().ReadBlockOpen(text1, text2, number, flag);
    ReadTrailer();
  }
  void PutNextRecord(uint16_t number);
  void GetNextRecord(uint16_t& number) {
    Reader().ReadNumber(number);
    ReadTrailer();
  }
  void PutOperand(int32_t id, const TZoRowContent& content);
  void GetOperand(TZoRowContent& content) {
    Reader().ReadOperand(content);
    ReadTrailer();
  }
  // GetOperand for a field operand about to be replayed: the tag text and the field name are read
  // only when the field is not bound yet or does not exist, the only cases that use them.
  void GetBoundField(TZoRowContent& content) {
    Reader().ReadBoundField(content);
    ReadTrailer();
  }
  // Binds the operand record at the reader's position, reading it again as every patch reads it:
  // the template position moves to the record's and the reader past its trailer.
  void PatchOperand(int32_t NField, TZoRcTypes DefinedType, bool Defined);
  // Binds the operand record read last (its start is the cursor's pos) to content's NField,
  // DefinedType and Defined, without moving the reader or the cursor.
  void BindOperand(const TZoRowContent& content) {
    stream_.PatchOperand(cm_.pos, content.NField, content.DefinedType, content.Defined);
  }
  void PutExprHead(const TZoRowContent& content, bool output, uint16_t number, bool manage);
  void GetExprHead(TZoRowContent& content, bool& output, uint16_t& number, bool& manage) {
    Reader().ReadExprHead(content, output, number, manage);
    ReadTrailer();
  }
  void GetExprHeadInPlace(TZoFieldFormat& fmt, const String*& text, const String*& sout, bool& output,
                          uint16_t& number, bool& manage) {
    Reader().ReadExprHeadInPlace(fmt, text, sout, output, number, manage);
    ReadTrailer();
  }
  void GetVariableName(String& name) {
    Reader().ReadVariableName(name);
    ReadTrailer();
  }
  void PutApply(const int32_t (&values)[layout::Apply::count]);
  void GetApply(int32_t (&values)[layout::Apply::count]) {
    Reader().ReadApply(values);
    ReadTrailer();
  }

  // A record written field by field: the header, then the caller's payload, then the end.
  void WriteHeader(int32_t id, int32_t size, int32_t pnt);
  void EndRecord();

 private:
  // Notes a record just written: its kind, and the cursor's pos at its end.
  void Written(int32_t id) {
    cm_.lastId = id;
    cm_.pos = stream_.Size();
  }

  TZoCommandStream& stream_;
  TZoStreamCursor& cm_;
  int32_t& pnt_;
};

}  // namespace zortf
