// The same inputs give the same bytes: a template rendered twice by one component, and once more by
// a fresh one, comes out identical, whether the run succeeds or fails. State left from one run
// (variables, aggregates, table lists, the IIF numbering) must not leak into the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/mem_dataset.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

// The document, or the failure's message.
std::string Outcome(TZoRTF& r, const std::string& rtf, const TDataSetArray& data) {
  r.SetTemplateBuffer(ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
  TMemoryStream out;
  try {
    r.ExecuteStream(data, out);
  } catch (const Exception& e) {
    return std::string("error: ") + e.what();
  }
  return std::string(out.View());
}

std::vector<std::pair<std::string, std::string>> Templates() {
  std::vector<std::pair<std::string, std::string>> all;
  all.emplace_back("scans, conditions, aggregates, fragments",
                   "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red9\\green8\\blue7;}"
                   "\\pard \\\\SCAN(Qr)\\\\\\\\Qr:Name\\\\ \\\\FFIX(Qr:Price*Qr:Qty,2)\\\\ \\\\SUM(Qr:Qty,Total)\\\\"
                   "\\\\IF(Qr:Qty>2)\\\\ many\\\\ELSE\\\\ few\\\\ENDIF\\\\ \\\\IIF(Qr:Qty>1,'a','b')\\\\"
                   "\\\\FRTF('{\\\\fonttbl{\\\\f0 Courier;}}{\\\\colortbl;\\\\red1\\\\green2\\\\blue3;}\\\\cf1 x')\\\\"
                   "\\par\\\\ENDSCAN\\\\ \\\\Total\\\\ \\\\Qr:Name\\\\\\par}");
  const char* root = std::getenv("ZORTF_SOURCE_DIR");
  const fs::path golden = fs::path(root ? root : ".") / "tests" / "golden";
  if (fs::exists(golden))
    for (const auto& e : fs::directory_iterator(golden))
      if (fs::exists(e.path() / "template.rtf")) {
        std::ifstream f(e.path() / "template.rtf", std::ios::binary);
        all.emplace_back(e.path().filename().string(), std::string(std::istreambuf_iterator<char>(f), {}));
      }
  return all;
}

TEST(Determinism, RunsOfTheSameInputsGiveTheSameBytes) {
  TMemDataSet qr(u"Qr", {{u"Name", TFieldType::ftString}, {u"Price", TFieldType::ftFloat}, {u"Qty", TFieldType::ftInteger}});
  qr.AppendRecord({String(u"Chai \u00E9"), 18.0, int64_t{3}});
  qr.AppendRecord({String(u"Tofu {x}"), 23.25, int64_t{1}});
  const auto templates = Templates();
  ASSERT_GT(templates.size(), 1u) << "the golden cases are found";
  for (const auto& [name, rtf] : templates) {
    SCOPED_TRACE(name);
    TZoRTF one;
    const std::string first = Outcome(one, rtf, {&qr});
    EXPECT_EQ(Outcome(one, rtf, {&qr}), first);
    TZoRTF fresh;
    EXPECT_EQ(Outcome(fresh, rtf, {&qr}), first);
  }
}

}  // namespace
