/*
 * Serves a query's rows straight from the SQLite cursor, holding one row at a time. Movement goes
 * through Advance, which steps the statement, converts the row and counts it in recNo_; First
 * rewinds only when a later row has been read. Types that depend on values are settled by an extra
 * run before the first row is shown. For a detail, a move of the master to other values rebinds
 * the cursor and starts the count again.
 */
#include "data/sqlite_stream_dataset.h"

#include "platform/exception.h"

namespace zortf {

TSQLiteStreamDataSet::TSQLiteStreamDataSet(String name, TSQLiteDatabase& db, std::string_view sql,
                                           const TQueryParams& params) {
  SetName(std::move(name));
  statement_ = std::make_unique<TSQLiteStatement>(Name(), db, sql, params);
  if (statement_->TypesNeedValues()) {
    while (statement_->Step()) statement_->NoteValues();
    statement_->Rewind();
  }
  statement_->SettleTypes();
  for (const auto& col : statement_->Columns()) AddFieldDef(col.name, col.type);
  First();
}

TSQLiteStreamDataSet::TSQLiteStreamDataSet(String name, TSQLiteDatabase& db, std::string_view sql,
                                           const TQueryParams& params, TDataSet& master) {
  SetName(std::move(name));
  statement_ = std::make_unique<TSQLiteStatement>(Name(), db, sql, TMasterParams::AllFields(master, params));
  binding_ = std::make_unique<TMasterParams>(*statement_, master, params);
  if (statement_->TypesNeedValues()) binding_->NoteValuesOfEveryRecord(*statement_);
  statement_->SettleTypes();
  for (const auto& col : statement_->Columns()) AddFieldDef(col.name, col.type);
  bound_ = binding_->CurrentValues();
  // Noting the values may have left the statement bound for another record, so it is bound to the
  // master's current one before First reads.
  statement_->Rebind(binding_->Current());
  link_ = std::make_unique<TMasterLink>(master, [this] { MasterMoved(); });
  First();
}

TSQLiteStreamDataSet::~TSQLiteStreamDataSet() = default;

void TSQLiteStreamDataSet::MasterMoved() {
  std::vector<TQueryParamValue> values = binding_->CurrentValues();
  if (values != bound_) {
    statement_->Rebind(binding_->Current());
    bound_ = std::move(values);
    // With the count at 0, First reads a row from the fresh cursor instead of rewinding it.
    recNo_ = 0;
    exhausted_ = false;
  }
  First();
}

bool TSQLiteStreamDataSet::Advance() {
  // Step must not be called again after it returned false, so the end is remembered until a rewind
  // or rebind.
  if (exhausted_) return false;
  if (!statement_->Step()) {
    exhausted_ = true;
    return false;
  }
  statement_->ReadRow(row_, recNo_ + 1);
  ++recNo_;
  return true;
}

void TSQLiteStreamDataSet::First() {
  // The row held is the first one as long as the cursor has not read a second.
  if (recNo_ > 1) {
    statement_->Rewind();
    recNo_ = 0;
    exhausted_ = false;
  }
  // Only a fresh cursor or an empty result gets here with 0. When empty, Advance fails, recNo_
  // stays 0, and both Bof and Eof are set.
  if (recNo_ == 0) Advance();
  SetBof(true);
  SetEof(recNo_ == 0);
  DataChanged();
}

void TSQLiteStreamDataSet::Next() {
  SetBof(false);
  SetEof(!Advance());
  DataChanged();
}

void TSQLiteStreamDataSet::Prior() { ForwardOnly(u"it cannot move back"); }

void TSQLiteStreamDataSet::Last() {
  // The Advance that fails leaves row_ and recNo_ alone, so the last row stays current.
  while (Advance()) {
  }
  SetEof(true);
  SetBof(recNo_ == 0);
  DataChanged();
}

int TSQLiteStreamDataSet::RecordCount() const { ForwardOnly(u"it cannot count its records"); }

void TSQLiteStreamDataSet::GotoBookmark(const TBookmark& b) {
  if (!BookmarkValid(b)) ForwardOnly(u"it cannot move back");
  SetEof(false);
  SetBof(false);
  DataChanged();
}

// A bookmark is the zero-based row number: on row 5 only the value 4 is valid.
bool TSQLiteStreamDataSet::BookmarkValid(const TBookmark& b) const { return recNo_ > 0 && b.value == recNo_ - 1; }

const TFieldValue& TSQLiteStreamDataSet::FieldValue(int index) const {
  // Static because a reference is returned; it stands in when no row is held or the index is out
  // of range.
  static const TFieldValue kNull;
  if (recNo_ == 0 || index < 0 || index >= FieldCount()) return kNull;
  return row_[static_cast<size_t>(index)];
}

void TSQLiteStreamDataSet::ForwardOnly(const char16_t* what) const {
  throw EDatabaseError(u"Dataset " + Name() + u" is read forward only (--stream): " + what);
}

}  // namespace zortf
