// The built-in function table and its lookups.
#include <gtest/gtest.h>

#include <set>

#include "expr/function_table.h"
#include "expr/operators.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

TEST(FunctionTable, HasSixtyEightRowsFoundByTheirIds) {
  ASSERT_EQ(kBaseFunctions.size(), 68u);
  std::set<std::u16string_view> names;
  for (int32_t id = -1; id >= -68; --id) {
    const TZOBaseFunctionIDs* row = BaseFunctionById(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->id, id);
    EXPECT_LE(row->argmin, row->argmax) << id;
    EXPECT_TRUE(names.insert(row->name).second) << "duplicate name " << Utf8(String(row->name));
  }
  for (int32_t id : {0, 1, -69, -1000}) EXPECT_EQ(BaseFunctionById(id), nullptr) << id;
}

struct RowCase {
  const char16_t* name;
  int32_t id;
  int32_t argmin;
  int32_t argmax;
  TZoUDFResultType result;
};

TEST(FunctionTable, RowsByName) {
  const RowCase cases[] = {
      // any letter case, blanks around
      {u"round", -41, 1, 2, udfrTZoReportVariable},
      {u"Round", -41, 1, 2, udfrTZoReportVariable},
      {u" ROUND ", -41, 1, 2, udfrTZoReportVariable},
      // counts at their bounds
      {u"VAR", -4, 1, 10000, udfrNil},
      {u"NOW", -42, 0, 0, udfrTZoReportVariable},
      {u"DATE", -43, 0, 0, udfrTZoReportVariable},
      {u"TIME", -44, 0, 0, udfrTZoReportVariable},
      {u"IIF", -62, 3, 3, udfrTZoReportVariable},
      {u"STR", -31, 1, 3, udfrTZoReportVariable},
      // functions that only act
      {u"SUM", -1, 2, 3, udfrNil},
      {u"SET", -24, 2, 2, udfrNil},
      {u"next", -35, 1, 1, udfrNil},
      {u"SYS_LET", -65, 2, 2, udfrNil},
      // system names may be written too
      {u"sys_add", -16, 2, 2, udfrTZoReportVariable},
      {u"SYS_EQ", -23, 2, 2, udfrTZoReportVariable},
      {u"SYS_IIF_FALSE", -68, 1, 1, udfrTZoReportVariable},
  };
  for (const auto& c : cases) {
    const TZOBaseFunctionIDs* row = BaseFunctionByName(c.name);
    ASSERT_NE(row, nullptr) << Utf8(c.name);
    EXPECT_EQ(row->id, c.id) << Utf8(c.name);
    EXPECT_EQ(row->argmin, c.argmin) << Utf8(c.name);
    EXPECT_EQ(row->argmax, c.argmax) << Utf8(c.name);
    EXPECT_EQ(row->ResultType, c.result) << Utf8(c.name);
  }
}

TEST(FunctionTable, ReservedRowIsFoundByIdOnly) {
  const TZOBaseFunctionIDs* row = BaseFunctionById(-22);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->name.empty());
  EXPECT_EQ(row->argmin, 1);
  EXPECT_EQ(row->argmax, 1);
  for (const char16_t* name : {u"", u"  ", u"-22", u"\t"}) EXPECT_EQ(BaseFunctionByName(name), nullptr) << Utf8(name);
  for (const char16_t* name : {u"TRIMX", u"TRI", u"SYS_", u"R OUND", u"\u0422RIM"})
    EXPECT_EQ(BaseFunctionByName(name), nullptr) << Utf8(name);
}

TEST(OperatorTable, EveryOperatorBecomesItsSystemFunction) {
  struct Row {
    const char16_t* symbol;
    const char16_t* function;
    int32_t priority;
  };
  const Row rows[] = {
      {u"&&", u"SYS_AND", 3},     {u"||", u"SYS_OR", 3},   {u"<=", u"SYS_LTEQ", 5},    {u"=>", u"SYS_GTEQ", 5},
      {u">=", u"SYS_GTEQ", 5},    {u"<>", u"SYS_NOTEQ", 4}, {u"!=", u"SYS_NOTEQ", 4},  {u"u-", u"SYS_UMINUS", 8},
      {u"u+", u"SYS_UPLUS", 8},   {u"!", u"SYS_NOT", 8},   {u"*", u"SYS_MULT", 7},     {u"/", u"SYS_DIV", 7},
      {u"%", u"SYS_PERCENT", 7},  {u"+", u"SYS_ADD", 6},   {u"-", u"SYS_SUB", 6},      {u">", u"SYS_GT", 5},
      {u"<", u"SYS_LT", 5},       {u"=", u"SYS_EQ", 4},    {u":=", u"SYS_LET", 2},
  };
  ASSERT_EQ(std::size(rows), kOperators.size());
  for (size_t i = 0; i < kOperators.size(); ++i) {
    EXPECT_EQ(Utf8(String(kOperators[i].symbol)), Utf8(rows[i].symbol)) << i;
    EXPECT_EQ(Utf8(String(OperatorFunctionName(kOperators[i]))), Utf8(rows[i].function)) << i;
    EXPECT_EQ(kOperators[i].Priority, rows[i].priority) << i;
  }
  EXPECT_EQ(FindOperatorInfo(u"(")->Priority, 0);
  EXPECT_EQ(FindOperatorInfo(u")")->Priority, 1);
  EXPECT_EQ(FindOperatorInfo(u"&"), nullptr);
}

}  // namespace
