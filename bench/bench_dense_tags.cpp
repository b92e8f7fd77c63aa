// The memory and time of a template that is nothing but short tags (\V\ after \V\, as a program
// may write one): a run into a file and a check, each reporting its peak memory per byte of
// template, which the records, the tag places and the pooled strings of every tag make up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "peak_memory.h"
#include "report/zortf.h"

namespace {

namespace fs = std::filesystem;

// About `bytes` of template, one tag of a report variable every 6 bytes.
std::string DenseTemplate(size_t bytes) {
  std::string rtf = "{\\rtf1\\ansi ";
  while (rtf.size() < bytes) rtf += "\\\\V\\\\ ";
  return rtf + "}";
}

const std::string& Template() {
  static const std::string t = DenseTemplate(8 * 1024 * 1024);
  return t;
}

void Prepare(zortf::TZoRTF& r) {
  r.SetTemplateBuffer(zortf::ByteArray(std::string_view(Template())), static_cast<int>(Template().size()));
  r.CreateVar(u"V", zortf::String(u"1"));
}

bool Render() {
  zortf::TZoRTF r;
  Prepare(r);
  const fs::path out = fs::temp_directory_path() / "zortf_bench_dense_tags.rtf";
  r.SetOutFile(zortf::Utf8ToString(out.string()));
  r.Execute({});
  fs::remove(out);
  return true;
}

bool Check() {
  zortf::TZoRTF r;
  Prepare(r);
  return r.CheckTemplate({}).errors.empty();
}

template <bool (*Work)()>
void Register(const char* name) {
  const int64_t peak = zortf_bench::PeakGrowth(Work);
  benchmark::RegisterBenchmark(name, [peak](benchmark::State& state) {
    for (auto _ : state) Work();
    state.counters["bytes/s"] =
        benchmark::Counter(static_cast<double>(Template().size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_per_template_byte"] = static_cast<double>(peak) / static_cast<double>(Template().size());
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register<Render>("BM_DenseTags/render");
  Register<Check>("BM_DenseTags/check");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
