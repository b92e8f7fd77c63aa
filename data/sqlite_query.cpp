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

}  // namespace zortf
