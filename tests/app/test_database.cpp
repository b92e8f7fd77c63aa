// The application's database: the built-in query texts, telling Access files from SQLite files,
// and the Access copy checked against the real Northwind .mdb where it is at hand.
#include "app/access_import.h"
#include "app/database_file.h"
#include "app/invoice_form.h"
#include "app/invoice_queries.h"
#include "app_test_support.h"
#include "data/data_error.h"
#include "data/sqlite_query.h"

namespace zortf_test {
namespace {

using zortf::String;

TEST(InvoiceQueries, AreTheExampleFilesByteForByte) {
  EXPECT_EQ(zortf::QrSql(), ReadFile(SourceFile("examples/Qr.sql")));
  EXPECT_EQ(zortf::Qr2Sql(), ReadFile(SourceFile("examples/Qr2.sql")));
}

TEST(DatabaseFile, AccessFilesAreKnownByTheirFirstBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool access;
  };
  const std::string jet = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(100, '\0');
  const std::string ace = std::string("\0\1\0\0Standard ACE DB\0", 20) + std::string(100, '\0');
  const Case cases[] = {
      {"Jet", jet, true},
      {"ACE", ace, true},
      {"SQLite", ReadFile(ZORTF_SAMPLE_DATABASE), false},
      {"Jet signature cut short", jet.substr(0, 12), false},
      {"signature at another place", "x" + jet, false},
      {"empty", "", false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir / "file", c.bytes);
    EXPECT_EQ(zortf::IsAccessFile(zortf::Utf8ToString(dir / "file")), c.access) << c.name;
  }
  EXPECT_FALSE(zortf::IsAccessFile(zortf::Utf8ToString(dir / "missing")));
}

TEST(DatabaseFile, AMissingFileIsNamedInTheError) {
  TempDir dir;
  String name = zortf::Utf8ToString(dir / "NWind.sqlite");
  EXPECT_THROW_MSG(zortf::OpenDatabaseFile(name), zortf::EDataSourceError,
                   u"cannot open database " + name + u": No such file or directory");
}

// The reference Access database of the Northwind schema, shared beside the project.
std::string NorthwindMdb() { return SourceFile("../shared/northwind/nwind.mdb"); }

class AccessDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zortf::AccessImportAvailable()) GTEST_SKIP() << "this build reads no Access files (no mdbtools)";
    if (!std::filesystem::exists(NorthwindMdb())) GTEST_SKIP() << NorthwindMdb() << " is not at hand";
  }
};

TEST_F(AccessDatabase, IsCopiedWithItsValuesAsAccessHoldsThem) {
  auto db = zortf::OpenDatabaseFile(zortf::Utf8ToString(NorthwindMdb()));
  struct Case {
    const char* sql;
    std::vector<std::string> values;  // the first column of every row
  };
  const Case cases[] = {
      {"SELECT count(*) FROM Orders", {"830"}},
      {"SELECT count(*) FROM [Order Details]", {"2155"}},
      {"SELECT count(*) FROM Customers", {"91"}},
      // Single values are the decimals that were typed, not their nearest binary fractions.
      {"SELECT count(*) FROM [Order Details] WHERE Discount = 0.15", {"157"}},
      {"SELECT DISTINCT typeof(Discount) FROM [Order Details]", {"real"}},
      // Dates as ISO text, which the datasets read as dates.
      {"SELECT OrderDate || '' FROM Orders WHERE OrderID = 10248", {"1994-08-04 00:00:00"}},
      // Yes/No as 0 and 1.
      {"SELECT DISTINCT Discontinued + 0 FROM Products ORDER BY 1", {"0", "1"}},
      // Line breaks inside values keep their CR LF.
      {"SELECT count(*) FROM Customers WHERE Address LIKE '%' || char(13, 10) || '%'", {"8"}},
      {"SELECT ProductName FROM Products WHERE ProductID = 45", {"Røgede sild"}},
      {"SELECT DISTINCT typeof(Photo) FROM Employees", {"blob"}},
  };
  for (const auto& c : cases) {
    zortf::TSQLiteQuery q(u"probe", *db, c.sql, {});
    std::vector<std::string> values;
    for (q.First(); !q.Eof(); q.Next()) values.push_back(zortf::StringToUtf8(q.Fields(0)->AsString()));
    EXPECT_EQ(values, c.values) << c.sql;
  }
}

TEST_F(AccessDatabase, RunsTheInvoiceQueriesUnchanged) {
  auto db = zortf::OpenDatabaseFile(zortf::Utf8ToString(NorthwindMdb()));
  zortf::TQueryParams order{{u"OrderID", int64_t{10248}}};
  zortf::TSQLiteQuery qr(u"Qr", *db, zortf::QrSql(), order);
  ASSERT_EQ(qr.RecordCount(), 1);
  EXPECT_EQ(qr.FieldByName(u"CompanyName")->AsString(), u"Vins et alcools Chevalier");
  EXPECT_EQ(qr.FieldByName(u"Shp_CompanyName")->AsString(), u"Federal Shipping");
  EXPECT_EQ(qr.FieldByName(u"OrderDate")->DataType(), zortf::TFieldType::ftDateTime);
  EXPECT_EQ(qr.FieldByName(u"Freight")->AsFloat(), 32.38);

  zortf::TSQLiteQuery qr2(u"Qr2", *db, zortf::Qr2Sql(), order);
  std::vector<std::pair<std::string, double>> lines;
  for (qr2.First(); !qr2.Eof(); qr2.Next())
    lines.emplace_back(zortf::StringToUtf8(qr2.FieldByName(u"ProductName")->AsString()),
                       qr2.FieldByName(u"ExtPrice")->AsFloat());
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, double>>{
                       {"Queso Cabrales", 168.0}, {"Singaporean Hokkien Fried Mee", 98.0}, {"Mozzarella di Giovanni", 174.0}}));

  // A line at a half cent with a 15 % discount: 7.7 × 25 × 0.85 = 163.625.
  zortf::TSQLiteQuery half(u"Qr2", *db, zortf::Qr2Sql(), {{u"OrderID", int64_t{10264}}});
  bool seen = false;
  for (half.First(); !half.Eof(); half.Next())
    if (half.FieldByName(u"ProductID")->AsInteger() == 41) {
      seen = true;
      EXPECT_EQ(half.FieldByName(u"ExtPrice")->AsFloat(), 163.63);
    }
  EXPECT_TRUE(seen);
}

TEST_F(AccessDatabase, TheWindowConnectsToItAndMakesAnInvoice) {
  App();
  CurrentDir dir;
  std::filesystem::create_symlink(NorthwindMdb(), dir / "NWind.mdb");
  WriteFile(dir / "NW_Invoice_2.rtf", kHeaderTemplate);
  RecordingOpener opener(dir.path());
  ScopedEnv openWith("ZORTF_OPEN", opener.Program());
  zortf::TForm1 form;
  std::vector<std::string> messages;
  form.ShowMessage = [&](const QString& m) { messages.push_back(m.toStdString()); };
  form.show();

  QTest::mouseClick(&form.Button1, Qt::LeftButton);
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(form.windowTitle(), "NWind.mdb");
  EXPECT_EQ(form.Customers_Source.rowCount(), 91);
  form.SelectOrder(10248);
  QTest::mouseClick(&form.Button2, Qt::LeftButton);
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_NE(ReadFile(dir / "ZO_RTF_NW_Invoice_2_10248.doc").find("Vins et alcools Chevalier, \\lang1033 Reims"),
            std::string::npos);
  EXPECT_EQ(ColumnTexts(form.DataSource2, "ExtPrice"), (std::vector<std::string>{"168", "98", "174"}));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"ZO_RTF_NW_Invoice_2_10248.doc"}));
}

}  // namespace
}  // namespace zortf_test
