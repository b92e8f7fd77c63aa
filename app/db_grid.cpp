#include "app/db_grid.h"

#include <QHeaderView>
#include <QPalette>

namespace zortf {

TDBGrid::TDBGrid(QWidget* parent, TDataSetModel& source, std::initializer_list<TDBGridOption> options)
    : QTableView(parent), source_(source) {
  for (auto o : options) options_ |= 1u << static_cast<unsigned>(o);
  setModel(&source_);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(HasOption(TDBGridOption::dgRowSelect) ? SelectRows : SelectItems);
  setTabKeyNavigation(HasOption(TDBGridOption::dgTabs));
  setShowGrid(HasOption(TDBGridOption::dgColLines) || HasOption(TDBGridOption::dgRowLines));
  setWordWrap(false);

  QHeaderView* titles = horizontalHeader();
  titles->setVisible(HasOption(TDBGridOption::dgTitles));
  titles->setSectionResizeMode(HasOption(TDBGridOption::dgColumnResize) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
  titles->setSectionsClickable(HasOption(TDBGridOption::dgTitleClick));
  titles->setHighlightSections(false);
  titles->setAttribute(Qt::WA_Hover, HasOption(TDBGridOption::dgTitleHotTrack));
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  QHeaderView* indicator = verticalHeader();
  indicator->setVisible(HasOption(TDBGridOption::dgIndicator));
  indicator->setSectionResizeMode(QHeaderView::Fixed);
  indicator->setDefaultSectionSize(fontMetrics().height() + 4);
  indicator->setMinimumWidth(fontMetrics().height());
  indicator->setSectionsClickable(false);

  if (HasOption(TDBGridOption::dgAlwaysShowSelection)) {
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
  }

  connect(&source_, &TDataSetModel::CurrentRowChanged, this, [this](int row) { ShowCurrentRow(row); });
  ShowCurrentRow(source_.CurrentRow());
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!following_ && current.isValid() && current.row() != previous.row()) emit RowChosen(current.row());
}

void TDBGrid::ShowCurrentRow(int row) {
  if (row < 0 || row >= source_.rowCount() || currentIndex().row() == row) return;
  following_ = true;
  int column = currentIndex().isValid() ? currentIndex().column() : 0;
  QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
  if (HasOption(TDBGridOption::dgRowSelect)) command |= QItemSelectionModel::Rows;
  selectionModel()->setCurrentIndex(source_.index(row, column), command);
  following_ = false;
}

}  // namespace zortf
