/*
 * Loads the whole result of a SQLite query into the records of an in-memory dataset. A query read
 * once steps a local statement to its end, converts the values and appends the rows. A detail
 * keeps its statement prepared, and each move of the master binds it again and replaces the
 * records. Both define the fields only after SettleTypes, because a column's type may depend on
 * its values.
 */
#include "data/sqlite_query.h"

namespace zortf {

TSQLiteQuery::TSQLiteQuery(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params)
    : TMemDataSet(std::move(name), {}) {
  TSQLiteStatement statement(Name(), db, sql, params);
  const int count = static_cast<int>(statement.Columns().size());
  // A column of a declared type converts as it is read; the others once every value is known.
  std::vector<std::vector<TFieldValue>> rows;
  while (statement.Step()) {
    statement.NoteValues();
    std::vector<TFieldValue> row(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
      row[static_cast<size_t>(c)] = statement.StoredValue(c);
      // The row is not yet in rows, so its 1-based number is size + 1: the first row read is
      // reported as row 1.
      if (!statement.TypeNeedsValues(c))
        statement.Convert(row[static_cast<size_t>(c)], c, static_cast<int64_t>(rows.size() + 1));
    }
    rows.push_back(std::move(row));
  }
  statement.SettleTypes();
  for (int c = 0; c < count; ++c) {
    if (!statement.TypeNeedsValues(c)) continue;
    for (size_t r = 0; r < rows.size(); ++r)
      statement.Convert(rows[r][static_cast<size_t>(c)], c, static_cast<int64_t>(r + 1));
  }
  for (const auto& col : statement.Columns()) AddFieldDef(col.name, col.type);
  for (auto& row : rows) AppendRecord(std::move(row));
}

TSQLiteQuery::TSQLiteQuery(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params,
                           TDataSet& master)
    : TMemDataSet(std::move(name), {}) {
  statement_ = std::make_unique<TSQLiteStatement>(Name(), db, sql, TMasterParams::AllFields(master, params));
  binding_ = std::make_unique<TMasterParams>(*statement_, master, params);
  if (statement_->TypesNeedValues()) binding_->NoteValuesOfEveryRecord(*statement_);
  statement_->SettleTypes();
  for (const auto& col : statement_->Columns()) AddFieldDef(col.name, col.type);
  // Linked only once the fields exist, since MasterMoved fills records for them; the direct call
  // below does the first fill.
  link_ = std::make_unique<TMasterLink>(master, [this] { MasterMoved(); });
  MasterMoved();
}

TSQLiteQuery::~TSQLiteQuery() = default;

void TSQLiteQuery::MasterMoved() {
  std::vector<TQueryParamValue> values = binding_->CurrentValues();
  // Master records with equal values share the rows held, so the query does not run again.
  if (fetched_ && values == bound_) {
    First();
    return;
  }
  statement_->Rebind(binding_->Current());
  std::vector<TFieldValues> columns(statement_->Columns().size());
  int64_t count = 0;
  while (statement_->Step()) {
    ++count;
    for (size_t c = 0; c < columns.size(); ++c) {
      TFieldValue value = statement_->StoredValue(static_cast<int>(c));
      statement_->Convert(value, static_cast<int>(c), count);
      columns[c].push_back(std::move(value));
    }
  }
  // Set only after every row was read and converted: if Step or Convert raises, bound_ still
  // matches the records held.
  bound_ = std::move(values);
  fetched_ = true;
  SetRecords(std::move(columns), count);
}

}  // namespace zortf
