// Details that follow their master: datasets linked by fields over an index, queries whose
// parameters the master's fields bind (loaded and streamed), and the details of nested JSON records.
// Each test walks the master and lists the detail's rows at every record, as a report's nested
// scans see them.
#include <gtest/gtest.h>

#include "cli/run_zortf.h"
#include "data/csv_dataset.h"
#include "data/data_error.h"
#include "data/json_tree.h"
#include "data/linked_dataset.h"
#include "data/sqlite_query.h"
#include "data/sqlite_stream_dataset.h"
#include "dataset_dump.h"
#include "platform/exception.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

// For each record of the master, its first field, then the detail's rows after " > ", joined by
// " ; ".
std::vector<std::string> Walk(TDataSet& master, TDataSet& detail) {
  std::vector<std::string> out;
  for (master.First(); !master.Eof(); master.Next()) {
    std::string line = ValueText(master.FieldValue(0)) + " >";
    for (const std::string& row : Rows(detail)) line += " " + row + " ;";
    out.push_back(line);
  }
  return out;
}

std::unique_ptr<TDataSet> Csv(const char16_t* name, std::string_view text) {
  return std::make_unique<TCSVDataSet>(name, text, u"test.csv");
}

const char kCustomers[] = "CustomerID,Name\nALFKI,Alfreds\nBONAP,Bon app\nFISSA,Fissa\nVINET,Vins\n";
const char kOrders[] =
    "OrderID,CustomerID,Year\n10248,VINET,1996\n10643,ALFKI,1997\n10331,BONAP,1996\n10692,ALFKI,1997\n"
    "10702,ALFKI,1998\n10999,,1998\n";

TEST(LinkedDataSet, ShowsTheRowsOfTheMastersCurrentRecordInTheirOrder) {
  auto customers = Csv(u"C", kCustomers);
  TLinkedDataSet orders(Csv(u"O", kOrders), *customers, {{u"CustomerID", u"CustomerID"}});
  EXPECT_EQ(orders.Name(), u"O");
  EXPECT_EQ(Fields(orders), "OrderID:ftString, CustomerID:ftString, Year:ftString");
  EXPECT_EQ(Walk(*customers, orders), (std::vector<std::string>{
                                          "'ALFKI' > '10643' | 'ALFKI' | '1997' ; '10692' | 'ALFKI' | '1997' ; "
                                          "'10702' | 'ALFKI' | '1998' ;",
                                          "'BONAP' > '10331' | 'BONAP' | '1996' ;",
                                          "'FISSA' >",
                                          "'VINET' > '10248' | 'VINET' | '1996' ;",
                                      }));
  // A master past its last record keeps its record; an empty detail has no current record.
  customers->First();
  customers->Next();
  customers->Next();
  EXPECT_TRUE(orders.Eof());
  EXPECT_EQ(orders.RecordCount(), 0);
  EXPECT_TRUE(orders.Fields(0)->IsNull());
}

// Owners free datasets in any order (a vector of them front to back): a detail freed after its
// master must not reach back into it, and a master freed after its detail tells it nothing.
TEST(LinkedDataSet, MasterAndDetailMayBeFreedInEitherOrder) {
  for (const bool masterFirst : {true, false}) {
    auto customers = Csv(u"C", kCustomers);
    auto orders = std::make_unique<TLinkedDataSet>(Csv(u"O", kOrders), *customers,
                                                   std::vector<TLinkField>{{u"CustomerID", u"CustomerID"}});
    customers->Next();
    EXPECT_EQ(Rows(*orders), (std::vector<std::string>{"'10331' | 'BONAP' | '1996'"}));
    if (masterFirst) {
      customers.reset();
      orders.reset();
    } else {
      orders.reset();
      customers->Next();
      EXPECT_FALSE(customers->Eof());
    }
  }
}

TEST(LinkedDataSet, LinksByEveryPairOfFieldsAndComparesNumbersWithTexts) {
  // The master's year is a number, the detail's a text: 1997 and "1997" are equal.
  auto years = std::make_unique<TMemDataSet>(
      u"Y", std::vector<TColumnDef>{{u"CustomerID", TFieldType::ftString}, {u"Year", TFieldType::ftLargeint}});
  years->AppendRecord({String(u"ALFKI"), int64_t{1997}});
  years->AppendRecord({String(u"ALFKI"), int64_t{1998}});
  years->AppendRecord({String(u"BONAP"), 1997.0});
  TLinkedDataSet orders(Csv(u"O", kOrders), *years, {{u"CustomerID", u"CustomerID"}, {u"Year", u"Year"}});
  EXPECT_EQ(Walk(*years, orders), (std::vector<std::string>{
                                      "'ALFKI' > '10643' | 'ALFKI' | '1997' ; '10692' | 'ALFKI' | '1997' ;",
                                      "'ALFKI' > '10702' | 'ALFKI' | '1998' ;",
                                      "'BONAP' >",
                                  }));
}

TEST(LinkedDataSet, DetailsOfDetailsFollowAndFieldsMustExist) {
  auto customers = Csv(u"C", kCustomers);
  auto orders = std::make_unique<TLinkedDataSet>(Csv(u"O", kOrders), *customers,
                                                 std::vector<TLinkField>{{u"CustomerID", u"CustomerID"}});
  TLinkedDataSet lines(Csv(u"L", "OrderID,Product\n10692,Vegie-spread\n10643,Spegesild\n10643,Chartreuse\n"),
                       *orders, {{u"OrderID", u"OrderID"}});
  // Moving the top master moves the orders, and with them the lines.
  customers->First();
  EXPECT_EQ(Walk(*orders, lines), (std::vector<std::string>{
                                      "'10643' > '10643' | 'Spegesild' ; '10643' | 'Chartreuse' ;",
                                      "'10692' > '10692' | 'Vegie-spread' ;",
                                      "'10702' >",
                                  }));
  customers->Next();
  EXPECT_EQ(Rows(lines), std::vector<std::string>{});
  EXPECT_THROW_MSG(TLinkedDataSet(Csv(u"L", "OrderID\n1\n"), *orders, {{u"Order", u"OrderID"}}), EDatabaseError,
                   u"L: Field 'Order' not found");
  EXPECT_THROW_MSG(TLinkedDataSet(Csv(u"L", "OrderID\n1\n"), *orders, {{u"OrderID", u"Order"}}), EDatabaseError,
                   u"O: Field 'Order' not found");
}

class SQLiteDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BuildDatabase(file_, R"(
      CREATE TABLE Customers (CustomerID TEXT, Name TEXT);
      INSERT INTO Customers VALUES ('ALFKI', 'Alfreds'), ('FISSA', 'Fissa'), ('VINET', 'Vins');
      CREATE TABLE Orders (OrderID INTEGER, CustomerID TEXT, Shipper INTEGER);
      INSERT INTO Orders VALUES (10643, 'ALFKI', 1), (10692, 'ALFKI', 2), (10248, 'VINET', 1);
      CREATE TABLE Lines (OrderID INTEGER, Product TEXT, Price NUMERIC, Quantity INTEGER);
      INSERT INTO Lines VALUES (10643, 'Spegesild', 12, 2), (10643, 'Chartreuse', 18, 21),
                               (10692, 'Vegie-spread', 43.9, 20), (10248, 'Queso', 14, 12);)"),
              "");
    db_ = std::make_unique<TSQLiteDatabase>(Utf8ToString(file_));
    customers_ = std::make_unique<TSQLiteQuery>(u"C", *db_, "SELECT CustomerID FROM Customers ORDER BY 1", TQueryParams{});
  }

  static constexpr char kOrdersSql[] =
      "SELECT OrderID FROM Orders WHERE CustomerID = :CustomerID AND Shipper <= :MaxShipper ORDER BY OrderID";
  // The amount is an expression: its type comes from its values, integers but for the real of the
  // second order of ALFKI, so that it is a float field only when every master record was seen.
  static constexpr char kLinesSql[] =
      "SELECT Product, Price * Quantity AS Amount FROM Lines WHERE OrderID = :orderid ORDER BY rowid";

  TempDir dir_;
  std::string file_ = dir_ / "nw.sqlite";
  std::unique_ptr<TSQLiteDatabase> db_;
  std::unique_ptr<TSQLiteQuery> customers_;
};

TEST_F(SQLiteDetailTest, LoadedAndStreamedDetailsReadTheRowsOfEachMasterRecord) {
  const TQueryParams params{{u"MaxShipper", int64_t{2}}};
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "streamed" : "loaded");
    std::unique_ptr<TDataSet> orders, lines;
    if (stream) {
      orders = std::make_unique<TSQLiteStreamDataSet>(u"O", *db_, kOrdersSql, params, *customers_);
      lines = std::make_unique<TSQLiteStreamDataSet>(u"L", *db_, kLinesSql, params, *orders);
    } else {
      orders = std::make_unique<TSQLiteQuery>(u"O", *db_, kOrdersSql, params, *customers_);
      lines = std::make_unique<TSQLiteQuery>(u"L", *db_, kLinesSql, params, *orders);
    }
    EXPECT_EQ(Fields(*lines), "Product:ftString, Amount:ftFloat");
    EXPECT_EQ(Walk(*customers_, *orders), (std::vector<std::string>{"'ALFKI' > 10643 ; 10692 ;", "'FISSA' >",
                                                                      "'VINET' > 10248 ;"}));
    customers_->First();
    EXPECT_EQ(Walk(*orders, *lines), (std::vector<std::string>{
                                         "10643 > 'Spegesild' | 24.0 ; 'Chartreuse' | 378.0 ;",
                                         "10692 > 'Vegie-spread' | 878.0 ;",
                                     }));
    customers_->Next();
    EXPECT_TRUE(orders->Eof());
    EXPECT_TRUE(lines->Eof());
    customers_->Next();
    EXPECT_EQ(Rows(*lines), std::vector<std::string>{"'Queso' | 168.0"});
    lines.reset();
    orders.reset();
  }
}

TEST_F(SQLiteDetailTest, ADetailMustNameAFieldOfItsMaster) {
  EXPECT_THROW_MSG(TSQLiteQuery(u"O", *db_, "SELECT OrderID FROM Orders WHERE Shipper = :s",
                                TQueryParams{{u"s", int64_t{1}}}, *customers_),
                   EDataSourceError, u"query O: none of its parameters names a field of C");
  EXPECT_THROW_MSG(TSQLiteStreamDataSet(u"O", *db_, "SELECT OrderID FROM Orders WHERE Shipper = :s",
                                        TQueryParams{}, *customers_),
                   EDataSourceError, u"query O: no value given for parameter :s");
}

// A nested JSON file: customers with an address object and their orders, each with its lines.
const char kNested[] = R"([
  {"CustomerID": "ALFKI", "Address": {"City": "Berlin", "Geo": {"Lat": 52.5}},
   "Orders": [{"OrderID": 10643, "Lines": [{"Product": "Spegesild", "Quantity": 2},
                                          {"Product": "Chartreuse", "Quantity": 21}]},
              {"OrderID": 10692, "Lines": [{"Product": "Vegie-spread", "Quantity": 20}]}]},
  {"CustomerID": "FISSA", "Address": {"City": "Madrid"}, "Orders": null},
  {"CustomerID": "VINET", "Orders": [{"OrderID": 10248, "Lines": []}]}
])";

TEST(NestedJSON, ArraysBecomeDetailsAndObjectsBecomeFields) {
  auto sets = ReadJSONDataSets(u"C", kNested, u"c.json");
  ASSERT_EQ(sets.size(), 3u);
  TDataSet& customers = *sets[0];
  TDataSet& orders = *sets[1];
  TDataSet& lines = *sets[2];
  EXPECT_EQ(orders.Name(), u"C_Orders");
  EXPECT_EQ(lines.Name(), u"C_Orders_Lines");
  EXPECT_EQ(Fields(customers), "CustomerID:ftString, Address_City:ftString, Address_Geo_Lat:ftFloat");
  EXPECT_EQ(Fields(orders), "OrderID:ftLargeint");
  EXPECT_EQ(Fields(lines), "Product:ftString, Quantity:ftLargeint");
  EXPECT_EQ(Rows(customers), (std::vector<std::string>{"'ALFKI' | 'Berlin' | 52.5", "'FISSA' | 'Madrid' | null",
                                                       "'VINET' | null | null"}));
  EXPECT_EQ(Walk(customers, orders), (std::vector<std::string>{"'ALFKI' > 10643 ; 10692 ;", "'FISSA' >",
                                                               "'VINET' > 10248 ;"}));
  customers.First();
  EXPECT_EQ(Walk(orders, lines), (std::vector<std::string>{"10643 > 'Spegesild' | 2 ; 'Chartreuse' | 21 ;",
                                                           "10692 > 'Vegie-spread' | 20 ;"}));
  customers.Last();
  EXPECT_EQ(Walk(orders, lines), (std::vector<std::string>{"10248 >"}));
  // A flat file stays one dataset.
  EXPECT_EQ(ReadJSONDataSets(u"P", R"([{"a": 1}])", u"p.json").size(), 1u);
  // A key that is null before it holds an array makes no field.
  auto later = ReadJSONDataSets(u"T", R"([{"A": null, "n": 1}, {"A": [{"x": 1}]}, {"A": null}])", u"t.json");
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(Fields(*later[0]), "n:ftLargeint");
  EXPECT_EQ(Walk(*later[0], *later[1]), (std::vector<std::string>{"1 >", "null > 1 ;", "null >"}));
}

TEST(NestedJSON, WrongShapesAreRefusedWithTheirPointer) {
  struct Case {
    const char* text;
    const char16_t* message;
  };
  const Case cases[] = {
      {R"([{"Tags": [1, 2]}])", u"t.json, at /0/Tags/0: the element is a number; every element must be an object"},
      {R"([{"Tags": [[]]}])", u"t.json, at /0/Tags/0: the element is an array; every element must be an object"},
      {R"([{"A": {"B": 1}}, {"A": 2}])",
       u"t.json, at /1/A: a single value, but /0/A is an object; a key keeps one kind of value"},
      {R"([{"A": 1}, {"A": []}])", u"t.json, at /1/A: an array, but /0/A is a single value; a key keeps one kind of value"},
      {R"([{"A": {"B": 1}}, {"A": {"B": "x"}}])",
       u"t.json, at /1/A/B: a string, but /0/A/B is a number; a key keeps one kind of value"},
      {R"([{"L": [], "L": []}])", u"t.json, at /0/L: the key is given twice in one object"},
      {R"([{"line items": [{}]}])",
       u"t.json, at /0/line items: the key of an array of records names a dataset; it may hold only letters, "
       u"digits and _"},
      {R"([{"A_B": [], "A": {"B": [{}]}}])", u"t.json, at /0/A/B: the key is given twice in one object"},
      {R"([{"O": [{"L": []}], "O_L": []}])",
       u"t.json, at /0/O_L: the array would name the dataset T_O_L, which another array names"},
      {R"([{"A": [}])", u"t.json, line 1, column 9: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) EXPECT_THROW_MSG(ReadJSONDataSets(u"T", c.text, u"t.json"), EDataSourceError, c.message);
}

}  // namespace
