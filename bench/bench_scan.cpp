// An invoice-like report whose table row repeats once per record: five field tags and two format
// functions per row, and a SUM on the scan. Reports records per second for a run into a file, and
// the growth of the peak resident set size during one run (measured in a child process after the
// dataset was built, Linux: /proc/self/clear_refs), which must not grow with the number of rows:
// the output goes to a temporary file, not to memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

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

void Render(zortf::TZoRTF& report, zortf::TMemDataSet& data) {
  data.First();
  report.Execute({&data});
}

void BM_InvoiceRows(benchmark::State& state) {
  const int64_t rows = state.range(0);
  auto data = Lines(rows);
  zortf::TZoRTF report;
  const std::string tmpl = kTemplate;
  report.SetTemplateBuffer(zortf::ByteArray(std::string_view(tmpl)), static_cast<int>(tmpl.size()));
  report.SetOutFile(zortf::Utf8ToString(OutFile()));
  report.SetLang(1033);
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

}  // namespace

BENCHMARK(BM_InvoiceRows)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
