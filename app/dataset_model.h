// A Qt table model over an engine dataset: one row per record, one column per field, the field
// names as titles. It shows exactly what the dataset holds and follows its current record; while
// the dataset's controls are disabled it is frozen and keeps showing what it showed before, and
// it reads the dataset again once they are enabled.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "platform/dataset.h"

namespace zortf {

class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDataSetModel(QObject* parent = nullptr);
  ~TDataSetModel() override;

  // Shows dataSet, referenced, not owned (none: no rows and no columns). Set another dataset or
  // none before this one goes.
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return dataSet_; }
  // True while the dataset's controls are disabled.
  bool Frozen() const { return frozen_; }
  // The row of the dataset's current record as last read, or -1 when there is none.
  int CurrentRow() const { return shown_.currentRow; }
  // Makes the record shown in `row` the dataset's current record; nothing while frozen. Errors of
  // those who follow the dataset (a detail's query) reach the caller.
  void MoveToRow(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Horizontal: the field names. Vertical: the record indicator, a triangle at the current record.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void CurrentRowChanged(int row);
  void FrozenChanged(bool frozen);

 private:
  struct Contents {
    std::vector<QString> titles;
    std::vector<bool> rightAligned;
    std::vector<std::vector<QString>> cells;
    std::vector<TBookmark> bookmarks;
    int currentRow = -1;
  };

  void ControlsChanged();
  void DataChanged();
  // Reads every record of the dataset and shows it in place of what the model showed.
  void Reload();
  Contents Read();
  void Show(Contents next);

  TDataSet* dataSet_ = nullptr;
  int observerId_ = 0;
  bool frozen_ = false;
  bool reading_ = false;  // the model's own moves through the dataset are not news to it
  Contents shown_;
};

}  // namespace zortf
