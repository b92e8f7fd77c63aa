// The kinds of command-stream records: one table gives each kind its id, its name in listings and
// the shape of its payload. The enum, the payload layouts, the listing and the record decoder all
// come from it. A record that stands for a tag bears the tag's kind code (program/tag_kinds.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "program/tag_kinds.h"

namespace zortf {

// What a record carries between its header and its trailer. The byte layout of each shape is
// program/record_layout.h's.
enum class TZoPayloadShape : uint8_t {
  None,       // nothing
  Text,       // one text
  Command,    // two texts and a block number
  BlockOpen,  // two texts, a block number and a flag
  Number,     // a block number
  Operand,    // the operand content, TZoRowContent
  ExprHead,   // the operand content, the output and manage flags and a block number
  Apply,      // five integers: function, argument count, IIF number, position, enclosing function
};

// X(enumerator, id, listing name, payload shape)
#define ZORTF_RECORD_KINDS(X)                                \
  X(rkStart, -9999, "start", None)                           \
  X(rkEnd, -10000, "end", None)                              \
  X(rkText, -5, "text", None)                                \
  X(rkGroup, -10, "group", None)                             \
  X(rkTableStart, -6, "table-start", None)                   \
  X(rkTableEnd, -7, "table-end", None)                       \
  X(rkRtf, -16, "rtf", Text)                                 \
  X(rkFontTable, -17, "font-table", None)                    \
  X(rkColorTable, -18, "color-table", None)                  \
  X(rkStyleSheet, -19, "style-sheet", None)                  \
  X(rkInfo, -20, "info", None)                               \
  X(rkListTable, -25, "list-table", None)                    \
  X(rkListOverrideTable, -26, "list-override-table", None)   \
  X(rkScan, -3, "scan", Command)                             \
  X(rkWhileScan, -21, "while-scan", Command)                 \
  X(rkScanEntry, -11, "scan-entry", Command)                 \
  X(rkScanFooter, -12, "scan-footer", Command)               \
  X(rkEndScan, -4, "end-scan", Command)                      \
  X(rkNextRecord, -22, "next-record", Number)                \
  X(rkBlockOpen, -23, "block-open", BlockOpen)               \
  X(rkBlockEnd, -24, "block-end", Command)                   \
  X(rkExprHead, -13, "expr-head", ExprHead)                  \
  X(rkFuncApply, -15, "apply", Apply)                        \
  X(rkExprEnd, -14, "expr-end", None)                        \
  X(rkVariable, tgVariable, "operand(0)", Operand)           \
  X(rkNumberLiteral, tgNumber, "operand(2)", Operand)        \
  X(rkStringLiteral, tgString, "operand(3)", Operand)        \
  X(rkBooleanLiteral, tgBoolean, "operand(4)", Operand)      \
  X(rkDateLiteral, tgDate, "operand(5)", Operand)            \
  X(rkDotField, tgDotField, "operand(-1)", Operand)          \
  X(rkColonField, tgColonField, "operand(-2)", Operand)

enum TZoRecordKind : int32_t {
#define ZORTF_RECORD_ENUMERATOR(name, id, text, shape) name = id,
  ZORTF_RECORD_KINDS(ZORTF_RECORD_ENUMERATOR)
#undef ZORTF_RECORD_ENUMERATOR
};

struct TZoRecordKindInfo {
  int32_t id;
  std::string_view name;
  TZoPayloadShape shape;
};

inline constexpr TZoRecordKindInfo kRecordKinds[] = {
#define ZORTF_RECORD_INFO(name, id, text, shape) {id, text, TZoPayloadShape::shape},
    ZORTF_RECORD_KINDS(ZORTF_RECORD_INFO)
#undef ZORTF_RECORD_INFO
};

// The table's row for id, or nullptr for a kind it does not know.
constexpr const TZoRecordKindInfo* FindRecordKind(int32_t id) {
  for (const auto& k : kRecordKinds)
    if (k.id == id) return &k;
  return nullptr;
}

// The payload shape of a record kind; None for a kind the table does not know.
constexpr TZoPayloadShape PayloadShapeOf(int32_t id) {
  switch (id) {
#define ZORTF_RECORD_SHAPE(name, id, text, shape) \
  case id: return TZoPayloadShape::shape;
    ZORTF_RECORD_KINDS(ZORTF_RECORD_SHAPE)
#undef ZORTF_RECORD_SHAPE
    default: return TZoPayloadShape::None;
  }
}

// The records of variables, literals and fields, whose payload is one TZoRowContent.
constexpr bool IsOperandRecord(int32_t id) { return PayloadShapeOf(id) == TZoPayloadShape::Operand; }

}  // namespace zortf
