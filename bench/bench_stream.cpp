// A report over 1,000,000 order lines read from an SQLite query row by row as the scan asks for
// them (a table row with five field tags, two FFIX and a SUM), beside the same report over the
// query loaded first. Reports rows per second for a run into a file, and the growth of the peak
// resident set size during one run, measured in a child process after the peak was reset
// (Linux: /proc/self/clear_refs): for the streamed query it must stay small and not grow with the
// rows. ZORTF_BENCH_ROWS sets another number of rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/peak_memory.h"
#include "data/sqlite_query.h"
#include "data/sqlite_stream_dataset.h"
#include "report/zortf.h"

namespace {

namespace fs = std::filesystem;

int64_t Rows() {
  const char* v = std::getenv("ZORTF_BENCH_ROWS");
  return v ? std::atoll(v) : 1000000;
}

constexpr const char* kTemplate =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\pard\\f0\\fs20 Order lines\\par\r\n"
    "\\pard\\f0\\fs20 \\\\SCAN(Qr2), SUM(Qr2:ExtPrice,Total)\\\\\\par\r\n"
    "\\trowd\\trgaph108\\cellx2500\\cellx3500\\cellx5000\\cellx6000\\cellx7000\\cellx8500\\cellx9500\r\n"
    "\\pard\\intbl\\f0\\fs20 \\\\Qr2:ProductName\\\\\\cell \\\\Qr2:ProductID\\\\\\cell "
    "\\\\FFIX(Qr2:UnitPrice,2)\\\\\\cell \\\\Qr2:Quantity\\\\\\cell \\\\Qr2:Discount\\\\\\cell "
    "\\\\FFIX(Qr2:ExtPrice,2)\\\\\\cell \\\\Qr2:OrderID\\\\\\cell\\row\r\n"
    "\\pard\\f0\\fs20 \\\\ENDSCAN\\\\\\par\r\n"
    "\\pard\\f0\\fs20 Total \\\\FFIX(Total,2)\\\\\\par\r\n}";

constexpr const char* kQuery =
    "SELECT OrderID, ProductName, ProductID, UnitPrice, Quantity, Discount, ExtPrice FROM Lines ORDER BY rowid";

struct Files {
  fs::path dir, database, output;
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::unique_ptr<Files> WriteDatabase(int64_t rows) {
  auto f = std::make_unique<Files>();
  std::string tmpl = (fs::temp_directory_path() / "zortf-bench-XXXXXX").string();
  f->dir = mkdtemp(tmpl.data());
  f->database = f->dir / "lines.sqlite";
  f->output = f->dir / "report.rtf";
  static const char* const kProducts[] = {"Aged Manchego", "Sparkling Elderflower", "Comté 18 mois",
                                          "Roasted Hazelnut Spread", "Darjeeling First Flush"};
  sqlite3* db = nullptr;
  sqlite3_open(f->database.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE Lines (OrderID INTEGER, ProductName TEXT, ProductID INTEGER, UnitPrice NUMERIC, "
               "Quantity INTEGER, Discount REAL, ExtPrice REAL); BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Lines VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  for (int64_t i = 0; i < rows; ++i) {
    const double price = static_cast<double>(i % 5000) / 100.0 + 1;
    const int quantity = static_cast<int>(i % 60 + 1);
    const double discount = static_cast<double>(i % 4) * 0.05;
    sqlite3_bind_int64(insert, 1, 10248 + i / 4);
    sqlite3_bind_text(insert, 2, kProducts[i % 5], -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 3, i % 77 + 1);
    sqlite3_bind_double(insert, 4, price);
    sqlite3_bind_int(insert, 5, quantity);
    sqlite3_bind_double(insert, 6, discount);
    sqlite3_bind_double(insert, 7, price * quantity * (1 - discount));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return f;
}

// One whole run: the dataset made from the query, the report written to the output file.
using Run = std::function<void()>;

Run MakeRun(const Files& f, bool stream) {
  return [&f, stream] {
    zortf::TSQLiteDatabase db(zortf::Utf8ToString(f.database.string()));
    std::unique_ptr<zortf::TDataSet> lines;
    if (stream)
      lines = std::make_unique<zortf::TSQLiteStreamDataSet>(u"Qr2", db, kQuery, zortf::TQueryParams{});
    else
      lines = std::make_unique<zortf::TSQLiteQuery>(u"Qr2", db, kQuery, zortf::TQueryParams{});
    zortf::TZoRTF report;
    const std::string tmpl = kTemplate;
    report.SetTemplateBuffer(zortf::ByteArray(std::string_view(tmpl)), static_cast<int>(tmpl.size()));
    report.SetOutFile(zortf::Utf8ToString(f.output.string()));
    report.SetLang(1033);
    report.Execute({lines.get()});
  };
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t rows = Rows();
  std::unique_ptr<Files> files = WriteDatabase(rows);
  std::printf("%lld rows: SQLite %.1f MB\n", static_cast<long long>(rows),
              static_cast<double>(fs::file_size(files->database)) / 1e6);
  for (const bool stream : {true, false}) {
    const Run run = MakeRun(*files, stream);
    const int64_t peak = zortf_bench::PeakGrowth([&] {
      run();
      return true;
    });
    benchmark::RegisterBenchmark(stream ? "BM_Report/streamed" : "BM_Report/loaded",
                                 [run, rows, peak, &files](benchmark::State& state) {
                                   for (auto _ : state) run();
                                   state.counters["rows/s"] = benchmark::Counter(
                                       static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
                                   state.counters["peak_growth_MB"] = static_cast<double>(peak) / 1e6;
                                   state.counters["output_MB"] =
                                       static_cast<double>(fs::file_size(files->output)) / 1e6;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
