// libFuzzer target: any bytes as a whole template, checked against two small fixed datasets: every
// tag compiled, failing tags taken as text and the blocks mended after them, the fields checked,
// then every tag inspected. A check ends with its result; anything else is a finding.
#include <cstdint>
#include <string_view>

#include "commands/tag_inspection.h"
#include "fuzz_support.h"

using namespace zortf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto sets = zortf_fuzz::FixedDataSets();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TZoRTF report;
  zortf_fuzz::PrepareReport(report, bytes);
  const TZoCheckResult result = report.CheckTemplate({sets[0].get(), sets[1].get()});
  for (const TZoTemplateTag& tag : result.tags) (void)InspectTag(report, tag.text, tag.kind);
  return 0;
}
