// The grids' model over an engine dataset: it shows the records, follows the current record, and
// stays frozen while the dataset's controls are disabled.
#include <QSignalSpy>

#include "app/dataset_model.h"
#include "app_test_support.h"
#include "platform/mem_dataset.h"

namespace zortf_test {
namespace {

using zortf::TDataSetModel;
using zortf::TFieldType;
using zortf::TMemDataSet;

std::unique_ptr<TMemDataSet> Lines() {
  auto ds = std::make_unique<TMemDataSet>(
      u"Qr2", std::vector<zortf::TColumnDef>{{u"ProductName", TFieldType::ftString},
                                             {u"Quantity", TFieldType::ftInteger},
                                             {u"Photo", TFieldType::ftBlob}});
  ds->AppendRecord({zortf::String(u"Aged Manchego"), int64_t{12}, zortf::TBlobBytes{1, 2}});
  ds->AppendRecord({zortf::String(u"Sparkling Elderflower"), int64_t{10}, std::monostate{}});
  ds->AppendRecord({zortf::String(u"Comté 18 mois"), int64_t{5}, std::monostate{}});
  ds->First();
  return ds;
}

class DataSetModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App(); }
};

TEST_F(DataSetModel, ShowsEveryRecordWithTheFieldNamesAsTitles) {
  auto ds = Lines();
  TDataSetModel m;
  m.SetDataSet(ds.get());
  EXPECT_EQ(m.rowCount(), 3);
  EXPECT_EQ(m.columnCount(), 3);
  EXPECT_EQ(ColumnTexts(m, "ProductName"),
            (std::vector<std::string>{"Aged Manchego", "Sparkling Elderflower", "Comté 18 mois"}));
  EXPECT_EQ(ColumnTexts(m, "Quantity"), (std::vector<std::string>{"12", "10", "5"}));
  EXPECT_EQ(Cell(m, 0, "Photo"), "(BLOB)");
  EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(m.CurrentRow(), 0);
  EXPECT_EQ(ds->RecNo(), 1) << "reading leaves the current record where it was";

  m.SetDataSet(nullptr);
  EXPECT_EQ(m.rowCount(), 0);
  EXPECT_EQ(m.columnCount(), 0);
}

TEST_F(DataSetModel, FollowsTheCurrentRecordAndMovesIt) {
  auto ds = Lines();
  TDataSetModel m;
  m.SetDataSet(ds.get());
  QSignalSpy moved(&m, &TDataSetModel::CurrentRowChanged);

  ds->Last();
  EXPECT_EQ(m.CurrentRow(), 2);
  EXPECT_EQ(m.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "\u25B6");
  EXPECT_EQ(m.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "");
  m.MoveToRow(1);
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(m.CurrentRow(), 1);
  ASSERT_EQ(moved.count(), 2);
  EXPECT_EQ(moved.at(0).at(0).toInt(), 2);
  EXPECT_EQ(moved.at(1).at(0).toInt(), 1);
}

TEST_F(DataSetModel, IsFrozenWhileTheControlsAreDisabledAndCatchesUpAfterwards) {
  auto ds = Lines();
  TDataSetModel m;
  m.SetDataSet(ds.get());
  QSignalSpy frozen(&m, &TDataSetModel::FrozenChanged);

  // Disabled twice (a run that found them disabled once already): enabled once, still frozen.
  ds->DisableControls();
  ds->DisableControls();
  ds->Next();
  ds->AppendRecord({zortf::String(u"Wildflower Honey"), int64_t{7}, std::monostate{}});
  m.MoveToRow(0);
  EXPECT_TRUE(m.Frozen());
  EXPECT_EQ(m.rowCount(), 3);
  EXPECT_EQ(m.CurrentRow(), 0);
  EXPECT_EQ(ds->RecNo(), 2) << "a frozen grid does not move the dataset";
  ds->EnableControls();
  EXPECT_TRUE(m.Frozen());
  EXPECT_EQ(m.rowCount(), 3);

  ds->EnableControls();
  EXPECT_FALSE(m.Frozen());
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(Cell(m, 3, "ProductName"), "Wildflower Honey");
  EXPECT_EQ(m.CurrentRow(), 1);
  ASSERT_EQ(frozen.count(), 2);
  EXPECT_TRUE(frozen.at(0).at(0).toBool());
  EXPECT_FALSE(frozen.at(1).at(0).toBool());
}

TEST_F(DataSetModel, ADatasetFrozenAlreadyIsShownOnceItsControlsAreEnabled) {
  auto ds = Lines();
  ds->DisableControls();
  TDataSetModel m;
  m.SetDataSet(ds.get());
  EXPECT_TRUE(m.Frozen());
  EXPECT_EQ(m.rowCount(), 0);
  ds->EnableControls();
  EXPECT_EQ(m.rowCount(), 3);
}

TEST_F(DataSetModel, OthersWatchingTheDatasetDoNotSeeTheModelRead) {
  auto ds = Lines();
  int changes = 0;
  ds->AddObserver(nullptr, [&] { ++changes; });
  TDataSetModel m;
  m.SetDataSet(ds.get());
  // Reading the three records is one change for the others, at the record where it started.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ds->RecNo(), 1);
}

}  // namespace
}  // namespace zortf_test
