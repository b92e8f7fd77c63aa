// The three-level report of customers, their orders and each order's lines over the Northwind
// database: from queries that follow their masters (loaded and streamed), from CSV files linked by
// fields, and from one JSON file of nested records. The four documents must be the same, every
// order must stand under its own customer, and the totals must be those that SQLite computes. The
// templates and command lines are those of the golden cases master_detail_*.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "cli/run_zortf.h"
#include "libreoffice.h"

namespace fs = std::filesystem;
using namespace zortf_test;

namespace {

const fs::path kNorthwind = SourceRoot() / ".." / "shared" / "northwind" / "northwind.sqlite";
const fs::path kGolden = SourceRoot() / "tests" / "golden";

// The rows of a query of one text column, each followed by a line feed.
std::string QueryLines(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  std::string out;
  while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string("\n");
  sqlite3_finalize(st);
  return out;
}

// The command line of a golden case, with its template and data files taken from the case's
// folder and the database replaced by `database`.
std::vector<std::string> CaseArgs(const std::string& name, const fs::path& database, const std::string& output) {
  std::istringstream in(ReadFile(kGolden / name / "args"));
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) {
    if (line == "template.rtf") line = (kGolden / name / "template.rtf").string();
    if (line == "nw.sqlite") line = database.string();
    if (line == "out.rtf") line = output;
    args.push_back(line);
  }
  return args;
}

// The sums that SQLite computes, written as FFIX(..., 2) writes them.
std::map<std::string, std::string> Totals(sqlite3* db, const std::string& sql) {
  std::map<std::string, std::string> totals;
  std::istringstream in(QueryLines(db, sql));
  for (std::string line; std::getline(in, line);) {
    const size_t bar = line.find('|');
    totals[line.substr(0, bar)] = line.substr(bar + 1);
  }
  return totals;
}

std::string Shown(std::string id) {
  while (!id.empty() && id.back() == ' ') id.pop_back();
  return id;
}

TEST(MasterDetail, ThreeLevelsOfNorthwindFromQueriesCsvAndNestedJsonGiveTheSameReport) {
  if (!fs::exists(kNorthwind)) GTEST_SKIP() << "no " << kNorthwind;
  TempDir work;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(kNorthwind.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // The same data as files: reals with all their digits, texts quoted.
  const std::string lines =
      "SELECT d.OrderID, d.ProductID, p.ProductName, d.UnitPrice, d.Quantity, d.UnitPrice * d.Quantity AS Amount "
      "FROM [Order Details] d JOIN Products p ON p.ProductID = d.ProductID";
  auto quoted = [](const std::string& column) { return "'\"' || replace(" + column + ", '\"', '\"\"') || '\"'"; };
  WriteFile(work.path() / "customers.csv",
            "CustomerID,CompanyName\n" + QueryLines(db, "SELECT " + quoted("CustomerID") + " || ',' || " +
                                                            quoted("CompanyName") + " FROM Customers ORDER BY 1"));
  WriteFile(work.path() / "orders.csv",
            "OrderID,CustomerID\n" +
                QueryLines(db, "SELECT OrderID || ',' || " + quoted("CustomerID") + " FROM Orders ORDER BY OrderID"));
  WriteFile(work.path() / "lines.csv",
            "OrderID,ProductName,UnitPrice,Quantity,Amount\n" +
                QueryLines(db, "SELECT OrderID || ',' || " + quoted("ProductName") +
                                   " || ',' || printf('%!.17g', UnitPrice) || ',' || Quantity || ',' || "
                                   "printf('%!.17g', Amount) FROM (" + lines + ") ORDER BY OrderID, ProductID"));
  // The JSON file nests the lines in their orders and the orders in their customers, each array in
  // the order of the files above. Each query gives "KEY|OBJECT": the key of the record's master
  // (none for a customer), and the record as a JSON object that its details are added to.
  auto rows = [db](const std::string& sql) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(QueryLines(db, sql));
    for (std::string line; std::getline(in, line);) {
      const size_t bar = line.find('|');
      out.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return out;
  };
  auto withDetails = [](std::string object, const std::string& key, const std::string& details) {
    object.pop_back();
    return object + ",\"" + key + "\":[" + details + "]}";
  };
  std::map<std::string, std::string> orderLines, customerOrders;  // the details of each, joined by commas
  for (const auto& [order, line] : rows("SELECT OrderID || '|' || json_object('OrderID', OrderID, 'ProductName', "
                                        "ProductName, 'UnitPrice', UnitPrice, 'Quantity', Quantity, 'Amount', Amount) "
                                        "FROM (" + lines + ") ORDER BY OrderID, ProductID"))
    orderLines[order] += (orderLines[order].empty() ? "" : ",") + line;
  for (const auto& [customer, order] : rows("SELECT CustomerID || '|' || OrderID || '|' || json_object('OrderID', "
                                            "OrderID, 'CustomerID', CustomerID) FROM Orders ORDER BY OrderID")) {
    const size_t bar = order.find('|');
    customerOrders[customer] += (customerOrders[customer].empty() ? "" : ",") +
                                withDetails(order.substr(bar + 1), "Lines", orderLines[order.substr(0, bar)]);
  }
  std::string json;
  for (const auto& [customer, object] : rows("SELECT CustomerID || '|' || json_object('CustomerID', CustomerID, "
                                             "'CompanyName', CompanyName) FROM Customers ORDER BY CustomerID"))
    json += (json.empty() ? "[\n" : ",\n") + withDetails(object, "Orders", customerOrders[customer]);
  WriteFile(work.path() / "customers.json", json + "\n]\n");

  const std::vector<std::string> forms{"master_detail_sql", "master_detail_stream", "master_detail_link",
                                       "master_detail_json"};
  for (const std::string& form : forms) {
    auto r = RunZortf(CaseArgs(form, kNorthwind, form + ".rtf"), work.path());
    ASSERT_EQ(r.status, 0) << form << ": " << r.err;
  }
  const std::string sql = ReadFile(work.path() / "master_detail_sql.rtf");
  for (const std::string& form : forms) EXPECT_TRUE(ReadFile(work.path() / (form + ".rtf")) == sql) << form;

  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_TRUE(ConvertToText({work.path() / "master_detail_sql.rtf", work.path() / "master_detail_json.rtf"},
                            work.path() / "text", work.path() / "profile"));
  const std::string text = ReadText(work.path() / "text" / "master_detail_sql.txt");
  EXPECT_EQ(ReadText(work.path() / "text" / "master_detail_json.txt"), text);

  // Every order under its own customer, with as many lines as it has, and the totals of SQLite.
  const auto orderCustomers = Totals(db, "SELECT OrderID || '|' || CustomerID FROM Orders");
  const auto lineCounts = Totals(db, "SELECT OrderID || '|' || count(*) FROM [Order Details] GROUP BY OrderID");
  const auto orderTotals =
      Totals(db, "SELECT OrderID || '|' || printf('%.2f', sum(UnitPrice * Quantity)) FROM [Order Details] GROUP BY OrderID");
  const auto customerTotals = Totals(db,
                               "SELECT c.CustomerID || '|' || printf('%.2f', coalesce((SELECT sum(d.UnitPrice * "
                               "d.Quantity) FROM [Order Details] d JOIN Orders o USING (OrderID) WHERE o.CustomerID = "
                               "c.CustomerID), 0)) FROM Customers c");
  const std::string overall = QueryLines(db, "SELECT printf('%.2f', sum(UnitPrice * Quantity)) FROM [Order Details]");
  sqlite3_close(db);

  std::istringstream in(text.substr(text.starts_with("\xEF\xBB\xBF") ? 3 : 0));
  std::string customer, order;
  std::map<std::string, std::string> seenOrders;  // order to the customer it stood under
  std::map<std::string, int> seenLines;
  size_t customers = 0, customerTotalsSeen = 0;
  std::string overallSeen;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("\t\t")) {
      ++seenLines[order];
    } else if (line.starts_with("\tOrder ")) {
      order = line.substr(7);
      seenOrders[order] = customer;
    } else if (line.starts_with("\tTotal of order ")) {
      const size_t colon = line.find(": ");
      EXPECT_EQ(line.substr(16, colon - 16), order);
      EXPECT_EQ(line.substr(colon + 2), orderTotals.at(order)) << "order " << order;
    } else if (line.starts_with("Total of all orders: ")) {
      overallSeen = line.substr(21) + "\n";
    } else if (line.starts_with("Total of ")) {
      const size_t colon = line.find(": ");
      EXPECT_EQ(line.substr(9, colon - 9), Shown(customer));
      EXPECT_EQ(line.substr(colon + 2), customerTotals.at(customer)) << "customer " << customer;
      ++customerTotalsSeen;
    } else if (!line.empty() && line != "Customers, their orders and the lines of each") {
      // A customer's line: its id, a blank and its name. A field prints without the blanks at its
      // end, which one id of the data has ("Val2 ").
      customer.clear();
      for (const auto& [id, total] : customerTotals)
        if (line.starts_with(Shown(id) + " ") && id.size() > customer.size()) customer = id;
      EXPECT_FALSE(customer.empty()) << line;
      ++customers;
    }
  }
  EXPECT_EQ(customers, customerTotals.size());
  EXPECT_EQ(customerTotalsSeen, customerTotals.size());
  EXPECT_EQ(seenOrders, orderCustomers);
  EXPECT_EQ(seenLines.size(), lineCounts.size());
  for (const auto& [id, count] : lineCounts) EXPECT_EQ(std::to_string(seenLines[id]), count) << "order " << id;
  EXPECT_EQ(overallSeen, overall);
}

}  // namespace
