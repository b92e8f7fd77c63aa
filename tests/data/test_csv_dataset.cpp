// Datasets from CSV text (RFC 4180): quoting, line breaks, the byte-order mark, and the errors with
// their line.
#include <gtest/gtest.h>

#include "cli/run_zortf.h"
#include "data/csv_dataset.h"
#include "data/data_error.h"
#include "dataset_dump.h"

using namespace zortf;
using namespace zortf_test;

namespace {

struct Case {
  const char* name;
  std::string_view text;
  const char* fields;
  std::vector<std::string> rows;
};

const Case kCases[] = {
    // line ends
    {"CR LF", "a,b\r\n1,2\r\n3,4\r\n", "a:ftString, b:ftString", {"'1' | '2'", "'3' | '4'"}},
    {"LF", "a,b\n1,2\n", "a:ftString, b:ftString", {"'1' | '2'"}},
    {"no final line break", "a,b\n1,2", "a:ftString, b:ftString", {"'1' | '2'"}},
    {"blank lines passed over", "\na,b\n\n1,2\r\n\r\n", "a:ftString, b:ftString", {"'1' | '2'"}},
    // quoting
    {"quoted fields", "a,b\n\"x, y\",\"z\"\n", "a:ftString, b:ftString", {"'x, y' | 'z'"}},
    {"doubled quotes", "a\n\"say \"\"hi\"\"\"\n", "a:ftString", {"'say \"hi\"'"}},
    {"line breaks inside quotes", "a,b\n\"one\r\ntwo\",\"x\ny\"\n", "a:ftString, b:ftString",
     {"'one\r\ntwo' | 'x\ny'"}},
    {"quoted header", "\"first name\",\"a,b\"\nx,y\n", "first name:ftString, a,b:ftString", {"'x' | 'y'"}},
    {"empty quoted field", "a,b\n\"\",x\n", "a:ftString, b:ftString", {"'' | 'x'"}},
    // empty fields are empty texts, never null
    {"empty fields", "a,b,c\n,,\n", "a:ftString, b:ftString, c:ftString", {"'' | '' | ''"}},
    {"one column, empty value quoted", "a\n\"\"\nx\n", "a:ftString", {"''", "'x'"}},
    // blanks belong to the field
    {"blanks kept", "a,b\n x , y \n", "a:ftString, b:ftString", {"' x ' | ' y '"}},
    // text
    {"byte-order mark skipped", "\xEF\xBB\xBFname\nZoë\n", "name:ftString", {"'Zoë'"}},
    {"UTF-8", "name\nСергей ✓\n", "name:ftString", {"'Сергей ✓'"}},
    {"numbers stay text", "n\n007\n1.50\n", "n:ftString", {"'007'", "'1.50'"}},
    {"header only", "a,b\n", "a:ftString, b:ftString", {}},
};

TEST(CSVDataSet, Parses) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TCSVDataSet ds(u"People", c.text, u"people.csv");
    EXPECT_EQ(ds.Name(), u"People");
    EXPECT_EQ(Fields(ds), c.fields);
    EXPECT_EQ(Rows(ds), c.rows);
  }
}

TEST(CSVDataSet, ErrorsNameTheLine) {
  struct Error {
    std::string_view text;
    const char* message;
  };
  const Error errors[] = {
      {"a,b\n1,2\n\"3,4\n5,6\n", "people.csv, line 3: a quoted field is not closed"},
      {"a,b\n\"x\ny\nz\",\"q\"x\n", "people.csv, line 4: text after the closing quote of a field"},
      {"a,b\n1,2\nab\"c,d\n", "people.csv, line 3: a quote inside a field that does not begin with one"},
      {"a,b\n1,2\n3\n", "people.csv, line 3: 1 fields where the header names 2"},
      {"a,b\r\n\r\n1,2,3\r\n", "people.csv, line 3: 3 fields where the header names 2"},
      {"a,,c\n1,2,3\n", "people.csv, line 1: field 2 of the header has no name"},
      {"a,b,A\n1,2,3\n", "people.csv, line 1: the header names the field A twice"},
      {"", "people.csv: no header line; the first line must name the fields"},
      {"\r\n\n", "people.csv: no header line; the first line must name the fields"},
  };
  for (const auto& c : errors) EXPECT_THROW_MSG(TCSVDataSet(u"P", c.text, u"people.csv"), EDataSourceError, c.message);
}

TEST(CSVDataSet, FromFileReadsInPiecesAcrossQuotedFields) {
  // Long enough that the file is read in several pieces, and a quoted field with a doubled quote
  // and a line break that straddles a piece boundary.
  TempDir dir;
  std::string text = "\xEF\xBB\xBFid,note\r\n";
  for (int i = 0; i < 3000; ++i)
    text += std::to_string(i) + ",\"line " + std::to_string(i) + " says \"\"hello\"\"\r\nand more\"\r\n";
  WriteFile(dir / "big.csv", text);
  auto ds = TCSVDataSet::FromFile(u"Big", Utf8ToString(dir / "big.csv"));
  EXPECT_EQ(ds->RecordCount(), 3000);
  ds->Last();
  EXPECT_EQ(ds->Fields(0)->AsString(), u"2999");
  EXPECT_EQ(ds->Fields(1)->AsString(), u"line 2999 says \"hello\"\r\nand more");
}

// A header of 200,000 names (every one checked against the others) reads in a moment.
TEST(CSVDataSet, ReadsAHeaderOfManyColumns) {
  std::string header, row;
  for (int i = 0; i < 200000; ++i) {
    header += (i ? ",c" : "c") + std::to_string(i);
    row += (i ? "," : "") + std::to_string(i);
  }
  TCSVDataSet ds(u"W", header + "\n" + row + "\n", u"wide.csv");
  ASSERT_EQ(ds.FieldCount(), 200000);
  EXPECT_EQ(ds.FieldByName(u"C199999")->AsString(), u"199999");
  EXPECT_THROW_MSG(TCSVDataSet(u"W", header + ",C17\n", u"wide.csv"), EDataSourceError,
                   "wide.csv, line 1: the header names the field C17 twice");
}

TEST(CSVDataSet, FromFileErrorsNameTheFile) {
  TempDir dir;
  EXPECT_THROW_MSG(TCSVDataSet::FromFile(u"P", Utf8ToString(dir / "none.csv")), EDataSourceError,
                   "cannot read " + (dir / "none.csv") + ": No such file or directory");
  WriteFile(dir / "bad.csv", "a\n\"open\n");
  EXPECT_THROW_MSG(TCSVDataSet::FromFile(u"P", Utf8ToString(dir / "bad.csv")), EDataSourceError,
                   (dir / "bad.csv") + ", line 2: a quoted field is not closed");
  EXPECT_THROW_MSG(TCSVDataSet::FromFile(u"P", Utf8ToString(dir.path().string())), EDataSourceError,
                   "cannot read " + dir.path().string() + ": Is a directory");
}

}  // namespace
