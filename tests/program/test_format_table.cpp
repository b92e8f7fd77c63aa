// The format-function table and the format record's starting values.
#include <gtest/gtest.h>

#include "program/row_content.h"
#include "program/format_table.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

TEST(FormatTable, RowsInIdOrder) {
  const struct {
    const char16_t* name;
    int32_t argmin, argmax;
    bool value, picture;
    bool isfloat;
    TFloatFormat floatformat;
  } rows[] = {
      {u"NOFORMAT", 1, 1, false, false, false, ffGeneral},
      {u"FEXP", 1, 2, true, false, true, ffExponent},
      {u"FFIX", 1, 2, true, false, true, ffFixed},
      {u"FNUM", 1, 2, true, false, true, ffNumber},
      {u"FCUR", 1, 2, true, false, true, ffCurrency},
      {u"FIMG", 1, 2, true, true, false, ffGeneral},
      {u"FLNK", 1, 1, true, false, false, ffGeneral},
      {u"FFIXR", 1, 2, true, false, true, ffFixed},
      {u"FNUMR", 1, 2, true, false, true, ffNumber},
      {u"FDTM", 2, 2, true, false, false, ffGeneral},
      {u"FBOOL", 1, 1, true, false, false, ffGeneral},
      {u"FRTF", 1, 1, true, false, false, ffGeneral},
  };
  ASSERT_EQ(kFormatFunctions.size(), std::size(rows));
  for (int32_t id = 0; id < kFormatFunctionCount; ++id) {
    const auto& r = rows[id];
    const TZoBaseFormatIDs* row = FormatFunctionById(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, id);
    EXPECT_EQ(Utf8(String(row->name)), Utf8(r.name));
    EXPECT_EQ(row->argmin, r.argmin) << id;
    EXPECT_EQ(row->argmax, r.argmax) << id;
    EXPECT_EQ(row->argtype.Contains(udfrTZoReportVariable), r.value) << id;
    EXPECT_EQ(row->argtype.Contains(udfrTPicture), r.picture) << id;
    EXPECT_FALSE(row->argtype.Contains(udfrNil)) << id;
    EXPECT_FALSE(row->argtype.Contains(udfrTMemoryStream)) << id;
    EXPECT_EQ(row->isfloat, r.isfloat) << id;
    if (r.isfloat) {
      EXPECT_EQ(row->floatformat, r.floatformat) << id;
    }
  }
  EXPECT_EQ(FormatFunctionById(-1), nullptr);
  EXPECT_EQ(FormatFunctionById(12), nullptr);
}

TEST(FormatTable, NamesAreFoundInAnyLetterCase) {
  const struct {
    const char16_t* name;
    int32_t id;
  } cases[] = {
      {u"fnum", 3}, {u"FNum", 3}, {u"FNUM", 3}, {u"noformat", 0}, {u"FNUMR", 8}, {u"fdtm", 9},
      {u"FNU", -1}, {u"FNUMX", -1}, {u"", -1}, {u" FNUM", -1}, {u"TRIM", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFormatFunction(c.name), c.id) << Utf8(c.name);
}

TEST(FormatTable, ResultKindSets) {
  EXPECT_TRUE(FormatFunctionById(FindFormatFunction(u"FIMG"))->argtype.Contains(udfrTPicture));
  EXPECT_FALSE(FormatFunctionById(FindFormatFunction(u"FBOOL"))->argtype.Contains(udfrTPicture));
  // Kinds beyond the named ones are members of no set.
  const TZoUDFResultTypes all{udfrNil, udfrTZoReportVariable, udfrTPicture, udfrTMemoryStream};
  EXPECT_TRUE(all.Contains(udfrTMemoryStream));
  EXPECT_FALSE(all.Contains(static_cast<TZoUDFResultType>(7)));
  EXPECT_FALSE(all.Contains(static_cast<TZoUDFResultType>(255)));
}

TEST(FormatRecord, StartsWithoutFormatFunction) {
  const TZoFieldFormat f;
  EXPECT_EQ(f.fmtnumber, 0);
  EXPECT_EQ(f.precision, 18);
  EXPECT_EQ(f.decimals, 2);
  TZoFieldFormat img;
  img.SetImgFmt(4);
  EXPECT_EQ(img.precision, 4);
  EXPECT_EQ(img.NDtStr(), 4);
}

}  // namespace
