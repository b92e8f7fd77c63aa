// zortf batch: one document per row of --each, named by the -o pattern, made by one or more
// workers; failed documents named while the others are written; values that cannot lead a file
// out of its folder; what stops a batch before its first document; shards of a batch.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_zortf.h"

using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

// Whether `out` is the summary line "<counts>, in <seconds with one decimal> s", whatever the time.
bool IsSummary(const std::string& out, const std::string& counts) {
  // The time differs from run to run, so the fixed counts are compared exactly and the seconds
  // only by their shape. For "5 documents written, 0 failed, in 0.4 s\n" the head runs up to "in "
  // and leaves "0.4" to check.
  const std::string head = counts + ", in ";
  if (!out.starts_with(head) || !out.ends_with(" s\n")) return false;
  // The 3 is the length of " s\n". If the number is missing, head and tail share one space and the
  // length wraps around; substr then takes the rest, "s\n", which has no dot and is refused below.
  const std::string seconds = out.substr(head.size(), out.size() - head.size() - 3);
  const size_t dot = seconds.find('.');
  // One digit or more before the dot and exactly one after it: "12.3" has its dot at 2 and size 4.
  // The test of the last character turns away "1..", which the dot count and the digit set alone
  // would let through.
  return dot != std::string::npos && dot > 0 && dot + 2 == seconds.size() && seconds.back() != '.' &&
         seconds.find_first_not_of("0123456789.") == std::string::npos;
}

// The ids come from the same statement that the fixture passes as --each, so index i here is row i
// of the batch, which the shard test relies on.
std::vector<std::string> OrderIds(const fs::path& database) {
  sqlite3* db = nullptr;
  // Opened read-only, so that a wrong path does not create an empty database.
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT OrderID FROM Orders ORDER BY OrderID", -1, &s, nullptr);
  std::vector<std::string> ids;
  while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  // The statement has to go first: sqlite3_close refuses to close a connection that still has one
  // open.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return ids;
}

// The invoice example over the sample database, as scripts/demo.sh renders it for one order.
class BatchInvoices : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a half-built
  // database.
  void SetUp() override {
    ASSERT_EQ(BuildDatabase(dir_ / "northwind.sqlite", ReadFile(examples_ / "northwind_sample.sql")), "");
  }
  // Shared by Batch and Render, so that both make their documents from the same data and language.
  // The database is named relative to dir_, where the program runs; a query after "=@" is read
  // from the file named there.
  std::vector<std::string> Data() const {
    return {"--db", "northwind.sqlite", "--query", "Qr=@" + (examples_ / "Qr.sql").string(), "--query",
            "Qr2=@" + (examples_ / "Qr2.sql").string(), "--lang", "1033"};
  }
  // `more` goes last and adds options such as --shard or --stream to a command that is otherwise
  // the same, so differences between runs come from those options, the pattern or the worker
  // count.
  ZortfResult Batch(const std::string& pattern, const std::string& jobs, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"batch", (examples_ / "NW_Invoice_2.rtf").string(), "--each",
                                  "SELECT OrderID FROM Orders ORDER BY OrderID", "-o", pattern, "-j", jobs};
    for (const auto& a : Data()) args.push_back(a);
    for (const auto& a : more) args.push_back(a);
    return RunZortf(args, dir_.path());
  }
  // Makes one order's document with the render command, as the reference for batch. The --param
  // gives by hand the OrderID that batch takes from its row, and "-o -" sends the document to
  // standard output, hence r.out.
  std::string Render(const std::string& orderId) {
    std::vector<std::string> args{"render", (examples_ / "NW_Invoice_2.rtf").string(), "-o", "-",
                                  "--param", "OrderID=" + orderId};
    for (const auto& a : Data()) args.push_back(a);
    ZortfResult r = RunZortf(args, dir_.path());
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }

  TempDir dir_;
  fs::path examples_ = SourceRoot() / "examples";
};

TEST_F(BatchInvoices, WritesOneInvoicePerOrderWithOneOrTwoWorkers) {
  // The folders must exist beforehand: batch refuses a pattern whose folder is missing rather than
  // creating it.
  fs::create_directory(dir_.path() / "one");
  fs::create_directory(dir_.path() / "two");
  fs::create_directory(dir_.path() / "streamed");
  const ZortfResult one = Batch("one/Invoice_{OrderID}.rtf", "1");
  const ZortfResult two = Batch("two/Invoice_{OrderID}.rtf", "2");
  // A streamed dataset's documents are written through files rather than memory.
  const ZortfResult streamed = Batch("streamed/Invoice_{OrderID}.rtf", "2", {"--stream", "Qr2"});

  const std::vector<std::string> ids = OrderIds(dir_.path() / "northwind.sqlite");
  // With three orders or more, the first, middle and last one compared with render below are
  // different orders; with two, the middle would be the last.
  ASSERT_GT(ids.size(), 2u);
  std::vector<std::string> names;
  // The names stay in query order while FolderEntries sorts them as text, so the ids must sort
  // alike both ways, as they do when they have the same number of digits; 9 and 10 would not.
  for (const auto& id : ids) names.push_back("Invoice_" + id + ".rtf");
  for (const ZortfResult* r : {&one, &two, &streamed}) {
    EXPECT_EQ(r->status, 0) << r->err;
    EXPECT_EQ(r->err, "");  // no progress line: standard error is not a terminal
    EXPECT_TRUE(IsSummary(r->out, std::to_string(ids.size()) + " documents written, 0 failed")) << r->out;
  }
  // Comparing the whole listing also catches extra files, such as a temporary one left behind.
  EXPECT_EQ(FolderEntries(dir_.path() / "one"), names);
  EXPECT_EQ(FolderEntries(dir_.path() / "two"), names);
  EXPECT_EQ(FolderEntries(dir_.path() / "streamed"), names);
  for (const auto& name : names) {
    // The run with one worker is the reference: neither a second worker nor streaming may change a
    // byte.
    EXPECT_EQ(ReadFile(dir_.path() / "two" / name), ReadFile(dir_.path() / "one" / name)) << name;
    EXPECT_EQ(ReadFile(dir_.path() / "streamed" / name), ReadFile(dir_.path() / "one" / name)) << name;
  }
  // Each document is the one render makes for its order.
  for (const std::string& id : {ids.front(), ids[ids.size() / 2], ids.back()})
    EXPECT_EQ(ReadFile(dir_.path() / "two" / ("Invoice_" + id + ".rtf")), Render(id)) << id;
}

// Part K of 3 holds the orders whose index in the --each rows leaves K - 1 divided by 3; the parts
// share no file and make together, byte for byte, what the whole batch makes.
TEST_F(BatchInvoices, ShardsMakeDisjointPartsOfTheWholeBatch) {
  fs::create_directory(dir_.path() / "all");
  const ZortfResult all = Batch("all/Invoice_{OrderID}.rtf", "2");
  ASSERT_EQ(all.status, 0) << all.err;
  const std::vector<std::string> ids = OrderIds(dir_.path() / "northwind.sqlite");
  // With at least four orders no part is empty and part 1 holds more than one row, so the step of
  // 3 is really exercised.
  ASSERT_GT(ids.size(), 3u);

  std::vector<std::string> together;
  for (int k = 1; k <= 3; ++k) {
    const std::string part = "part" + std::to_string(k);
    fs::create_directory(dir_.path() / part);
    const ZortfResult r = Batch(part + "/Invoice_{OrderID}.rtf", "2", {"--shard", std::to_string(k) + "/3"});
    std::vector<std::string> names;
    // Part 2 starts at index 1 and goes on with 4, 7 and so on.
    for (size_t i = static_cast<size_t>(k - 1); i < ids.size(); i += 3) names.push_back("Invoice_" + ids[i] + ".rtf");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(IsSummary(r.out, std::to_string(names.size()) + " documents written, 0 failed")) << r.out;
    EXPECT_EQ(FolderEntries(dir_.path() / part), names) << part;
    for (const auto& name : names) {
      EXPECT_EQ(ReadFile(dir_.path() / part / name), ReadFile(dir_.path() / "all" / name)) << part << "/" << name;
      together.push_back(name);
    }
  }
  // Sorting keeps duplicates, so an order made by two parts would appear twice here and fail the
  // comparison, just as an order made by none would be missing.
  std::sort(together.begin(), together.end());
  EXPECT_EQ(together, FolderEntries(dir_.path() / "all"));
}

// A small database whose rows each bring out one case: order 2 has a date that cannot be read,
// order 4 repeats the customer of order 1, and Names holds values that are awkward as file names.
class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The column n has no declared type, so 2.5 and 7 stay numbers beside the texts. char(10) puts
    // a line break inside a value, and 'c\\d' reaches SQL with a single backslash.
    ASSERT_EQ(BuildDatabase(dir_ / "db.sqlite",
                            "CREATE TABLE Orders (OrderID INTEGER, Customer TEXT, Day DATETIME);"
                            "INSERT INTO Orders VALUES (1, 'Ann', '2024-01-01'), (2, 'Bob', 'soon'),"
                            "  (3, 'Cy', '2024-01-03'), (4, 'Ann', '2024-01-04');"
                            "CREATE TABLE Names (n);"
                            "INSERT INTO Names VALUES ('../up'), ('..'), ('a/b'), ('.hidden'), (''), ('x' || char(10) || 'y'),"
                            "  ('c\\d'), (2.5), (7);"),
              "");
    // In the file each field stands between doubled backslashes, which is how RTF writes a literal
    // one, so the text reads \Qr:OrderID\.
    WriteFile(dir_ / "template.rtf",
              "{\\rtf1\\ansi Order \\\\Qr:OrderID\\\\ for \\\\Qr:Customer\\\\ on \\\\Qr:Day\\\\\\par}");
    // Without fields this template needs no query, which suits the tests that are only about names
    // and shards.
    WriteFile(dir_ / "plain.rtf", "{\\rtf1\\ansi plain}");
    fs::create_directory(dir_.path() / "out");
  }
  // The arguments are taken by value, so putting the command in front leaves the caller's list as
  // it was.
  ZortfResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "batch");
    return RunZortf(args, dir_.path());
  }

  TempDir dir_;
};

TEST_F(Batch, NamesTheFailedDocumentsAndWritesTheOthers) {
  auto r = Run({"template.rtf", "--db", "db.sqlite", "--each", "SELECT OrderID, Customer FROM Orders ORDER BY OrderID",
                "-o", "out/{Customer}.rtf", "--query", "Qr=SELECT * FROM Orders WHERE OrderID = :OrderID", "-j", "2",
                "--locale", "de_DE", "--lang", "1033"});
  // Status 1 means that the batch ran and some documents failed; a batch refused before it starts
  // gives 2.
  EXPECT_EQ(r.status, 1);
  // The messages come in row order, row 2 before row 4, although two workers share the rows.
  EXPECT_EQ(r.err,
            "zortf: out/Bob.rtf: query Qr, row 1, column Day: the text 'soon' is not a date and time\n"
            "zortf: out/Ann.rtf: row 4 of --each gives the same name as row 1\n");
  EXPECT_TRUE(IsSummary(r.out, "2 documents written, 2 failed")) << r.out;
  // Nothing else is left in the folder: no temporary file of the failed documents.
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), (std::vector<std::string>{"Ann.rtf", "Cy.rtf"}));
  // The workers format with the locale given.
  EXPECT_EQ(ReadFile(dir_ / "out/Ann.rtf"),
            "{\\rtf1\\ansi Order \\lang1033 1 for \\lang1033 Ann on \\lang1033 01.01.2024\\par}");
  // The date follows --locale, day first with dots, while the \lang1033 before each value comes
  // from --lang.
  EXPECT_EQ(ReadFile(dir_ / "out/Cy.rtf"),
            "{\\rtf1\\ansi Order \\lang1033 3 for \\lang1033 Cy on \\lang1033 03.01.2024\\par}");
}

// A shard names its rows by their place in the whole --each query, and a name that an earlier row
// of another shard has is taken all the same.
TEST_F(Batch, AShardCountsTheRowsOfTheWholeQuery) {
  // Part 2 of 2 holds rows 2 and 4. Row 2 fails on its date; row 4 is only the second row of this
  // part but is reported as row 4, and it clashes with row 1, which belongs to the other part.
  auto r = Run({"template.rtf", "--db", "db.sqlite", "--each", "SELECT OrderID, Customer FROM Orders ORDER BY OrderID",
                "-o", "out/{Customer}.rtf", "--query", "Qr=SELECT * FROM Orders WHERE OrderID = :OrderID", "--shard",
                "2/2", "--lang", "1033"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "zortf: out/Bob.rtf: query Qr, row 1, column Day: the text 'soon' is not a date and time\n"
            "zortf: out/Ann.rtf: row 4 of --each gives the same name as row 1\n");
  EXPECT_TRUE(IsSummary(r.out, "0 documents written, 2 failed")) << r.out;
  // Ann.rtf is absent too: row 1 would write it, and this run does not make that row.
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), std::vector<std::string>{});
}

TEST_F(Batch, ValuesInTheNameCannotLeaveTheFolder) {
  // '/', '\' and control characters become '_', and so does a leading '.'; an empty value is "_".
  auto r = Run({"plain.rtf", "--db", "db.sqlite", "--each", "SELECT n FROM Names", "-o", "out/{n}.rtf"});
  // Traced through the rules, '../up' becomes '.._up' and then '_._up', and '..' becomes '_.',
  // which with the pattern's ending gives "_..rtf". The nine values give nine different names, so
  // none fails as a duplicate.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FolderEntries(dir_.path() / "out"),
            (std::vector<std::string>{"2.5.rtf", "7.rtf", "_..rtf", "_._up.rtf", "_.rtf", "_hidden.rtf", "a_b.rtf",
                                      "c_d.rtf", "x_y.rtf"}));
  // The parent folder is listed as well, because an unchanged '../up' would have put up.rtf beside
  // out.
  EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"db.sqlite", "out", "plain.rtf", "template.rtf"}));
}

// A pattern that ends in a column takes the file's extension from the values, and its documents are
// RTF whatever it is.
TEST_F(Batch, NamesThatHitAnInputAreRefusedAndTheInputsKept) {
  WriteFile(dir_ / "q.sql", "SELECT * FROM Orders WHERE OrderID = :OrderID");
  // Kept to compare byte for byte after the run, since a document written over the database would
  // destroy it.
  const std::string database = ReadFile(dir_ / "db.sqlite");
  auto r = Run({"plain.rtf", "--db", "db.sqlite", "--each",
                "SELECT n FROM (SELECT 'db.sqlite' AS n UNION ALL SELECT 'q' UNION ALL SELECT 'fine') ORDER BY n",
                "-o", "{n}", "--query", "Qr=@q.sql", "--param", "OrderID=1"});
  EXPECT_EQ(r.status, 1);
  // The clash fails only its own document; the batch goes on with the other rows.
  EXPECT_EQ(r.err, "zortf: db.sqlite: the output db.sqlite is the database of --db; choose another output file\n");
  // The two written are 'fine' and 'q'. The latter resembles q.sql but is another file, so it is
  // allowed.
  EXPECT_TRUE(IsSummary(r.out, "2 documents written, 1 failed")) << r.out;
  EXPECT_EQ(ReadFile(dir_ / "db.sqlite"), database);

  // The query's file is protected like the database. The --each row has only the column n, so
  // --param supplies the OrderID that the query asks for.
  auto query = Run({"plain.rtf", "--db", "db.sqlite", "--each", "SELECT 'q.sql' AS n", "-o", "{n}", "--query",
                    "Qr=@q.sql", "--param", "OrderID=1"});
  EXPECT_EQ(query.status, 1);
  EXPECT_EQ(query.err, "zortf: q.sql: the output q.sql is the query file of --query Qr; choose another output file\n");
  EXPECT_EQ(ReadFile(dir_ / "q.sql"), "SELECT * FROM Orders WHERE OrderID = :OrderID");
}

TEST_F(Batch, WhatStopsTheBatchBeforeItsFirstDocument) {
  // Two columns, so that the message about an unknown column can be seen to list them both.
  const std::string each = "SELECT OrderID, Customer FROM Orders";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each command has one thing wrong, so its message can only come from that check. Among the less
  // obvious ones, "orderid" clashes with the column OrderID because case does not matter, "Nope"
  // starts at column 8 after the seven characters of "SELECT ", and .rtf.bak is judged by its last
  // extension alone.
  const Case cases[] = {
      {{"template.rtf", "--db", "db.sqlite", "-o", "out/{OrderID}.rtf"},
       "zortf: batch needs --each SQL, the query with one row per document\n"},
      {{"template.rtf", "--each", each, "-o", "out/{OrderID}.rtf"},
       "zortf: --each needs --db FILE, the database it runs on\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each},
       "zortf: batch needs -o PATTERN, such as 'out/Invoice_{OrderID}.rtf'\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "-"},
       "zortf: batch writes one file per document; -o - is not possible\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/all.rtf"},
       "zortf: -o out/all.rtf: every document would have this name; name columns of --each in it, such as "
       "{OrderID}\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID.rtf"},
       "zortf: -o out/{OrderID.rtf: a '{' without its '}'\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{}.rtf"},
       "zortf: -o out/{}.rtf: '{}' names no column\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{Order}.rtf"},
       "zortf: -o out/{Order}.rtf: the --each query has no column Order (it has OrderID, Customer)\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "none/{OrderID}.rtf"},
       "zortf: cannot write none/{OrderID}.rtf: the folder none does not exist\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID}.rtf", "--param", "orderid=1"},
       "zortf: --param orderid: the --each query gives that parameter for every document\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", "SELECT Nope FROM Orders", "-o", "out/{OrderID}.rtf"},
       "zortf: query --each, line 1, column 8: no such column: Nope\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID}.rtf", "--option", "fast"},
       "zortf: --option fast: unknown option; the options are wmf-compatible, hex-graphics, clear-missed-fields, "
       "no-dot-as-colon, numeric-clear-zero, keep-frtf-par, process-form-fields\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID}.rtf", "-j", "0"},
       "zortf: --jobs: Value 0 not in range 1 to 64\n"},
      {{"missing.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID}.rtf"},
       "zortf: cannot read template missing.rtf: No such file or directory\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID}.txt"},
       "zortf: -o out/{OrderID}.txt: unknown document type .txt; the types are .rtf, .doc, .pdf, .docx and .odt\n"},
      {{"template.rtf", "--db", "db.sqlite", "--each", each, "-o", "out/{OrderID}.rtf.bak"},
       "zortf: -o out/{OrderID}.rtf.bak: unknown document type .bak; the types are .rtf, .doc, .pdf, .docx and "
       ".odt\n"},
  };
  for (const auto& c : cases) {
    auto r = Run(c.args);
    // The expected message serves as the label, since it tells which case failed.
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    // Not even a summary line is printed, because no batch took place.
    EXPECT_EQ(r.out, "");
  }
  // Checked once after the loop: a file written by any of the cases would still be there.
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), std::vector<std::string>{});
}

TEST_F(Batch, AShardIsPartKOfNParts) {
  // These cover K outside 1 to N, zero parts, a missing half, letters, signs, spaces, a fraction
  // and a second slash. The last one does satisfy K <= N, but 2147483648 is one more than a signed
  // 32-bit integer holds, and it must be refused rather than wrap around.
  for (const char* shard : {"0/3", "4/3", "1/0", "3", "/3", "1/", "a/3", "1/b", "+1/3", "-1/3", "1/-3", " 1/3",
                            "1/3 ", "1.0/3", "1/2/3", "", "2147483648/2147483649"}) {
    auto r = Run({"template.rtf", "--db", "db.sqlite", "--each", "SELECT OrderID FROM Orders", "-o",
                  "out/{OrderID}.rtf", "--shard", shard});
    EXPECT_EQ(r.status, 2) << shard;
    // The value is repeated as it was given, spaces included, so the empty one leaves nothing
    // between "--shard " and the colon.
    EXPECT_EQ(r.err, std::string("zortf: --shard ") + shard +
                         ": expects K/N, part K of N parts with 1 <= K <= N, such as 2/4\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), std::vector<std::string>{});
  // The whole batch is its only part.
  auto whole = Run({"plain.rtf", "--db", "db.sqlite", "--each", "SELECT OrderID FROM Orders", "-o",
                    "out/{OrderID}.rtf", "--shard", "1/1"});
  // Divided by 1 every index leaves 0, so part 1 of 1 takes all four rows.
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), (std::vector<std::string>{"1.rtf", "2.rtf", "3.rtf", "4.rtf"}));
}

}  // namespace
