// The field type a declared column type gives.
#include <gtest/gtest.h>

#include "data/sql_field_types.h"
#include "dataset_dump.h"

using zortf::FieldTypeOfDeclaredType;
using zortf::TFieldType;

namespace {

struct Case {
  const char* declared;
  TFieldType expected;
};

constexpr Case kCases[] = {
    // integers; BIGINT and INT8 are large integers
    {"INTEGER", TFieldType::ftInteger},
    {"int", TFieldType::ftInteger},
    {"SMALLINT", TFieldType::ftInteger},
    {"UNSIGNED INTEGER", TFieldType::ftInteger},
    {"BIGINT", TFieldType::ftLargeint},
    {"int8", TFieldType::ftLargeint},
    {"unsigned  big   int", TFieldType::ftLargeint},
    // floating point
    {"REAL", TFieldType::ftFloat},
    {"DOUBLE PRECISION", TFieldType::ftFloat},
    {"FLOAT", TFieldType::ftFloat},
    // money and exact numbers
    {"NUMERIC", TFieldType::ftCurrency},
    {"DECIMAL(10,2)", TFieldType::ftCurrency},
    {"decimal (10, 5)", TFieldType::ftCurrency},
    {"MONEY", TFieldType::ftCurrency},
    {"Currency", TFieldType::ftCurrency},
    // text
    {"TEXT", TFieldType::ftString},
    {"VARCHAR(40)", TFieldType::ftString},
    {"NVARCHAR(15)", TFieldType::ftString},
    {"CHARACTER(20)", TFieldType::ftString},
    {"CLOB", TFieldType::ftString},
    {"MEMO TEXT", TFieldType::ftString},
    // dates and times
    {"DATE", TFieldType::ftDate},
    {"DATETIME", TFieldType::ftDateTime},
    {"timestamp", TFieldType::ftDateTime},
    {"TIME", TFieldType::ftTime},
    // Booleans
    {"BOOLEAN", TFieldType::ftBoolean},
    {"bit", TFieldType::ftBoolean},
    // bytes and pictures
    {"BLOB", TFieldType::ftBlob},
    {"VARBINARY(100)", TFieldType::ftBlob},
    {"IMAGE", TFieldType::ftGraphic},
    {"Graphic", TFieldType::ftGraphic},
    // SQLite's affinity order: INT wins over CHAR
    {"CHARINT", TFieldType::ftInteger},
    // nothing said: the values decide
    {"", TFieldType::ftUnknown},
    {"   ", TFieldType::ftUnknown},
    {"JSON", TFieldType::ftUnknown},
    {"UUID", TFieldType::ftUnknown},
};

TEST(SqlFieldTypes, DeclaredTypeGivesFieldType) {
  for (const auto& c : kCases)
    EXPECT_EQ(zortf_test::FieldTypeName(FieldTypeOfDeclaredType(c.declared)), zortf_test::FieldTypeName(c.expected))
        << c.declared;
}

}  // namespace
