#include "app/dataset_model.h"

#include "app/qt_text.h"

namespace zortf {

namespace {

bool IsNumericField(TFieldType t) {
  switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle:
      return true;
    default:
      return false;
  }
}

// What a grid cell shows: the field's text; a blob shows only that it is one.
QString CellText(const TField& f) {
  if (f.IsBlob()) return QStringLiteral("(BLOB)");
  return ToQString(f.AsString());
}

// Reading moves the dataset: its controls are disabled meanwhile, so that no one else follows the
// moves, and the current record is restored afterwards. Finish ends a successful read, and errors
// of those who follow the dataset reach the reader; after a failed read the scope restores what it
// can and keeps quiet, as another error is on its way.
class ReadingScope {
 public:
  ReadingScope(TDataSet& ds, bool& reading) : ds_(ds), reading_(reading), here_(ds.GetBookmark()) {
    reading_ = true;
    ds_.DisableControls();
  }
  ~ReadingScope() {
    if (finished_) return;
    try {
      Finish();
    } catch (...) {
      reading_ = false;
    }
  }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

  const TBookmark& Here() const { return here_; }

  void Finish() {
    finished_ = true;
    if (ds_.BookmarkValid(here_)) ds_.GotoBookmark(here_);
    struct Done {
      bool& reading;
      ~Done() { reading = false; }
    } done{reading_};
    ds_.EnableControls();
  }

 private:
  TDataSet& ds_;
  bool& reading_;
  TBookmark here_;
  bool finished_ = false;
};

}  // namespace

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel() {
  if (dataSet_) dataSet_->RemoveObserver(observerId_);
}

void TDataSetModel::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveObserver(observerId_);
  dataSet_ = dataSet;
  bool wasFrozen = frozen_;
  frozen_ = dataSet_ && dataSet_->ControlsDisabled();
  if (dataSet_) observerId_ = dataSet_->AddObserver([this] { ControlsChanged(); }, [this] { DataChanged(); });
  // A dataset that is frozen already is shown once its controls are enabled.
  Contents next = dataSet_ && !frozen_ ? Read() : Contents{};
  beginResetModel();
  shown_ = std::move(next);
  endResetModel();
  if (frozen_ != wasFrozen) emit FrozenChanged(frozen_);
  emit CurrentRowChanged(shown_.currentRow);
}

void TDataSetModel::MoveToRow(int row) {
  if (!dataSet_ || frozen_ || row < 0 || row >= rowCount() || row == shown_.currentRow) return;
  dataSet_->GotoBookmark(shown_.bookmarks[static_cast<size_t>(row)]);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.cells.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.titles.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  auto column = static_cast<size_t>(index.column());
  if (role == Qt::DisplayRole) return shown_.cells[static_cast<size_t>(index.row())][column];
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter | (shown_.rightAligned[column] ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal)
    return section < columnCount() ? QVariant(shown_.titles[static_cast<size_t>(section)]) : QVariant();
  return section == shown_.currentRow ? QStringLiteral("\u25B6") : QString();
}

void TDataSetModel::ControlsChanged() {
  if (reading_) return;
  bool disabled = dataSet_->ControlsDisabled();
  if (disabled == frozen_) return;
  frozen_ = disabled;
  emit FrozenChanged(frozen_);
}

// Enabling the controls also reports a change of data, which brings the model up to date.
void TDataSetModel::DataChanged() {
  if (reading_ || frozen_) return;
  Reload();
}

void TDataSetModel::Reload() { Show(Read()); }

TDataSetModel::Contents TDataSetModel::Read() {
  Contents c;
  TDataSet& ds = *dataSet_;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    c.titles.push_back(ToQString(ds.Fields(i)->FieldName()));
    c.rightAligned.push_back(IsNumericField(ds.Fields(i)->DataType()));
  }
  if (ds.IsEmpty()) return c;
  ReadingScope scope(ds, reading_);
  for (ds.First(); !ds.Eof(); ds.Next()) {
    std::vector<QString> row;
    row.reserve(c.titles.size());
    for (int i = 0; i < ds.FieldCount(); ++i) row.push_back(CellText(*ds.Fields(i)));
    if (ds.GetBookmark() == scope.Here()) c.currentRow = static_cast<int>(c.cells.size());
    c.cells.push_back(std::move(row));
    c.bookmarks.push_back(ds.GetBookmark());
  }
  scope.Finish();
  return c;
}

void TDataSetModel::Show(Contents next) {
  bool sameShape = next.titles == shown_.titles && next.cells.size() == shown_.cells.size();
  if (!sameShape) {
    beginResetModel();
    shown_ = std::move(next);
    endResetModel();
    emit CurrentRowChanged(shown_.currentRow);
    return;
  }
  bool cellsChanged = next.cells != shown_.cells;
  int previousRow = shown_.currentRow;
  shown_ = std::move(next);
  int rows = rowCount();
  if (cellsChanged && rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
  if (previousRow != shown_.currentRow) {
    if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    emit CurrentRowChanged(shown_.currentRow);
  }
}

}  // namespace zortf
