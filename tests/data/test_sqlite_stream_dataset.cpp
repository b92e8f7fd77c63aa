// Streamed SQLite queries: the same fields, types and values as the loaded query, the navigation a
// forward reader can offer with the same flags, rows read only when the scan reaches them, and the
// errors of the moves it cannot make.
#include <gtest/gtest.h>

#include "cli/run_zortf.h"
#include "data/data_error.h"
#include "data/sqlite_query.h"
#include "data/sqlite_stream_dataset.h"
#include "dataset_dump.h"

using namespace zortf;
using namespace zortf_test;

namespace {

class SQLiteStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BuildDatabase(file_, R"(
        CREATE TABLE t (k INTEGER, n INTEGER, big BIGINT, money NUMERIC, name VARCHAR(20), d DATETIME, flag BIT,
                        data BLOB);
        INSERT INTO t VALUES (1, 7, 1, 14, 'Zoë', '1996-07-04 10:30:00.000', 1, x'0102'),
                             (2, 2.5, 9000000000, 9.8, NULL, NULL, 'no', NULL),
                             (3, 5000000000, 3, 34.8, '😀', '2024-02-29', 0, x'FF');
        CREATE TABLE bad (d DATETIME);
        INSERT INTO bad VALUES ('2024-01-01'), ('2024-01-02'), ('soon'), ('2024-01-04');)"),
              "");
    db_ = std::make_unique<TSQLiteDatabase>(Utf8ToString(file_));
  }
  TSQLiteStreamDataSet Stream(const std::string& sql, const TQueryParams& params = {}) {
    return TSQLiteStreamDataSet(u"Q", *db_, sql, params);
  }

  TempDir dir_;
  std::string file_ = dir_ / "test.sqlite";
  std::unique_ptr<TSQLiteDatabase> db_;
};

TEST_F(SQLiteStreamTest, GivesTheFieldsAndValuesOfTheLoadedQuery) {
  const char* const queries[] = {
      // declared types, an integer column widened by a fraction and by a large value
      "SELECT * FROM t ORDER BY k",
      // columns without a declared type take the type of all their values, the last row deciding
      "SELECT k * 10 AS ints, money * 2 AS mixed, 'x' || k AS text, NULL AS nulls, "
      "CASE k WHEN 3 THEN 'three' ELSE k END AS numbersThenText FROM t ORDER BY k",
      // a parameter, bound again when the query runs a second time
      "SELECT name, :Extra AS extra FROM t WHERE k >= :From ORDER BY k",
      // no rows
      "SELECT k, name FROM t WHERE k > 99",
  };
  const TQueryParams params{{u"From", int64_t{2}}, {u"Extra", 2.5}};
  for (const char* sql : queries) {
    TSQLiteQuery loaded(u"Q", *db_, sql, params);
    auto streamed = Stream(sql, params);
    EXPECT_EQ(Fields(streamed), Fields(loaded)) << sql;
    EXPECT_EQ(Rows(streamed), Rows(loaded)) << sql;
    // A second pass runs the query again.
    EXPECT_EQ(Rows(streamed), Rows(loaded)) << sql;
  }
}

// Each move and what the dataset shows after it: Eof, Bof, RecNo and the value of the first field.
std::string Moves(TDataSet& ds, const std::string& moves) {
  std::string out;
  for (char m : moves) {
    switch (m) {
      case 'F': ds.First(); break;
      case 'N': ds.Next(); break;
      case 'L': ds.Last(); break;
      case 'B': ds.GotoBookmark(ds.GetBookmark()); break;
    }
    out += std::string(1, m) + (ds.Eof() ? "E" : "-") + (ds.Bof() ? "B" : "-") + std::to_string(ds.RecNo()) + "=" +
           ValueText(ds.FieldValue(0)) + " ";
  }
  return out;
}

TEST_F(SQLiteStreamTest, ForwardMovesMatchTheLoadedQuery) {
  struct Case {
    const char* sql;
    const char* moves;
  };
  const Case cases[] = {
      {"SELECT k FROM t ORDER BY k", "NNNNFNFFLNFB"},
      {"SELECT k FROM t ORDER BY k", "LFNNBN"},
      {"SELECT k FROM t WHERE k = 2", "NFNFLFB"},
      {"SELECT k FROM t WHERE k > 99", "NFLF"},
  };
  for (const auto& c : cases) {
    TSQLiteQuery loaded(u"Q", *db_, c.sql, {});
    auto streamed = Stream(c.sql);
    EXPECT_EQ(Moves(streamed, c.moves), Moves(loaded, c.moves)) << c.sql << " " << c.moves;
  }
}

TEST_F(SQLiteStreamTest, ReadsARowOnlyWhenTheScanReachesIt) {
  // The loaded query fails at once; the streamed one gives the first two rows, and fails with the
  // same message when it reaches the third.
  const char* sql = "SELECT d FROM bad ORDER BY rowid";
  const char* message = "query Q, row 3, column d: the text 'soon' is not a date and time";
  EXPECT_THROW_MSG(TSQLiteQuery(u"Q", *db_, sql, {}), EDataSourceError, message);
  auto q = Stream(sql);
  EXPECT_EQ(ValueText(q.FieldValue(0)), "@2024-01-01 00:00:00.000");
  q.Next();
  EXPECT_EQ(ValueText(q.FieldValue(0)), "@2024-01-02 00:00:00.000");
  EXPECT_THROW_MSG(q.Next(), EDataSourceError, message);
}

TEST_F(SQLiteStreamTest, MovesBackAreRefused) {
  auto q = Stream("SELECT k FROM t ORDER BY k");
  const TBookmark first = q.GetBookmark();
  const char* back = "Dataset Q is read forward only (--stream): it cannot move back";
  EXPECT_THROW_MSG(q.Prior(), EDatabaseError, back);
  q.Next();
  EXPECT_FALSE(q.BookmarkValid(first));
  EXPECT_THROW_MSG(q.GotoBookmark(first), EDatabaseError, back);
  EXPECT_THROW_MSG(q.RecordCount(), EDatabaseError,
                   "Dataset Q is read forward only (--stream): it cannot count its records");
  // The refused moves left the dataset where it was.
  EXPECT_EQ(Moves(q, "N"), "N--3=3 ");
}

TEST_F(SQLiteStreamTest, QueryErrorsAreThoseOfTheLoadedQuery) {
  EXPECT_THROW_MSG(Stream("SELECT * FROM t WHERE k = :K"), EDataSourceError,
                   "query Q: no value given for parameter :K");
  EXPECT_THROW_MSG(Stream("SELECT nope FROM t"), EDataSourceError, "query Q, line 1, column 8: no such column: nope");
}

}  // namespace
