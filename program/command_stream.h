// The command stream: the compiled form of a template, a sequence of records
//   header {id, pnt, skip} | payload | trailer {start}
// with every integer little-endian, skip = payload size + the trailer, and a pool of strings that
// payloads refer to by index. The compiler appends records; the replay reads them front to back
// through a record reader, jumps back to saved record starts to repeat blocks, and binds operand
// records in place. These two classes are the only code that knows where a field sits in a record.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/little_endian.h"
#include "platform/ustring.h"
#include "program/record_kinds.h"
#include "program/record_layout.h"
#include "program/row_content.h"

namespace zortf {

struct TZoRecordHeader {
  int32_t id = 0;
  int32_t pnt = 0;
  int32_t skip = 0;
};

// Any record, decoded by its kind's payload shape; the fields its shape lacks keep their values.
struct TZoRecord {
  int32_t start = 0;
  TZoRecordHeader header;
  String text1;  // a Text payload's text, a command's first text
  String text2;
  uint16_t number = 0;
  bool flag = false;
  TZoRowContent operand;
  bool output = false;
  bool manage = false;
  int32_t apply[layout::Apply::count] = {};
  int32_t back = 0;  // the trailer: the record's own start
};

class TZoCommandStream;

// A cursor over the records of a stream. A read past the stream's end raises EReadError; reading
// a payload of another shape than the record's is the caller's error. The strings read are copies
// of pooled strings. Inline: a replay reads a header and a payload for every record it passes.
class TZoRecordReader {
 public:
  explicit TZoRecordReader(const TZoCommandStream& stream) : stream_(&stream) {}

  // Where the next read starts: the start of a record between records.
  int32_t Position() const { return pos_; }
  bool AtEnd() const;
  void Rewind() { pos_ = 0; }
  // Goes to a record start that the stream handed out while compiling (a trailer, a saved size).
  void JumpTo(int32_t recordStart) { pos_ = recordStart; }

  TZoRecordHeader ReadHeader() {
    const uint8_t* b = Take(layout::Header::size);
    const TZoRecordHeader h{LoadLEI32(b + layout::Header::id), LoadLEI32(b + layout::Header::pnt),
                            LoadLEI32(b + layout::Header::skip)};
    skip_ = h.skip;
    return h;
  }
  // The record's start, which its trailer holds.
  int32_t ReadTrailer() { return LoadLEI32(Take(layout::kTrailerSize)); }
  // Passes over the payload of the record whose header was read last, up to its trailer.
  void SkipPayload() { pos_ += skip_ - layout::kTrailerSize; }
  // Passes over the payload and the trailer of the record whose header was read last.
  void PassOver() { pos_ += skip_; }

  void ReadText(String& text) { text = Text(Take(layout::Text::size) + layout::Text::text); }
  void ReadCommand(String& text1, String& text2, uint16_t& number) {
    const uint8_t* b = Take(layout::Command::size);
    DecodeCommand(b, text1, text2, number);
  }
  void ReadBlockOpen(String& text1, String& text2, uint16_t& number, bool& flag) {
    const uint8_t* b = Take(layout::BlockOpen::size);
    DecodeCommand(b, text1, text2, number);
    flag = Flag(b + layout::BlockOpen::flag);
  }
  void ReadNumber(uint16_t& number) { number = LoadLE16(Take(layout::Number::size) + layout::Number::number); }
  void ReadOperand(TZoRowContent& c) { DecodeOperand(Take(layout::Operand::size), c); }
  // ReadOperand for a field operand about to be replayed: the tag text and the field name are read
  // only when the field is not bound yet or does not exist, the only cases that use them.
  void ReadBoundField(TZoRowContent& c) {
    const uint8_t* b = Take(layout::Operand::size);
    DecodeOperandNumbers(b, c);
    c.Dalias = Text(b + layout::Operand::Dalias);
    c.sout = Text(b + layout::Operand::sout);
    if (!c.Defined || c.DefinedType == rcsimple) {
      c.stestf = Text(b + layout::Operand::stestf);
      c.Field = Text(b + layout::Operand::Field);
    }
  }
  // ReadOperand for a variable operand inside an expression: its name alone.
  void ReadVariableName(String& name) { name = Text(Take(layout::Operand::size) + layout::Operand::Field); }
  // ReadExprHead for a replay: the format and flags, and the expression's text and residual RTF where
  // the pool keeps them (a replay adds nothing to the pool).
  void ReadExprHeadInPlace(TZoFieldFormat& fmt, const String*& text, const String*& sout, bool& output,
                           uint16_t& number, bool& manage) {
    const uint8_t* b = Take(layout::ExprHead::size);
    DecodeFormat(b, fmt);
    text = &Text(b + layout::Operand::Field);
    sout = &Text(b + layout::Operand::sout);
    output = Flag(b + layout::ExprHead::output);
    manage = Flag(b + layout::ExprHead::manage);
    number = LoadLE16(b + layout::ExprHead::number);
  }
  // ReadCommand with the texts where the pool keeps them.
  void ReadCommandInPlace(const String*& text1, const String*& text2, uint16_t& number) {
    const uint8_t* b = Take(layout::Command::size);
    text1 = &Text(b + layout::Command::text1);
    text2 = &Text(b + layout::Command::text2);
    number = LoadLE16(b + layout::Command::number);
  }
  void ReadExprHead(TZoRowContent& c, bool& output, uint16_t& number, bool& manage) {
    const uint8_t* b = Take(layout::ExprHead::size);
    DecodeOperand(b, c);
    output = Flag(b + layout::ExprHead::output);
    manage = Flag(b + layout::ExprHead::manage);
    number = LoadLE16(b + layout::ExprHead::number);
  }
  void ReadApply(int32_t (&values)[layout::Apply::count]) {
    const uint8_t* b = Take(layout::Apply::size);
    for (int32_t i = 0; i < layout::Apply::count; ++i) values[i] = LoadLEI32(b + layout::Apply::first + i * layout::kInt);
  }

  // Reads a whole record, header to trailer, its payload by its kind's shape; the payload of a
  // kind the table does not know is passed over.
  void ReadRecord(TZoRecord& r);

 private:
  const uint8_t* Take(int32_t n);
  const String& Text(const uint8_t* index) const;
  // A flag field is true only when it holds exactly 1.
  static bool Flag(const uint8_t* b) { return LoadLEI32(b) == 1; }
  void DecodeCommand(const uint8_t* b, String& text1, String& text2, uint16_t& number) const {
    text1 = Text(b + layout::Command::text1);
    text2 = Text(b + layout::Command::text2);
    number = LoadLE16(b + layout::Command::number);
  }
  void DecodeOperand(const uint8_t* b, TZoRowContent& c) const {
    DecodeOperandNumbers(b, c);
    c.stestf = Text(b + layout::Operand::stestf);
    c.Dalias = Text(b + layout::Operand::Dalias);
    c.Field = Text(b + layout::Operand::Field);
    c.sout = Text(b + layout::Operand::sout);
  }
  static void DecodeFormat(const uint8_t* b, TZoFieldFormat& fmt) {
    fmt.fmtnumber = LoadLEI32(b + layout::Operand::fmtnumber);
    fmt.precision = LoadLEI32(b + layout::Operand::precision);
    fmt.decimals = LoadLEI32(b + layout::Operand::decimals);
  }
  static void DecodeOperandNumbers(const uint8_t* b, TZoRowContent& c) {
    DecodeFormat(b, c.fmt);
    c.ftype = static_cast<TZoRcTypes>(b[layout::Operand::ftype]);
    c.NField = LoadLEI32(b + layout::Operand::NField);
    c.DefinedType = static_cast<TZoRcTypes>(b[layout::Operand::DefinedType]);
    c.Defined = Flag(b + layout::Operand::Defined);
  }
  [[noreturn]] static void ThrowReadError();

  const TZoCommandStream* stream_;
  int32_t pos_ = 0;
  int32_t skip_ = 0;  // of the header read last
};

// The records' bytes and the string pool, with the writer of records and the replay's own reader.
// Records are always appended; a written record changes only by SetLastPnt and PatchOperand.
class TZoCommandStream {
 public:
  TZoCommandStream() : reader_(*this) {}
  TZoCommandStream(const TZoCommandStream&) = delete;
  TZoCommandStream& operator=(const TZoCommandStream&) = delete;

  // Empties the stream and the pool, giving their memory back, and rewinds the reader.
  void Clear();
  void Reserve(int32_t bytes) { bytes_.reserve(static_cast<size_t>(bytes)); }

  std::span<const uint8_t> Bytes() const { return bytes_; }
  int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }

  // Appends s to the pool and returns its index; equal strings are stored again, each under an
  // index of its own (their text is kept once).
  int32_t AddString(const String& s);
  // The pooled string at index, or the empty string for an index outside the pool; valid until the
  // pool changes.
  const String& StringAt(int32_t index) const {
    return index >= 0 && index < StringCount() ? texts_[static_cast<size_t>(entries_[static_cast<size_t>(index)])]
                                               : kNoString;
  }
  int32_t StringCount() const { return static_cast<int32_t>(entries_.size()); }

  // Writers: one whole record each, at the end of the stream.
  void PutEmpty(int32_t id, int32_t pnt);
  void PutText(int32_t id, int32_t pnt, const String& text);
  void PutCommand(int32_t id, int32_t pnt, const String& text1, const String& text2, uint16_t number);
  void PutBlockOpen(int32_t id, int32_t pnt, const String& text1, const String& text2, uint16_t number, bool flag);
  void PutNumber(int32_t id, int32_t pnt, uint16_t number);
  void PutOperand(int32_t id, int32_t pnt, const TZoRowContent& c);
  void PutExprHead(int32_t id, int32_t pnt, const TZoRowContent& c, bool output, uint16_t number, bool manage);
  void PutApply(int32_t id, int32_t pnt, const int32_t (&values)[layout::Apply::count]);
  // A record of any kind with the given payload bytes.
  void PutRecord(int32_t id, int32_t pnt, std::span<const uint8_t> payload);

  // The two halves of a writer, for a payload written in between with PutRecord's bytes.
  void BeginRecord(int32_t id, int32_t pnt, int32_t payloadSize);
  void EndRecord();

  // Moves the pnt of the last record written, which must have no payload (a merged text run).
  void SetLastPnt(int32_t pnt);
  // Drops everything written from size on; size is a record start that Size() gave.
  void Truncate(int32_t size) { bytes_.resize(static_cast<size_t>(size)); }
  // Binds the operand or expression head record that starts at recordStart: rewrites its NField,
  // DefinedType and Defined and no other byte. The reader does not move.
  void PatchOperand(int32_t recordStart, int32_t NField, TZoRcTypes DefinedType, bool Defined);

  // The replay's cursor.
  TZoRecordReader& Reader() { return reader_; }

 private:
  friend class TZoRecordReader;
  static const String kNoString;

  uint8_t* Grow(int32_t n);
  void PutInt(int32_t v) { StoreLEI32(Grow(layout::kInt), v); }
  void PutWord(uint16_t v) { StoreLE16(Grow(layout::kWord), v); }
  void PutByte(uint8_t v) { *Grow(layout::kByte) = v; }
  void PutString(const String& s) { PutInt(AddString(s)); }
  void PutOperandContent(const TZoRowContent& c);

  // A text of texts_, named by its index, hashed and compared by the text itself.
  struct TextHash {
    const std::vector<String>* texts;
    size_t operator()(int32_t i) const { return std::hash<String>()((*texts)[static_cast<size_t>(i)]); }
  };
  struct TextEqual {
    const std::vector<String>* texts;
    bool operator()(int32_t a, int32_t b) const { return (*texts)[static_cast<size_t>(a)] == (*texts)[static_cast<size_t>(b)]; }
  };

  std::vector<uint8_t> bytes_;
  // The pool: string i is texts_[entries_[i]]. A dense template repeats a few texts (the empty
  // residual RTF, the same alias and tag) in every record, which cost a whole string each when
  // every index had its own.
  std::vector<int32_t> entries_;
  std::vector<String> texts_;
  std::unordered_set<int32_t, TextHash, TextEqual> textIndex_{16, TextHash{&texts_}, TextEqual{&texts_}};
  int32_t recordStart_ = 0;  // of the record being written
  TZoRecordReader reader_;
};

inline bool TZoRecordReader::AtEnd() const { return pos_ >= stream_->Size(); }

inline const uint8_t* TZoRecordReader::Take(int32_t n) {
  const std::vector<uint8_t>& bytes = stream_->bytes_;
  if (pos_ < 0 || static_cast<size_t>(pos_) + static_cast<size_t>(n) > bytes.size()) ThrowReadError();
  const uint8_t* b = bytes.data() + pos_;
  pos_ += n;
  return b;
}

inline const String& TZoRecordReader::Text(const uint8_t* index) const { return stream_->StringAt(LoadLEI32(index)); }

}  // namespace zortf
