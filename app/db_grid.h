// A data grid: a table view over a dataset's model whose selected row is the dataset's current
// record. The options are those of a classic database grid; the ones that concern editing do not
// apply, as the grids show data they cannot change.
#pragma once

#include <QTableView>
#include <initializer_list>

#include "app/dataset_model.h"

namespace zortf {

enum class TDBGridOption {
  dgTitles,               // column titles
  dgIndicator,            // the record indicator column
  dgColumnResize,         // columns can be resized
  dgColLines,             // lines between columns
  dgRowLines,             // lines between rows
  dgTabs,                 // Tab moves between cells
  dgRowSelect,            // the whole row is selected
  dgAlwaysShowSelection,  // the selection stays visible when the grid has no focus
  dgTitleClick,           // titles react to clicks
  dgTitleHotTrack,        // the title under the mouse is highlighted
};

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  // source is referenced and must outlive the grid.
  TDBGrid(QWidget* parent, TDataSetModel& source, std::initializer_list<TDBGridOption> options);

  bool HasOption(TDBGridOption o) const { return (options_ >> static_cast<unsigned>(o)) & 1u; }

 signals:
  // The user chose another row; whoever owns the grid moves the dataset (and reports its errors).
  void RowChosen(int row);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // Shows the dataset's current record as the grid's current row.
  void ShowCurrentRow(int row);

  TDataSetModel& source_;
  unsigned options_ = 0;
  bool following_ = false;  // the grid moves to the dataset's record; that is no choice of the user
};

}  // namespace zortf
