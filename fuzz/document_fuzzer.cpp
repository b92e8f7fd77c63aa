// libFuzzer target: any bytes as a whole template, compiled and replayed against two small fixed
// datasets and a few report variables, into a memory stream. A run ends with a document or with one
// of the engine's exceptions; anything else is a finding.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"

using namespace zortf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto sets = zortf_fuzz::FixedDataSets();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TZoRTF report;
  zortf_fuzz::PrepareReport(report, bytes);
  TMemoryStream out;
  try {
    report.ExecuteStream({sets[0].get(), sets[1].get()}, out);
  } catch (const Exception&) {
  }
  return 0;
}
