// The byte layout of a record and of each payload shape: every field's offset follows from the field
// before it. Only the record writer and reader (program/command_stream.h) use these.
#pragma once

#include <cstdint>

#include "program/record_kinds.h"

namespace zortf::layout {

// The widths of the stream's fields; kInt is the component's FSzi.
inline constexpr int32_t kInt = 4;
inline constexpr int32_t kWord = 2;
inline constexpr int32_t kByte = 1;

// header {id, pnt, skip} | payload | trailer {start}; skip = payload size + the trailer.
struct Header {
  static constexpr int32_t id = 0, pnt = id + kInt, skip = pnt + kInt, size = skip + kInt;
};
inline constexpr int32_t kTrailerSize = kInt;

struct Text {
  static constexpr int32_t text = 0, size = text + kInt;
};

struct Command {
  static constexpr int32_t text1 = 0, text2 = text1 + kInt, number = text2 + kInt, size = number + kWord;
};

struct BlockOpen {
  static constexpr int32_t flag = Command::size, size = flag + kInt;
};

struct Number {
  static constexpr int32_t number = 0, size = number + kWord;
};

// The texts are string indexes; ftype and DefinedType one byte each; Defined a 4-byte flag.
struct Operand {
  static constexpr int32_t stestf = 0, Dalias = stestf + kInt, Field = Dalias + kInt, sout = Field + kInt,
                           fmtnumber = sout + kInt, precision = fmtnumber + kInt, decimals = precision + kInt,
                           ftype = decimals + kInt, NField = ftype + kByte, DefinedType = NField + kInt,
                           Defined = DefinedType + kByte, size = Defined + kInt;
};

struct ExprHead {
  static constexpr int32_t output = Operand::size, manage = output + kInt, number = manage + kInt,
                           size = number + kWord;
};

struct Apply {
  static constexpr int32_t count = 5, first = 0, size = first + count * kInt;
};

constexpr int32_t PayloadSize(TZoPayloadShape shape) {
  switch (shape) {
    case TZoPayloadShape::None: return 0;
    case TZoPayloadShape::Text: return Text::size;
    case TZoPayloadShape::Command: return Command::size;
    case TZoPayloadShape::BlockOpen: return BlockOpen::size;
    case TZoPayloadShape::Number: return Number::size;
    case TZoPayloadShape::Operand: return Operand::size;
    case TZoPayloadShape::ExprHead: return ExprHead::size;
    case TZoPayloadShape::Apply: return Apply::size;
  }
  return 0;
}

// The stream's format is fixed: these sizes are what the records have always been.
static_assert(Header::size == 12 && Command::size == 10 && BlockOpen::size == 14 && Operand::NField == 29 &&
              Operand::size == 38 && ExprHead::size == 48 && Apply::size == 20);

}  // namespace zortf::layout
