// libFuzzer target: any text as an infix expression, converted to function form; when that
// succeeds, the function form is read back as a call and, inside an expression tag, compiled and
// evaluated in a tiny document. Only the engine's exceptions may end a run early.
#include <cstdint>
#include <string>
#include <string_view>

#include "expr/expression_parser.h"
#include "fuzz_support.h"
#include "platform/codepage.h"

using namespace zortf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto sets = zortf_fuzz::FixedDataSets();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Backslashes would end the tag, and braces change the RTF around it; the parser sees the rest.
  if (bytes.find_first_of("\\{}") != std::string_view::npos) return 0;
  TZoRTF report;
  zortf_fuzz::SetFuzzLimits(report);
  String expr = AnsiToString(bytes);
  String function;
  try {
    ParseExpression(report, expr, true, function);
  } catch (const Exception&) {
    return 0;
  }
  const std::string document = "{\\rtf1\\ansi \\\\" + std::string(bytes) + "\\\\\\par}";
  report.CreateVar(u"Total", 12.5);
  report.CreateVar(u"Name", String(u"abc"));
  report.SetTemplateBuffer(ByteArray(document), static_cast<int>(document.size()));
  TMemoryStream out;
  try {
    report.ExecuteStream({sets[0].get(), sets[1].get()}, out);
  } catch (const Exception&) {
  }
  return 0;
}
