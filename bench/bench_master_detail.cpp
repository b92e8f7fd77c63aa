// The three-level report of customers, their orders and each order's lines (a total per order, per
// customer and overall) over the Northwind database, with the details following their masters:
// queries bound to the master's record, loaded or streamed, and loaded queries linked by fields
// over an index; beside it the same lines as one flat query scanned once. Reports the time of a
// run into a file and the growth of the peak resident set size during one run (as bench_stream).
// The orders and lines are copied SCALE times (1 and 10) with new order numbers, so that the
// memory of the streamed details can be seen not to grow with the number of orders.
// ZORTF_NORTHWIND names the database (default ../shared/northwind/northwind.sqlite, from the
// repository's folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/peak_memory.h"
#include "data/linked_dataset.h"
#include "data/sqlite_query.h"
#include "data/sqlite_stream_dataset.h"
#include "report/zortf.h"

namespace {

namespace fs = std::filesystem;
using namespace zortf;

std::string Northwind() {
  const char* v = std::getenv("ZORTF_NORTHWIND");
  return v ? v : "../shared/northwind/northwind.sqlite";
}

// One command of the template per paragraph; the same report as the golden case master_detail_sql.
std::string ThreeLevelTemplate() {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
         "\\pard\\f0\\fs20 \\\\VAR(CustomerTotal, OrderTotal, GrandTotal)\\\\\\\\GrandTotal := 0\\\\Customers\\par\n"
         "\\\\SCAN(C)\\\\\\par\n"
         "\\\\CustomerTotal := 0\\\\\\b \\\\C:CustomerID\\\\ \\\\C:CompanyName\\\\\\b0\\par\n"
         "\\\\SCAN(O), noeof\\\\\\par\n"
         "\\\\OrderTotal := 0\\\\\\tab Order \\\\O:OrderID\\\\\\par\n"
         "\\\\SCAN(L), noeof\\\\\\par\n"
         "\\tab\\tab \\\\L:ProductName\\\\: \\\\L:Quantity\\\\ x \\\\FFIX(L:UnitPrice,2)\\\\ = \\\\FFIX(L:Amount,2)\\\\"
         "\\\\SUM(L:Amount, OrderTotal, NORESET)\\\\\\\\SUM(L:Amount, CustomerTotal, NORESET)\\\\"
         "\\\\SUM(L:Amount, GrandTotal, NORESET)\\\\\\par\n"
         "\\\\ENDSCAN\\\\\\par\n"
         "\\tab Total of order \\\\O:OrderID\\\\: \\\\FFIX(OrderTotal,2)\\\\\\par\n"
         "\\\\ENDSCAN\\\\\\par\n"
         "Total of \\\\C:CustomerID\\\\: \\\\FFIX(CustomerTotal,2)\\\\\\par\n"
         "\\\\ENDSCAN\\\\\\par\n"
         "Total of all orders: \\\\FFIX(GrandTotal,2)\\\\\\par\n}\n";
}

// Every line with its customer and order on it, and the overall total.
std::string FlatTemplate() {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
         "\\pard\\f0\\fs20 \\\\VAR(GrandTotal)\\\\\\\\GrandTotal := 0\\\\Lines\\par\n"
         "\\\\SCAN(F)\\\\\\par\n"
         "\\\\F:CustomerID\\\\ \\\\F:CompanyName\\\\ \\\\F:OrderID\\\\ \\\\F:ProductName\\\\: \\\\F:Quantity\\\\ x "
         "\\\\FFIX(F:UnitPrice,2)\\\\ = \\\\FFIX(F:Amount,2)\\\\\\\\SUM(F:Amount, GrandTotal, NORESET)\\\\\\par\n"
         "\\\\ENDSCAN\\\\\\par\n"
         "Total of all orders: \\\\FFIX(GrandTotal,2)\\\\\\par\n}\n";
}

constexpr const char* kCustomers = "SELECT CustomerID, CompanyName FROM Customers ORDER BY CustomerID";
constexpr const char* kOrders = "SELECT OrderID, CustomerID FROM Orders WHERE CustomerID = :CustomerID ORDER BY OrderID";
constexpr const char* kLines =
    "SELECT d.OrderID, p.ProductName, d.UnitPrice, d.Quantity, d.UnitPrice * d.Quantity AS Amount "
    "FROM [Order Details] d JOIN Products p ON p.ProductID = d.ProductID WHERE d.OrderID = :OrderID "
    "ORDER BY d.ProductID";
constexpr const char* kAllOrders = "SELECT OrderID, CustomerID FROM Orders ORDER BY OrderID";
constexpr const char* kAllLines =
    "SELECT d.OrderID, p.ProductName, d.UnitPrice, d.Quantity, d.UnitPrice * d.Quantity AS Amount "
    "FROM [Order Details] d JOIN Products p ON p.ProductID = d.ProductID ORDER BY d.OrderID, d.ProductID";
constexpr const char* kFlatLines =
    "SELECT c.CustomerID, c.CompanyName, o.OrderID, p.ProductName, d.UnitPrice, d.Quantity, "
    "d.UnitPrice * d.Quantity AS Amount FROM Customers c JOIN Orders o ON o.CustomerID = c.CustomerID "
    "JOIN [Order Details] d ON d.OrderID = o.OrderID JOIN Products p ON p.ProductID = d.ProductID "
    "ORDER BY c.CustomerID, o.OrderID, d.ProductID";

struct Files {
  fs::path dir, database, output;
  int64_t orders = 0, lines = 0;
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// A copy of Northwind's customers and products, with its orders and lines `scale` times.
std::unique_ptr<Files> CopyDatabase(int scale) {
  auto f = std::make_unique<Files>();
  std::string tmpl = (fs::temp_directory_path() / "zortf-bench-XXXXXX").string();
  f->dir = mkdtemp(tmpl.data());
  f->database = f->dir / "nw.sqlite";
  f->output = f->dir / "report.rtf";
  sqlite3* db = nullptr;
  sqlite3_open(f->database.c_str(), &db);
  const std::string copies = "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n + 1 < " +
                             std::to_string(scale) + ") ";
  const std::string sql =
      "ATTACH '" + Northwind() + "' AS nw;"
      "CREATE TABLE Customers AS SELECT CustomerID, CompanyName FROM nw.Customers;"
      "CREATE TABLE Products AS SELECT ProductID, ProductName FROM nw.Products;"
      "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID TEXT);"
      "INSERT INTO Orders " + copies + "SELECT OrderID + n * 100000, CustomerID FROM nw.Orders, k;"
      "CREATE TABLE [Order Details] (OrderID INTEGER, ProductID INTEGER, UnitPrice NUMERIC, Quantity INTEGER,"
      " PRIMARY KEY (OrderID, ProductID));"
      "INSERT INTO [Order Details] " + copies +
      "SELECT OrderID + n * 100000, ProductID, UnitPrice, Quantity FROM nw.[Order Details], k;"
      "CREATE INDEX OrdersOfCustomer ON Orders (CustomerID);"
      "DETACH nw;";
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "bench_master_detail: %s\n", error);
    std::exit(1);
  }
  auto count = [db](const char* query) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, query, -1, &st, nullptr);
    sqlite3_step(st);
    const int64_t n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  };
  f->orders = count("SELECT count(*) FROM Orders");
  f->lines = count("SELECT count(*) FROM [Order Details]");
  sqlite3_close(db);
  return f;
}

enum class Form { kBoundLoaded, kBoundStreamed, kLinked, kFlat };

const char* FormName(Form form) {
  switch (form) {
    case Form::kBoundLoaded: return "three_levels/master_loaded";
    case Form::kBoundStreamed: return "three_levels/master_streamed";
    case Form::kLinked: return "three_levels/linked";
    default: return "flat";
  }
}

// One whole run: the datasets made, the report written to the output file.
void Run(const Files& f, Form form) {
  TSQLiteDatabase db(Utf8ToString(f.database.string()));
  const TQueryParams none;
  std::vector<std::unique_ptr<TDataSet>> sets;  // masters first, destroyed last
  std::string tmpl = ThreeLevelTemplate();
  if (form == Form::kFlat) {
    sets.push_back(std::make_unique<TSQLiteQuery>(u"F", db, kFlatLines, none));
    tmpl = FlatTemplate();
  } else {
    sets.push_back(std::make_unique<TSQLiteQuery>(u"C", db, kCustomers, none));
    TDataSet& customers = *sets.back();
    if (form == Form::kLinked) {
      sets.push_back(std::make_unique<TLinkedDataSet>(std::make_unique<TSQLiteQuery>(u"O", db, kAllOrders, none),
                                                      customers, std::vector<TLinkField>{{u"CustomerID", u"CustomerID"}}));
      TDataSet& orders = *sets.back();
      sets.push_back(std::make_unique<TLinkedDataSet>(std::make_unique<TSQLiteQuery>(u"L", db, kAllLines, none), orders,
                                                      std::vector<TLinkField>{{u"OrderID", u"OrderID"}}));
    } else if (form == Form::kBoundStreamed) {
      sets.push_back(std::make_unique<TSQLiteStreamDataSet>(u"O", db, kOrders, none, customers));
      TDataSet& orders = *sets.back();
      sets.push_back(std::make_unique<TSQLiteStreamDataSet>(u"L", db, kLines, none, orders));
    } else {
      sets.push_back(std::make_unique<TSQLiteQuery>(u"O", db, kOrders, none, customers));
      TDataSet& orders = *sets.back();
      sets.push_back(std::make_unique<TSQLiteQuery>(u"L", db, kLines, none, orders));
    }
  }
  TDataSetArray data;
  for (const auto& s : sets) data.push_back(s.get());
  TZoRTF report;
  report.SetTemplateBuffer(ByteArray(std::string_view(tmpl)), static_cast<int>(tmpl.size()));
  report.SetOutFile(Utf8ToString(f.output.string()));
  report.SetLang(1033);
  report.Execute(data);
  while (!sets.empty()) sets.pop_back();
}

}  // namespace

int main(int argc, char** argv) {
  static std::map<int, std::unique_ptr<Files>> files;
  for (int scale : {1, 10}) {
    files[scale] = CopyDatabase(scale);
    std::printf("scale %d: %lld orders, %lld lines\n", scale, static_cast<long long>(files[scale]->orders),
                static_cast<long long>(files[scale]->lines));
    for (Form form : {Form::kBoundLoaded, Form::kBoundStreamed, Form::kLinked, Form::kFlat}) {
      const Files& f = *files[scale];
      const int64_t peak = zortf_bench::PeakGrowth([&] {
        Run(f, form);
        return true;
      });
      benchmark::RegisterBenchmark((std::string(FormName(form)) + "/scale:" + std::to_string(scale)).c_str(),
                                   [&f, form, peak](benchmark::State& state) {
                                     for (auto _ : state) Run(f, form);
                                     state.counters["orders"] = static_cast<double>(f.orders);
                                     state.counters["peak_growth_MB"] = static_cast<double>(peak) / 1e6;
                                     state.counters["output_MB"] = static_cast<double>(fs::file_size(f.output)) / 1e6;
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
