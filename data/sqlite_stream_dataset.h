// A dataset over one SQLite query that reads its rows from the cursor as the scan asks for them,
// holding only the current row, so that a report over a million rows needs the memory of one.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/master_link.h"
#include "data/sqlite_detail.h"
#include "data/sqlite_statement.h"

namespace zortf {

class TSQLiteStreamDataSet : public TDataSet {
 public:
  // Prepares `sql` on `db` as TSQLiteQuery does and gives the same fields and values. When a
  // column's type is decided by its values, the query runs once before the first row is read, to
  // see them all without keeping them. Positioned on the first row. `db` must outlive the dataset.
  // Raises EDataSourceError as TSQLiteQuery does; a value that does not fit its field raises it
  // when its row is read.
  TSQLiteStreamDataSet(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params);
  // The detail of `master`, as the detail TSQLiteQuery: its parameters that name a field of the
  // master are bound to the master's current record, and the cursor starts again, re-bound, each
  // time the master moves to other values. When a column's type is decided by its values, the
  // query runs once for every record the master holds now, to see them. `master` must outlive
  // the dataset.
  TSQLiteStreamDataSet(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params,
                       TDataSet& master);
  ~TSQLiteStreamDataSet() override;

  // First runs the query again once the cursor has left the first row; Next reads the next row;
  // Last reads up to the last row. Prior, and GotoBookmark to any other record than the current
  // one, raise EDatabaseError "Dataset <name> is read forward only (--stream): it cannot move
  // back"; RecordCount, which would have to read every row, raises it with "it cannot count its
  // records".
  void First() override;
  void Next() override;
  void Prior() override;
  void Last() override;
  int RecordCount() const override;
  int RecNo() const override { return static_cast<int>(recNo_); }
  TBookmark GetBookmark() const override { return TBookmark{recNo_ - 1}; }
  void GotoBookmark(const TBookmark& b) override;
  bool BookmarkValid(const TBookmark& b) const override;
  const TFieldValue& FieldValue(int index) const override;

 private:
  // Reads the cursor's next row into row_; false, keeping the row held, when there is none.
  bool Advance();
  [[noreturn]] void ForwardOnly(const char16_t* what) const;
  void MasterMoved();

  std::unique_ptr<TSQLiteStatement> statement_;
  std::vector<TFieldValue> row_;
  int64_t recNo_ = 0;        // the number of the row held, from 1; 0 before the first
  bool exhausted_ = false;  // the cursor has passed its last row
  std::unique_ptr<TMasterParams> binding_;  // a detail's
  std::vector<TQueryParamValue> bound_;     // the master's values the cursor is bound to
  std::unique_ptr<TMasterLink> link_;
};

}  // namespace zortf
