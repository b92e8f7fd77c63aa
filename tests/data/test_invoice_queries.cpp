// The two invoice queries, run verbatim from examples/ against the sample database that
// examples/northwind_sample.sql creates, and against the reference Northwind database beside the
// repository when it is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/run_zortf.h"
#include "data/sqlite_query.h"
#include "dataset_dump.h"

using namespace zortf;
using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

const fs::path kExamples = SourceRoot() / "examples";
const fs::path kReference = SourceRoot() / ".." / "shared" / "northwind";

const char* const kQrFields =
    "Address:ftString, City:ftString, Region:ftString, PostalCode:ftString, Country:ftString, "
    "CompanyName:ftString, OrderID:ftInteger, CustomerID:ftString, EmployeeID:ftInteger, "
    "OrderDate:ftDateTime, RequiredDate:ftDateTime, ShippedDate:ftDateTime, ShipVia:ftInteger, "
    "Shp_CompanyName:ftString, LastName:ftString, FirstName:ftString, Freight:ftCurrency, ShipName:ftString, "
    "ShipAddress:ftString, ShipCity:ftString, ShipRegion:ftString, ShipPostalCode:ftString, "
    "ShipCountry:ftString";
const char* const kQr2Fields =
    "ProductName:ftString, ProductID:ftInteger, UnitPrice:ftCurrency, Quantity:ftInteger, Discount:ftFloat, "
    "ExtPrice:ftFloat";

std::vector<std::string> Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

class InvoiceQueries {
 public:
  explicit InvoiceQueries(const fs::path& database)
      : db_(Utf8ToString(database.string())),
        qr_(ReadFile(kExamples / "Qr.sql")),
        qr2_(ReadFile(kExamples / "Qr2.sql")) {}

  TSQLiteQuery Qr(int64_t order) { return TSQLiteQuery(u"Qr", db_, qr_, {{u"OrderID", order}}); }
  TSQLiteQuery Qr2(int64_t order) { return TSQLiteQuery(u"Qr2", db_, qr2_, {{u"OrderID", order}}); }
  TSQLiteQuery Sql(const std::string& sql) { return TSQLiteQuery(u"Q", db_, sql, {}); }

 private:
  TSQLiteDatabase db_;
  std::string qr_, qr2_;
};

class SampleDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BuildDatabase(dir_ / "northwind.sqlite", ReadFile(kExamples / "northwind_sample.sql")), "");
    q_ = std::make_unique<InvoiceQueries>(dir_ / "northwind.sqlite");
  }
  TempDir dir_;
  std::unique_ptr<InvoiceQueries> q_;
};

TEST_F(SampleDatabase, OrderHeader) {
  auto qr = q_->Qr(10248);
  EXPECT_EQ(Fields(qr), kQrFields);
  EXPECT_EQ(Rows(qr), (std::vector<std::string>{
                          "'12 rue des Tanneurs' | 'Lyon' | null | '69002' | 'France' | 'Brasserie Éloïse' | 10248 | "
                          "'BRELO' | 5 | @1996-07-04 00:00:00.000 | @1996-08-01 00:00:00.000 | "
                          "@1996-07-16 00:00:00.000 | 3 | 'Alpine Courier' | 'Sørensen' | 'Astrid' | 32.38 | "
                          "'Brasserie Éloïse' | '12 rue des Tanneurs' | 'Lyon' | null | '69002' | 'France'"}));
}

TEST_F(SampleDatabase, OrderLines) {
  auto qr2 = q_->Qr2(10248);
  EXPECT_EQ(Fields(qr2), kQr2Fields);
  // Comté's price of 38 is stored as an integer; the field is a currency field all the same.
  EXPECT_EQ(Sorted(Rows(qr2)), (std::vector<std::string>{"'Aged Manchego' | 5 | 34.8 | 12 | 0.0 | 417.6",
                                                          "'Comté 18 mois' | 30 | 38.0 | 5 | 0.15 | 161.5",
                                                          "'Sparkling Elderflower' | 13 | 9.8 | 10 | 0.0 | 98.0"}));
}

TEST_F(SampleDatabase, AHalfCentLineAsSQLiteRoundsIt) {
  // 7.7 x 25 x 0.85 = 163.625.
  auto qr2 = q_->Qr2(10249);
  EXPECT_EQ(Sorted(Rows(qr2)), (std::vector<std::string>{"'Darjeeling First Flush' | 10 | 18.5 | 40 | 0.0 | 740.0",
                                                          "'Roasted Hazelnut Spread' | 7 | 7.7 | 25 | 0.15 | 163.63"}));
}

TEST_F(SampleDatabase, AnOrderThatDoesNotExistGivesTheFieldsAndNoRecord) {
  auto qr = q_->Qr(99999);
  EXPECT_EQ(Fields(qr), kQrFields);
  EXPECT_EQ(qr.RecordCount(), 0);
  EXPECT_TRUE(qr.Eof());
}

TEST_F(SampleDatabase, HoldsWhatTheInvoiceExampleNeeds) {
  auto counts = q_->Sql(
      "SELECT (SELECT count(*) FROM Customers), (SELECT count(*) FROM Orders), (SELECT min(OrderID) FROM Orders), "
      "(SELECT count(*) FROM Products), (SELECT count(*) FROM Shippers), (SELECT count(*) FROM Employees), "
      "(SELECT count(*) FROM Orders WHERE ShippedDate IS NULL) > 0, "
      "(SELECT count(*) FROM Customers WHERE Region IS NULL) > 0, "
      "(SELECT count(*) FROM Customers WHERE instr(Address, char(13, 10)) > 0) > 0, "
      "(SELECT type FROM pragma_table_info('Order Details') WHERE name = 'Discount')");
  EXPECT_EQ(Rows(counts), (std::vector<std::string>{"24 | 90 | 10248 | 44 | 3 | 9 | 1 | 1 | 1 | 'REAL'"}));
}

TEST_F(SampleDatabase, EveryOrderLoads) {
  auto orders = q_->Sql("SELECT OrderID FROM Orders");
  int lines = 0;
  for (orders.First(); !orders.Eof(); orders.Next()) {
    auto qr = q_->Qr(orders.Fields(0)->AsLargeInt());
    auto qr2 = q_->Qr2(orders.Fields(0)->AsLargeInt());
    EXPECT_EQ(qr.RecordCount(), 1);
    lines += qr2.RecordCount();
  }
  EXPECT_GT(lines, 90);
}

class ReferenceDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kReference / "northwind.sqlite")) GTEST_SKIP() << "no reference database at " << kReference;
    q_ = std::make_unique<InvoiceQueries>(kReference / "northwind.sqlite");
  }
  std::unique_ptr<InvoiceQueries> q_;
};

TEST_F(ReferenceDatabase, OrderHeader) {
  auto qr = q_->Qr(10248);
  EXPECT_EQ(Fields(qr), kQrFields);
  EXPECT_EQ(Rows(qr), (std::vector<std::string>{
                          "'59 rue de l'Abbaye' | 'Reims' | null | '51100' | 'France' | 'Vins et alcools Chevalier' | "
                          "10248 | 'VINET' | 5 | @1996-07-04 00:00:00.000 | @1996-08-01 00:00:00.000 | "
                          "@1996-07-16 00:00:00.000 | 3 | 'Federal Shipping' | 'Buchanan' | 'Steven' | 32.38 | "
                          "'Vins et alcools Chevalier' | '59 rue de l-Abbaye' | 'Reims' | null | '51100' | 'France'"}));
}

TEST_F(ReferenceDatabase, OrderLines) {
  // UnitPrice 14 is stored as an integer, 9.8 and 34.8 as reals; ExtPrice has no declared type.
  auto qr2 = q_->Qr2(10248);
  EXPECT_EQ(Fields(qr2), kQr2Fields);
  EXPECT_EQ(Sorted(Rows(qr2)), (std::vector<std::string>{"'Mozzarella di Giovanni' | 72 | 34.8 | 5 | 0.0 | 174.0",
                                                          "'Queso Cabrales' | 11 | 14.0 | 12 | 0.0 | 168.0",
                                                          "'Singaporean Hokkien Fried Mee' | 42 | 9.8 | 10 | 0.0 | 98.0"}));
}

TEST_F(ReferenceDatabase, EveryOrderLoads) {
  auto orders = q_->Sql("SELECT OrderID FROM Orders");
  EXPECT_EQ(orders.RecordCount(), 830);
  int lines = 0;
  for (orders.First(); !orders.Eof(); orders.Next()) {
    auto qr = q_->Qr(orders.Fields(0)->AsLargeInt());
    EXPECT_EQ(qr.RecordCount(), 1) << orders.Fields(0)->AsLargeInt();
    lines += q_->Qr2(orders.Fields(0)->AsLargeInt()).RecordCount();
  }
  EXPECT_EQ(lines, 2155);
}

// The query files hold the lines of the invoice form's queries joined with CR LF; apart from the
// layout of the lines they say what the reference queries say.
TEST(InvoiceQueryFiles, LinesJoinedWithCrLf) {
  for (const auto& [file, lineCount] : {std::pair{"Qr.sql", 29}, std::pair{"Qr2.sql", 10}}) {
    std::string text = ReadFile(kExamples / file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lineCount - 1) << file;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), lineCount - 1) << file;
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << file;
    EXPECT_EQ(text.rfind("SELECT    ", 0), 0u) << file;
  }
}

TEST(InvoiceQueryFiles, SayWhatTheReferenceQueriesSay) {
  if (!fs::exists(kReference / "queries")) GTEST_SKIP() << "no reference queries at " << kReference;
  auto words = [](const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
  };
  for (const char* file : {"Qr.sql", "Qr2.sql"})
    EXPECT_EQ(words(ReadFile(kExamples / file)), words(ReadFile(kReference / "queries" / file))) << file;
}

}  // namespace
