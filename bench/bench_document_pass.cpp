// Throughput of the document pass over a large template without tags: the whole pass into memory
// and into a file, and its three phases one by one. Reports bytes per second of template.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "report/zortf.h"

namespace {

// About `bytes` of RTF as word processors write it: a header with tables, styled paragraphs,
// table rows, and a picture group of hexadecimal data every so often.
std::string RealWorldLikeTemplate(size_t bytes) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
      "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl;\\red0\\green0\\blue0;\\red31\\green73\\blue125;}\r\n"
      "{\\stylesheet{\\s0\\ql\\f0\\fs24 Normal;}{\\s1\\sb240\\f1\\fs32\\b Heading 1;}}\r\n"
      "{\\info{\\title Benchmark}{\\author zortf}}\r\n";
  std::string paragraph =
      "\\pard\\plain\\s0\\ql\\f0\\fs24 Lorem ipsum dolor sit amet, {\\b consectetur} adipiscing elit, sed "
      "do eiusmod tempor incididunt ut labore et {\\i dolore magna} aliqua. Caf\\'e9 cr\\'e8me \\u8364?\\par\r\n";
  std::string row =
      "\\trowd\\trgaph108\\trleft-108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl\\ql Item\\cell "
      "\\qr 12\\cell \\qr 1,234.50\\cell\\row\r\n";
  std::string picture = "{\\pict\\pngblip\\picw100\\pich100\\picwgoal1500\\pichgoal1500 ";
  for (int i = 0; i < 64; ++i) picture += "89504e470d0a1a0a0000000d4948445200000064000000640806000000";
  picture += "}\\par\r\n";
  for (size_t n = 0; rtf.size() < bytes; ++n) {
    rtf += paragraph;
    if (n % 4 == 0) rtf += row;
    if (n % 64 == 0) rtf += picture;
  }
  return rtf + "}";
}

const std::string& Template() {
  static const std::string t = RealWorldLikeTemplate(10 * 1024 * 1024);
  return t;
}

// Exposes the phases of the pass.
class PhaseReport : public zortf::TZoRTF {
 public:
  void Prepare(zortf::TMemoryStream& out) {
    SetTemplateBuffer(zortf::ByteArray(std::string_view(Template())), static_cast<int>(Template().size()));
    FOutStream = &out;
    FUseStream = true;
    BeginCompile();
  }
  void Compile() {
    CompileTemplate();
    EndCompile();
  }
  void Replay() {
    ReplayCommands();
  }
  void Copy() { FinalCopy(); }
  void Finish() {
    CleanUpPass();
    FUseStream = false;
  }
};

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Template().size()));
}

void BM_WholePassIntoMemory(benchmark::State& state) {
  zortf::TZoRTF r;
  r.SetTemplateBuffer(zortf::ByteArray(std::string_view(Template())), static_cast<int>(Template().size()));
  for (auto _ : state) {
    zortf::TMemoryStream out;
    r.ExecuteStream({}, out);
    benchmark::DoNotOptimize(out.Memory());
  }
  SetBytes(state);
}

void BM_WholePassIntoFile(benchmark::State& state) {
  std::string path = (std::filesystem::temp_directory_path() / "zortf-bench-out.rtf").string();
  zortf::TZoRTF r;
  r.SetTemplateBuffer(zortf::ByteArray(std::string_view(Template())), static_cast<int>(Template().size()));
  r.SetOutFile(zortf::Utf8ToString(path));
  for (auto _ : state) r.Execute({});
  std::remove(path.c_str());
  SetBytes(state);
}

// Runs one phase under the timer, the others outside it.
template <int Phase>
void BM_Phase(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    zortf::TMemoryStream out;
    PhaseReport r;
    r.Prepare(out);
    if (Phase == 0) state.ResumeTiming();
    r.Compile();
    if (Phase == 0) state.PauseTiming();
    if (Phase == 1) state.ResumeTiming();
    r.Replay();
    if (Phase == 1) state.PauseTiming();
    if (Phase == 2) state.ResumeTiming();
    r.Copy();
    if (Phase == 2) state.PauseTiming();
    r.Finish();
    state.ResumeTiming();
  }
  SetBytes(state);
}

}  // namespace

BENCHMARK(BM_WholePassIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePassIntoFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<0>)->Name("BM_Compile")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<1>)->Name("BM_Replay")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<2>)->Name("BM_FinalCopy")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
