// An invoice-like report whose table row repeats once per record: five field tags and two format
// functions per row, and a SUM on the scan. Reports records per second for a run into a file, and
// the growth of the peak resident set size during one run (measured in a child process after the
// dataset was built, Linux: /proc/self/clear_refs), which must not grow with the number of rows:
// the output goes to a temporary file, not to memory.
//
// Beside each run, the floor of any run: writing a buffer as large as its output into a new file.
// The program ends with the ratio of the two times (the medians, with --benchmark_repetitions).
// ZORTF_BENCH_ROWS sets one number of rows instead of 100,000 and 1,000,000.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/peak_memory.h"
#include "platform/mem_dataset.h"
#include "report/zortf.h"

namespace {

using zortf::String;

constexpr const char* kTemplate =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\pard\\f0\\fs20 Invoice\\par\r\n"
    "\\pard\\f0\\fs20 \\\\SCAN(Qr2), SUM(Qr2:ExtPrice,Total)\\\\\\par\r\n"
    "\\trowd\\trgaph108\\cellx2500\\cellx3500\\cellx5000\\cellx6000\\cellx7000\\cellx8500\r\n"
    "\\pard\\intbl\\f0\\fs20 \\\\Qr2:ProductName\\\\\\cell \\\\Qr2:ProductID\\\\\\cell "
    "\\\\FFIX(Qr2:UnitPrice,2)\\\\\\cell \\\\Qr2:Quantity\\\\\\cell \\\\Qr2:Discount\\\\\\cell "
    "\\\\FFIX(Qr2:ExtPrice,2)\\\\\\cell \\\\Qr2:OrderID\\\\\\row\r\n"
    "\\pard\\f0\\fs20 \\\\ENDSCAN\\\\\\par\r\n"
    "\\pard\\f0\\fs20 Total \\\\FFIX(Total,2)\\\\\\par\r\n}";

std::unique_ptr<zortf::TMemDataSet> Lines(int64_t rows) {
  using zortf::TFieldType;
  static const char16_t* const kProducts[] = {u"Aged Manchego", u"Sparkling Elderflower", u"Comté 18 mois",
                                              u"Roasted Hazelnut Spread", u"Darjeeling First Flush"};
  auto d = std::make_unique<zortf::TMemDataSet>(
      u"Qr2", std::vector<zortf::TColumnDef>{{u"OrderID", TFieldType::ftInteger},
                                             {u"ProductName", TFieldType::ftString},
                                             {u"ProductID", TFieldType::ftInteger},
                                             {u"UnitPrice", TFieldType::ftFloat},
                                             {u"Quantity", TFieldType::ftInteger},
                                             {u"Discount", TFieldType::ftFloat},
                                             {u"ExtPrice", TFieldType::ftFloat}});
  for (int64_t i = 0; i < rows; ++i) {
    const double price = static_cast<double>(i % 5000) / 100.0 + 1;
    const int quantity = static_cast<int>(i % 60 + 1);
    const double discount = static_cast<double>(i % 4) * 0.05;
    d->AppendRecord({static_cast<int32_t>(10248 + i / 4), String(kProducts[i % 5]), static_cast<int32_t>(i % 77 + 1),
                     price, quantity, discount, price * quantity * (1 - discount)});
  }
  d->First();
  return d;
}

std::string OutFile() { return (std::filesystem::temp_directory_path() / "zortf-bench-scan.rtf").string(); }
std::string FloorFile() { return (std::filesystem::temp_directory_path() / "zortf-bench-floor.rtf").string(); }

void Render(zortf::TZoRTF& report, zortf::TMemDataSet& data) {
  data.First();
  report.Execute({&data});
}

// The invoice template, writing to OutFile() in US English.
void PrepareInvoice(zortf::TZoRTF& report, const std::string& tmpl) {
  report.SetTemplateBuffer(zortf::ByteArray(std::string_view(tmpl)), static_cast<int>(tmpl.size()));
  report.SetOutFile(zortf::Utf8ToString(OutFile()));
  report.SetLang(1033);
}

void BM_InvoiceRows(benchmark::State& state) {
  const int64_t rows = state.range(0);
  auto data = Lines(rows);
  zortf::TZoRTF report;
  const std::string tmpl = kTemplate;
  PrepareInvoice(report, tmpl);
  for (auto _ : state) Render(report, *data);
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(OutFile())) / 1e6;
  const int64_t peak = zortf_bench::PeakGrowth([&] {
    Render(report, *data);
    return true;
  });
  state.counters["peak_growth_MB"] = static_cast<double>(peak) / 1e6;
  std::remove(OutFile().c_str());
}

// The bytes a report of `rows` rows writes.
std::string Output(int64_t rows) {
  auto data = Lines(rows);
  zortf::TZoRTF report;
  const std::string tmpl = kTemplate;
  PrepareInvoice(report, tmpl);
  Render(report, *data);
  std::ifstream in(OutFile(), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(OutFile().c_str());
  return bytes;
}

// The floor: a new file that receives the report's bytes from memory in one write.
void BM_CopyFloor(benchmark::State& state) {
  const std::string bytes = Output(state.range(0));
  for (auto _ : state) {
    const int fd = ::open(FloorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (fd < 0 || ::close(fd) != 0 || done != bytes.size()) state.SkipWithError("cannot write the floor's file");
  }
  state.counters["output_MB"] = static_cast<double>(bytes.size()) / 1e6;
  std::remove(FloorFile().c_str());
}

// The console's report, keeping the real time of every run by number of rows and benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Every run, and the median Google Benchmark gives with --benchmark_repetitions.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      Times& t = times_[r.run_name.args][r.run_name.function_name];
      if (r.run_type == Run::RT_Iteration) t.runs.push_back(r.GetAdjustedRealTime());
      else if (r.aggregate_name == "median") t.median = r.GetAdjustedRealTime();
    }
  }

  // "rows N: render X ms, copy floor Y ms: Z times the floor" for each number of rows run with both.
  void PrintRatios() const {
    for (const auto& [rows, byName] : times_) {
      const auto render = byName.find("BM_InvoiceRows"), floor = byName.find("BM_CopyFloor");
      if (render == byName.end() || floor == byName.end()) continue;
      const double r = render->second.Median(), f = floor->second.Median();
      std::printf("rows %s: render %.1f ms, copy floor %.1f ms: %.1f times the floor\n", rows.c_str(), r, f, r / f);
    }
  }

 private:
  struct Times {
    std::vector<double> runs;
    double median = -1;  // Google Benchmark's, when it gave one

    double Median() const {
      if (median >= 0 || runs.empty()) return median;
      std::vector<double> v = runs;
      std::sort(v.begin(), v.end());
      return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
  };

  std::map<std::string, std::map<std::string, Times>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> rows{100000, 1000000};
  if (const char* v = std::getenv("ZORTF_BENCH_ROWS")) rows = {std::atoll(v)};
  for (const int64_t n : rows) {
    benchmark::RegisterBenchmark("BM_InvoiceRows", BM_InvoiceRows)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CopyFloor", BM_CopyFloor)->Arg(n)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
