// Datasets from SQLite queries: field types from declared types and from values, UTF-8 text, nulls,
// parameters bound by name, and the errors with where they happened; a query run again on its
// connection, and several queries that read the database once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cli/run_zortf.h"
#include "data/data_error.h"
#include "data/sqlite_query.h"
#include "dataset_dump.h"

using namespace zortf;
using namespace zortf_test;

namespace {

class SQLiteQueryTest : public ::testing::Test {
 protected:
  void Build(const std::string& script) {
    ASSERT_EQ(BuildDatabase(file_, script), "");
    db_ = std::make_unique<TSQLiteDatabase>(Utf8ToString(file_));
  }
  TSQLiteQuery Query(const std::string& sql, const TQueryParams& params = {}) {
    return TSQLiteQuery(u"Q", *db_, sql, params);
  }

  TempDir dir_;
  std::string file_ = dir_ / "test.sqlite";
  std::unique_ptr<TSQLiteDatabase> db_;
};

TEST_F(SQLiteQueryTest, FieldTypesComeFromDeclaredTypes) {
  Build(R"(CREATE TABLE t (i INTEGER, big BIGINT, r REAL, money NUMERIC, name VARCHAR(40), d DATE,
                           dt DATETIME, tm TIME, flag BOOLEAN, data BLOB, photo IMAGE);
           INSERT INTO t VALUES (7, 9000000000, 0.25, 14, 'Zoë Ünal ✓ 😀', '1948-12-08',
                                 '1996-07-04 10:30:00.000', '13:45', 1, x'010203', x'FFD8FF');
           INSERT INTO t VALUES (NULL, NULL, NULL, 9.8, '', '2024-02-29', '2024-02-29T23:59:59.999Z',
                                 '00:00:01', 'false', NULL, NULL);)");
  auto q = Query("SELECT * FROM t");
  EXPECT_EQ(Fields(q),
            "i:ftInteger, big:ftLargeint, r:ftFloat, money:ftCurrency, name:ftString, d:ftDate, "
            "dt:ftDateTime, tm:ftTime, flag:ftBoolean, data:ftBlob, photo:ftGraphic");
  EXPECT_EQ(Rows(q), (std::vector<std::string>{
                         "7 | 9000000000 | 0.25 | 14.0 | 'Zoë Ünal ✓ 😀' | @1948-12-08 00:00:00.000 | "
                         "@1996-07-04 10:30:00.000 | @1899-12-30 13:45:00.000 | true | blob[3] | blob[3]",
                         "null | null | null | 9.8 | '' | @2024-02-29 00:00:00.000 | @2024-02-29 23:59:59.999 | "
                         "@1899-12-30 00:00:01.000 | false | null | null",
                     }));
}

TEST_F(SQLiteQueryTest, TextIsUtf16AndBlobsKeepTheirBytes) {
  Build("CREATE TABLE t (name TEXT, data BLOB); INSERT INTO t VALUES ('Ж😀', x'00FF10');");
  auto q = Query("SELECT name, data FROM t");
  EXPECT_EQ(q.Fields(0)->AsString(), u"Ж😀");
  EXPECT_EQ(q.Fields(0)->AsString().size(), 3u);  // the emoji is a surrogate pair
  EXPECT_EQ(q.Fields(1)->AsBytes(), (TBlobBytes{0x00, 0xFF, 0x10}));
}

TEST_F(SQLiteQueryTest, AColumnWhoseStorageClassChangesPerRowKeepsItsDeclaredType) {
  // A NUMERIC column stores 14 as an integer and 9.8 as a real.
  Build("CREATE TABLE t (UnitPrice NUMERIC); INSERT INTO t VALUES (14), (9.8), (34.8);");
  auto q = Query("SELECT UnitPrice, typeof(UnitPrice) AS Storage FROM t");
  EXPECT_EQ(Fields(q), "UnitPrice:ftCurrency, Storage:ftString");
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"14.0 | 'integer'", "9.8 | 'real'", "34.8 | 'real'"}));
}

TEST_F(SQLiteQueryTest, UndeclaredColumnsTakeTheTypeOfAllTheirValues) {
  Build("CREATE TABLE t (k INTEGER, v NUMERIC); INSERT INTO t VALUES (1, 2), (2, 2.5), (3, NULL);");
  auto q = Query(
      "SELECT k * 10 AS ints, v * 2 AS mixed, 'x' || k AS text, NULL AS nulls, "
      "CASE k WHEN 3 THEN 'three' ELSE k END AS numbersThenText, x'AB' AS bytes FROM t ORDER BY k");
  // The first row of "mixed" is an integer; the second decides that the field is a float.
  EXPECT_EQ(Fields(q),
            "ints:ftLargeint, mixed:ftFloat, text:ftString, nulls:ftString, numbersThenText:ftString, "
            "bytes:ftBlob");
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"10 | 4.0 | 'x1' | null | '1' | blob[1]",
                                               "20 | 5.0 | 'x2' | null | '2' | blob[1]",
                                               "30 | null | 'x3' | null | 'three' | blob[1]"}));
}

TEST_F(SQLiteQueryTest, AnIntegerColumnHoldingFractionsOrLargeValuesWidens) {
  Build("CREATE TABLE a (n INTEGER); INSERT INTO a VALUES (1), (2.5);"
        "CREATE TABLE b (n INTEGER); INSERT INTO b VALUES (1), (5000000000);");
  auto a = Query("SELECT n FROM a");
  EXPECT_EQ(Fields(a), "n:ftFloat");
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"1.0", "2.5"}));
  auto b = Query("SELECT n FROM b");
  EXPECT_EQ(Fields(b), "n:ftLargeint");
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"1", "5000000000"}));
}

TEST_F(SQLiteQueryTest, DatesAsJulianDayNumbersAndBooleansAsWords) {
  Build("CREATE TABLE t (d DATETIME, f BOOLEAN);"
        "INSERT INTO t VALUES (2450269.0, 'Yes'), (NULL, 'off'), ('1996-07-04', 0);");
  auto q = Query("SELECT d, f FROM t");
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"@1996-07-04 12:00:00.000 | true", "null | false",
                                               "@1996-07-04 00:00:00.000 | false"}));
}

TEST_F(SQLiteQueryTest, ParametersAreBoundNotSpliced) {
  Build("CREATE TABLE People (name TEXT); INSERT INTO People VALUES ('O''Brien'), ('Smith');");
  const String hostile = u"x'; DROP TABLE People; --";
  auto q = Query("SELECT :Name AS Echo, count(*) AS Found FROM People WHERE name = :Name",
                 {{u"Name", hostile}});
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"'" + StringToUtf8(hostile) + "' | 0"}));
  auto quote = Query("SELECT count(*) AS Found FROM People WHERE name = :Name", {{u"Name", String(u"O'Brien")}});
  EXPECT_EQ(Rows(quote), (std::vector<std::string>{"1"}));
  auto still = Query("SELECT count(*) AS n FROM People");
  EXPECT_EQ(Rows(still), (std::vector<std::string>{"2"}));
}

TEST_F(SQLiteQueryTest, IntegerAndTextParametersKeepTheirTypes) {
  Build("CREATE TABLE t (x);");
  auto q = Query("SELECT typeof(:n) AS a, typeof(@s) AS b, typeof($N) AS c",
                 {{u"N", int64_t{10248}}, {u"s", String(u"10248")}});
  // Names compare without regard to ASCII case, whichever prefix the statement writes.
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"'integer' | 'text' | 'integer'"}));
}

TEST_F(SQLiteQueryTest, ParametersNobodyUsesAreIgnored) {
  Build("CREATE TABLE t (x);");
  auto q = Query("SELECT 1 AS one", {{u"OrderID", int64_t{1}}});
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"1"}));
}

TEST_F(SQLiteQueryTest, ErrorsSayWhatAndWhere) {
  Build("CREATE TABLE People (name TEXT, born DATETIME, n INTEGER);"
        "INSERT INTO People VALUES ('Ann', '1990-01-01', 1), ('Bob', 'soon', 2), ('Cy', NULL, 'many');");
  struct Case {
    const char* sql;
    const char* message;
  };
  const Case cases[] = {
      {"SELECT * FROM People WHERE name = :Name", "query Q: no value given for parameter :Name"},
      {"SELECT * FROM People WHERE name = ?", "query Q: parameter 1 has no name; write it as :NAME"},
      {"SELECT * FROM People WHERE name = ?3", "query Q: parameter 1 has no name; write it as :NAME"},
      {"SELECT name FROM People; DELETE FROM People", "query Q: the SQL text holds more than one statement"},
      {"SELECT name,\n       born\n  FORM People", "query Q, line 3, column 8: near \"People\": syntax error"},
      {"SELECT nope FROM People", "query Q, line 1, column 8: no such column: nope"},
      {"  -- nothing but a comment", "query Q: the SQL text holds no statement"},
      {"DELETE FROM People", "query Q: the statement returns no columns"},
      {"INSERT INTO People VALUES ('Dee', NULL, 4) RETURNING name", "query Q: attempt to write a readonly database"},
      {"SELECT born FROM People", "query Q, row 2, column born: the text 'soon' is not a date and time"},
      {"SELECT n FROM People", "query Q, row 3, column n: the text 'many' is not an integer"},
  };
  // The second time, a statement that the connection kept from the first fails the same way.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) EXPECT_THROW_MSG(Query(c.sql), EDataSourceError, c.message);
}

// A batch runs the same query for every document: the statement the connection keeps is bound
// anew each time, and taken only for the same text.
TEST_F(SQLiteQueryTest, AQueryRunAgainIsBoundAnew) {
  Build("CREATE TABLE People (name TEXT, n INTEGER); INSERT INTO People VALUES ('Ann', 1), ('Bob', 2);");
  const std::string sql = "SELECT name FROM People WHERE n = :N";
  for (int64_t n : {1, 2, 1}) {
    auto q = Query(sql, {{u"N", n}});
    EXPECT_EQ(Rows(q), (std::vector<std::string>{n == 1 ? "'Ann'" : "'Bob'"})) << n;
  }
  auto other = Query("SELECT n AS name FROM People WHERE n = :N", {{u"N", int64_t{2}}});
  EXPECT_EQ(Rows(other), (std::vector<std::string>{"2"}));
}

// Within a TSQLiteRead the queries see one state of the database: a writer cannot commit until the
// read ends.
TEST_F(SQLiteQueryTest, TheQueriesOfOneReadSeeTheSameData) {
  Build("CREATE TABLE t (x); INSERT INTO t VALUES (1);");
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &writer), SQLITE_OK);
  auto exec = [writer](const char* sql) { return sqlite3_exec(writer, sql, nullptr, nullptr, nullptr); };
  {
    const TSQLiteRead read(*db_);
    auto before = Query("SELECT count(*) AS n FROM t");
    EXPECT_EQ(Rows(before), (std::vector<std::string>{"1"}));
    ASSERT_EQ(exec("BEGIN; INSERT INTO t VALUES (2);"), SQLITE_OK);
    EXPECT_EQ(exec("COMMIT"), SQLITE_BUSY);
    auto after = Query("SELECT count(*) AS n FROM t");
    EXPECT_EQ(Rows(after), (std::vector<std::string>{"1"}));
  }
  EXPECT_EQ(exec("COMMIT"), SQLITE_OK);
  auto next = Query("SELECT count(*) AS n FROM t");
  EXPECT_EQ(Rows(next), (std::vector<std::string>{"2"}));
  sqlite3_close(writer);
}

TEST_F(SQLiteQueryTest, ACommentAfterTheStatementIsNoSecondStatement) {
  Build("CREATE TABLE t (x);");
  auto q = Query("SELECT 2 AS two; -- the end\n");
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"2"}));
}

TEST(SQLiteDatabase, MissingFileAndNotADatabase) {
  TempDir dir;
  EXPECT_THROW_MSG(TSQLiteDatabase(Utf8ToString(dir / "missing.sqlite")), EDataSourceError,
                   "cannot open database " + (dir / "missing.sqlite") + ": No such file or directory");
  WriteFile(dir / "text.sqlite", "This is not a database, but it is long enough to look like a header. " +
                                     std::string(600, 'x'));
  EXPECT_THROW_MSG(TSQLiteDatabase(Utf8ToString(dir / "text.sqlite")), EDataSourceError,
                   "cannot open database " + (dir / "text.sqlite") + ": file is not a database");
  EXPECT_THROW_MSG(TSQLiteDatabase(Utf8ToString(dir.path().string())), EDataSourceError,
                   "cannot open database " + dir.path().string() + ": Is a directory");
}

TEST(SQLiteDatabase, OpeningDoesNotCreateTheFile) {
  TempDir dir;
  EXPECT_THROW(TSQLiteDatabase(Utf8ToString(dir / "new.sqlite")), EDataSourceError);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.sqlite"));
}

}  // namespace
