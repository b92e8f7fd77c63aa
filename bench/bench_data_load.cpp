// Loading 1,000,000 order lines into datasets from a JSON file, a CSV file and an SQLite query:
// rows per second, and the peak memory per row, measured in a child process that loads one
// source after the peak resident set size has been reset (Linux: /proc/self/clear_refs).
// ZORTF_BENCH_ROWS sets another number of rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/peak_memory.h"
#include "data/csv_dataset.h"
#include "data/json_dataset.h"
#include "data/sqlite_query.h"

namespace {

namespace fs = std::filesystem;
using zortf::String;

int64_t Rows() {
  const char* v = std::getenv("ZORTF_BENCH_ROWS");
  return v ? std::atoll(v) : 1000000;
}

// One order line, the same in every format: integer, text, text, money, integer, real, date-time.
struct Line {
  int64_t orderId;
  std::string customer, product, date;
  double price;
  int quantity;
  double discount;
};

Line MakeLine(int64_t i) {
  static const char* const kProducts[] = {"Aged Manchego", "Sparkling Elderflower", "Roasted Hazelnut Spread",
                                          "Comté 18 mois", "Darjeeling First Flush"};
  char date[32];
  std::snprintf(date, sizeof date, "1996-%02d-%02d 00:00:00.000", static_cast<int>(i % 12 + 1),
                static_cast<int>(i % 28 + 1));
  return {10248 + i / 4, "C" + std::to_string(10000 + i % 90000), kProducts[i % 5], date,
          static_cast<double>(i % 5000) / 100.0 + 1, static_cast<int>(i % 60 + 1), (i % 4) * 0.05};
}

struct Files {
  fs::path dir, csv, json, sqlite;
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::unique_ptr<Files> WriteFiles(int64_t rows) {
  auto f = std::make_unique<Files>();
  std::string tmpl = (fs::temp_directory_path() / "zortf-bench-XXXXXX").string();
  f->dir = mkdtemp(tmpl.data());
  f->csv = f->dir / "lines.csv";
  f->json = f->dir / "lines.json";
  f->sqlite = f->dir / "lines.sqlite";

  std::ofstream csv(f->csv, std::ios::binary), json(f->json, std::ios::binary);
  csv << "OrderID,CustomerID,ProductName,UnitPrice,Quantity,Discount,OrderDate\r\n";
  json << "[\n";
  sqlite3* db = nullptr;
  sqlite3_open(f->sqlite.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE Lines (OrderID INTEGER, CustomerID TEXT, ProductName TEXT, UnitPrice NUMERIC, "
               "Quantity INTEGER, Discount REAL, OrderDate DATETIME); BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Lines VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  char buf[512];
  for (int64_t i = 0; i < rows; ++i) {
    Line l = MakeLine(i);
    std::snprintf(buf, sizeof buf, "%lld,%s,\"%s\",%.2f,%d,%.2f,%s\r\n", static_cast<long long>(l.orderId),
                  l.customer.c_str(), l.product.c_str(), l.price, l.quantity, l.discount, l.date.c_str());
    csv << buf;
    std::snprintf(buf, sizeof buf,
                  "%s{\"OrderID\": %lld, \"CustomerID\": \"%s\", \"ProductName\": \"%s\", \"UnitPrice\": %.2f, "
                  "\"Quantity\": %d, \"Discount\": %.2f, \"OrderDate\": \"%s\"}",
                  i ? ",\n" : "", static_cast<long long>(l.orderId), l.customer.c_str(), l.product.c_str(), l.price,
                  l.quantity, l.discount, l.date.c_str());
    json << buf;
    sqlite3_bind_int64(insert, 1, l.orderId);
    sqlite3_bind_text(insert, 2, l.customer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, l.product.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 4, l.price);
    sqlite3_bind_int(insert, 5, l.quantity);
    sqlite3_bind_double(insert, 6, l.discount);
    sqlite3_bind_text(insert, 7, l.date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  json << "\n]\n";
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return f;
}

using Loader = std::function<std::unique_ptr<zortf::TDataSet>()>;

std::map<std::string, Loader> Loaders(const Files& f) {
  return {
      {"JSON", [&f] { return zortf::TJSONDataSet::FromFile(u"Lines", zortf::Utf8ToString(f.json.string())); }},
      {"CSV", [&f] { return zortf::TCSVDataSet::FromFile(u"Lines", zortf::Utf8ToString(f.csv.string())); }},
      {"SQLite",
       [&f] {
         zortf::TSQLiteDatabase db(zortf::Utf8ToString(f.sqlite.string()));
         return std::make_unique<zortf::TSQLiteQuery>(u"Lines", db, "SELECT * FROM Lines", zortf::TQueryParams{});
       }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t rows = Rows();
  std::unique_ptr<Files> files = WriteFiles(rows);
  std::printf("%lld rows: CSV %.1f MB, JSON %.1f MB, SQLite %.1f MB\n", static_cast<long long>(rows),
              static_cast<double>(fs::file_size(files->csv)) / 1e6, static_cast<double>(fs::file_size(files->json)) / 1e6,
              static_cast<double>(fs::file_size(files->sqlite)) / 1e6);
  for (const auto& [name, load] : Loaders(*files)) {
    int64_t peak = zortf_bench::PeakGrowth([&] { return load()->RecordCount() == Rows(); });
    benchmark::RegisterBenchmark(("BM_Load/" + name).c_str(),
                                 [load = load, rows, peak](benchmark::State& state) {
                                   for (auto _ : state) {
                                     auto ds = load();
                                     if (ds->RecordCount() != rows) state.SkipWithError("rows lost");
                                     benchmark::DoNotOptimize(ds);
                                   }
                                   state.counters["rows/s"] = benchmark::Counter(
                                       static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
                                   state.counters["peak_bytes/row"] =
                                       static_cast<double>(peak) / static_cast<double>(rows);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  // A header of 200,000 columns over one row: the time follows the number of columns.
  benchmark::RegisterBenchmark("BM_LoadWideCsv/200000_columns", [](benchmark::State& state) {
    std::string header, row;
    for (int i = 0; i < 200000; ++i) {
      header += (i ? ",c" : "c") + std::to_string(i);
      row += i ? ",1" : "1";
    }
    const std::string text = header + "\n" + row + "\n";
    for (auto _ : state) {
      zortf::TCSVDataSet ds(u"W", text, u"wide.csv");
      if (ds.FieldCount() != 200000) state.SkipWithError("columns lost");
    }
  })->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
