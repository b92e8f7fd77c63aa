#include "data/sql_field_types.h"

#include <array>
#include <string>

namespace zortf {

namespace {

struct TypeName {
  std::string_view name;
  TFieldType type;
};

// Whole type names, compared after upper-casing and dropping a size or precision in parentheses.
constexpr std::array<TypeName, 22> kExactNames{{
    {"DATE", TFieldType::ftDate},
    {"TIME", TFieldType::ftTime},
    {"DATETIME", TFieldType::ftDateTime},
    {"TIMESTAMP", TFieldType::ftDateTime},
    {"SMALLDATETIME", TFieldType::ftDateTime},
    {"BOOLEAN", TFieldType::ftBoolean},
    {"BOOL", TFieldType::ftBoolean},
    {"BIT", TFieldType::ftBoolean},
    {"YESNO", TFieldType::ftBoolean},
    {"IMAGE", TFieldType::ftGraphic},
    {"GRAPHIC", TFieldType::ftGraphic},
    {"PICTURE", TFieldType::ftGraphic},
    {"NUMERIC", TFieldType::ftCurrency},
    {"DECIMAL", TFieldType::ftCurrency},
    {"MONEY", TFieldType::ftCurrency},
    {"SMALLMONEY", TFieldType::ftCurrency},
    {"CURRENCY", TFieldType::ftCurrency},
    {"BIGINT", TFieldType::ftLargeint},
    {"INT8", TFieldType::ftLargeint},
    {"UNSIGNED BIG INT", TFieldType::ftLargeint},
    {"BINARY", TFieldType::ftBlob},
    {"VARBINARY", TFieldType::ftBlob},
}};

// Otherwise the first of these found inside the name decides, in SQLite's own order of type
// affinity (so "CHARINT" is an integer, as SQLite stores it).
constexpr std::array<TypeName, 8> kContainedNames{{
    {"INT", TFieldType::ftInteger},
    {"CHAR", TFieldType::ftString},
    {"CLOB", TFieldType::ftString},
    {"TEXT", TFieldType::ftString},
    {"BLOB", TFieldType::ftBlob},
    {"REAL", TFieldType::ftFloat},
    {"FLOA", TFieldType::ftFloat},
    {"DOUB", TFieldType::ftFloat},
}};

// Upper-cased, without a parenthesised part, blanks trimmed and runs of blanks made one.
std::string NormalizedTypeName(std::string_view declared) {
  std::string out;
  for (char c : declared.substr(0, declared.find('('))) {
    bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

TFieldType FieldTypeOfDeclaredType(std::string_view declared) {
  std::string name = NormalizedTypeName(declared);
  if (name.empty()) return TFieldType::ftUnknown;
  for (const auto& t : kExactNames)
    if (name == t.name) return t.type;
  for (const auto& t : kContainedNames)
    if (name.find(t.name) != std::string::npos) return t.type;
  return TFieldType::ftUnknown;
}

}  // namespace zortf
