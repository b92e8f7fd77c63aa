// In-memory datasets: navigation flags, fields by name, values by type, bookmarks, controls.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/mem_dataset.h"
#include "test_support.h"

using namespace zortf;

namespace {

std::unique_ptr<TMemDataSet> Orders() {
  auto ds = std::make_unique<TMemDataSet>(
      u"Qr", std::vector<TColumnDef>{{u"OrderID", TFieldType::ftInteger},
                                     {u"ShipName", TFieldType::ftString},
                                     {u"Paid", TFieldType::ftBoolean},
                                     {u"Photo", TFieldType::ftGraphic}});
  ds->AppendRecord({int64_t{10248}, String(u"Vins"), true, TBlobBytes{1, 2, 3}});
  ds->AppendRecord({int64_t{10249}, String(u"Toms"), false, std::monostate{}});
  ds->AppendRecord({int64_t{10250}, std::monostate{}, false, std::monostate{}});
  return ds;
}

TEST(MemDataSet, NavigationSetsEndAndStartFlags) {
  auto ds = Orders();
  ds->First();
  EXPECT_TRUE(ds->Bof());
  EXPECT_FALSE(ds->Eof());
  std::vector<int32_t> ids;
  while (!ds->Eof()) {
    ids.push_back(ds->FieldByName(u"orderid")->AsInteger());
    ds->Next();
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{10248, 10249, 10250}));
  EXPECT_EQ(ds->RecNo(), 3) << "Next on the last record stays on it";
  ds->Prior();
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 2);
  ds->Prior();
  ds->Prior();
  EXPECT_TRUE(ds->Bof());
  EXPECT_EQ(ds->RecNo(), 1);
  ds->Last();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 3);
}

TEST(MemDataSet, EmptyDataSetIsAtBothEnds) {
  TMemDataSet ds(u"E", {{u"X", TFieldType::ftString}});
  ds.First();
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_TRUE(ds.Fields(0)->IsNull());
  EXPECT_EQ(ds.Fields(0)->AsString(), u"");
}

TEST(MemDataSet, FieldsKeepTheirTypeOrdinalsAndConvertValues) {
  auto ds = Orders();
  ASSERT_EQ(ds->FieldCount(), 4);
  EXPECT_EQ(static_cast<int>(ds->Fields(0)->DataType()), 3);
  EXPECT_EQ(static_cast<int>(ds->Fields(1)->DataType()), 1);
  EXPECT_EQ(static_cast<int>(ds->Fields(2)->DataType()), 5);
  EXPECT_EQ(static_cast<int>(ds->Fields(3)->DataType()), 17);
  EXPECT_TRUE(ds->Fields(3)->IsBlob());
  EXPECT_FALSE(ds->Fields(1)->IsBlob());
  ds->First();
  EXPECT_EQ(ds->Fields(0)->AsString(), u"10248");
  EXPECT_EQ(ds->Fields(1)->AsString(), u"Vins");
  EXPECT_TRUE(ds->Fields(2)->AsBoolean());
  EXPECT_EQ(ds->Fields(3)->AsBytes(), (TBlobBytes{1, 2, 3}));
  EXPECT_THROW_MSG(ds->Fields(1)->AsBytes(), EInvalidCast, u"Invalid class typecast");
  EXPECT_THROW_MSG(ds->Fields(2)->AsInteger(), EDatabaseError, u"Cannot access field 'Paid' as type Integer");
  ds->Last();
  EXPECT_TRUE(ds->Fields(1)->IsNull());
  EXPECT_EQ(ds->Fields(1)->AsString(), u"");
}

// An integer field of any type gives its whole value: AsInteger once kept only the low 32 bits,
// so 3000000000 read as -1294967296.
TEST(MemDataSet, AsIntegerKeepsAll64Bits) {
  TMemDataSet ds(u"Q", {{u"Large", TFieldType::ftLargeint}, {u"Int", TFieldType::ftInteger}});
  ds.AppendRecord({int64_t{3000000000}, int64_t{-3000000000}});
  ds.AppendRecord({std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()});
  ds.First();
  EXPECT_EQ(ds.Fields(0)->AsInteger(), int64_t{3000000000});
  EXPECT_EQ(ds.Fields(1)->AsInteger(), int64_t{-3000000000});
  ds.Next();
  EXPECT_EQ(ds.Fields(0)->AsInteger(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ds.Fields(1)->AsInteger(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(ds.Fields(0)->AsLargeInt(), std::numeric_limits<int64_t>::max());
}

TEST(MemDataSet, UnknownFieldNameAndWrongRecordWidthAreErrors) {
  auto ds = Orders();
  EXPECT_EQ(ds->FindField(u"Freight"), nullptr);
  EXPECT_THROW_MSG(ds->FieldByName(u"Freight"), EDatabaseError, u"Qr: Field 'Freight' not found");
  EXPECT_THROW_MSG(ds->AppendRecord({int64_t{1}}), EDatabaseError, u"Qr: a record needs 4 values, not 1");
}

// Many records, so that their values fill blocks of several sizes: each record keeps its own values,
// forwards, backwards and by bookmark.
TEST(MemDataSet, ManyRecordsKeepTheirValues) {
  constexpr int64_t kRecords = 2000;
  TMemDataSet ds(u"M", {{u"N", TFieldType::ftLargeint}, {u"S", TFieldType::ftString}});
  for (int64_t i = 0; i < kRecords; ++i) ds.AppendRecord({i * 7, String(u"row ") + IntToStr(i)});
  ASSERT_EQ(ds.RecordCount(), kRecords);
  int64_t i = 0;
  for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
    ASSERT_EQ(ds.Fields(0)->AsLargeInt(), i * 7);
    ASSERT_EQ(ds.Fields(1)->AsString(), u"row " + IntToStr(i));
  }
  EXPECT_EQ(i, kRecords);
  for (ds.Last(), i = kRecords - 1; !ds.Bof(); ds.Prior(), --i) ASSERT_EQ(ds.Fields(0)->AsLargeInt(), i * 7);
  for (const int64_t at : {0, 15, 16, 47, 48, 495, 496, 751, 752, 1999}) {
    ds.GotoBookmark(TBookmark{at});
    EXPECT_EQ(ds.Fields(1)->AsString(), u"row " + IntToStr(at)) << at;
  }
}

TEST(MemDataSet, BookmarksReturnToARecord) {
  auto ds = Orders();
  ds->First();
  ds->Next();
  TBookmark b = ds->GetBookmark();
  TBookmarkList selected(*ds);
  selected.SetCurrentRowSelected(true);
  ds->Last();
  selected.SetCurrentRowSelected(true);
  EXPECT_TRUE(selected.CurrentRowSelected());
  ds->GotoBookmark(b);
  EXPECT_EQ(ds->Fields(1)->AsString(), u"Toms");
  ASSERT_EQ(selected.Count(), 2);
  ds->GotoBookmark(selected.Items(1));
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_THROW_MSG(ds->GotoBookmark(TBookmark{7}), EDatabaseError, u"Qr: Record not found");
}

TEST(MemDataSet, DisabledControlsNestAndObserversHearOnlyTheOutermostChange) {
  auto ds = Orders();
  int controls = 0, data = 0;
  ds->AddObserver([&] { ++controls; }, [&] { ++data; });
  ds->DisableControls();
  ds->DisableControls();
  EXPECT_TRUE(ds->ControlsDisabled());
  EXPECT_EQ(ds->DisableCount(), 2);
  ds->Next();  // data moves while frozen: observers are not told
  ds->EnableControls();
  EXPECT_TRUE(ds->ControlsDisabled());
  EXPECT_EQ(data, 0);
  ds->EnableControls();
  EXPECT_FALSE(ds->ControlsDisabled());
  EXPECT_EQ(controls, 2) << "disabled once, enabled once";
  EXPECT_EQ(data, 1) << "one refresh when the controls follow the data again";
  ds->EnableControls();  // unmatched: no change
  EXPECT_EQ(ds->DisableCount(), 0);
}

}  // namespace

TEST(FieldValues, EveryIndexKeepsItsValueAcrossTheBlocks) {
  // The growing blocks (1, 2, ... 256 values) and the fixed ones after them, and a shrink and regrowth.
  TFieldValues values;
  for (int64_t i = 0; i < 3000; ++i) values.push_back(TFieldValue{i});
  ASSERT_EQ(values.size(), 3000u);
  for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(std::get<int64_t>(values[i]), static_cast<int64_t>(i)) << i;
  values.resize(300);
  values.resize(700);
  EXPECT_EQ(std::get<int64_t>(values[299]), 299);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(values[300]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(values[699]));
}

TEST(PackedValues, ValuesOfEachTypeWithNullsBetween) {
  // Values set here and there over many records; whatever is not set is null.
  TPackedValues ints, floats, flags, texts;
  ints.SetType(TPackedValues::Type::kInteger);
  floats.SetType(TPackedValues::Type::kInteger);
  flags.SetType(TPackedValues::Type::kBoolean);
  texts.SetType(TPackedValues::Type::kText);
  const uint32_t a = texts.AddText(u"a"), b = texts.AddText(u"b");
  for (size_t i = 0; i < 5000; i += 3) {
    ints.SetInteger(i, -static_cast<int64_t>(i));
    floats.SetInteger(i, static_cast<int64_t>(i));
    flags.SetBoolean(i, i % 2 == 0);
    texts.SetText(i, i % 2 == 0 ? a : b);
  }
  floats.IntegersToFloats();
  floats.SetFloat(4999, 0.5);
  for (TPackedValues* v : {&ints, &floats, &flags, &texts}) {
    v->resize(5001);
    v->Shrink();
    EXPECT_EQ(v->size(), 5001u);
  }
  TFieldValue scratch;
  for (size_t i = 0; i < 5001; ++i) {
    SCOPED_TRACE(i);
    if (i % 3 == 0) {
      EXPECT_EQ(std::get<int64_t>(ints.Value(i, scratch)), -static_cast<int64_t>(i));
      EXPECT_EQ(std::get<double>(floats.Value(i, scratch)), static_cast<double>(i));
      EXPECT_EQ(std::get<bool>(flags.Value(i, scratch)), i % 2 == 0);
      EXPECT_EQ(std::get<String>(texts.Value(i, scratch)), i % 2 == 0 ? u"a" : u"b");
    } else {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(ints.Value(i, scratch)));
      if (i != 4999) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(floats.Value(i, scratch)));
      }
      EXPECT_TRUE(std::holds_alternative<std::monostate>(flags.Value(i, scratch)));
      EXPECT_TRUE(std::holds_alternative<std::monostate>(texts.Value(i, scratch)));
    }
  }
  EXPECT_EQ(std::get<double>(floats.Value(4999, scratch)), 0.5);
}
