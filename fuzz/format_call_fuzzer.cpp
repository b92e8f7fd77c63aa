// libFuzzer target: any text as a tag's body, given to the format-call recognizer and then to the
// tag classifier, which strips a format call and reduces a simple tag to its token.
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"
#include "report/zortf.h"

using namespace zortf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TZoRTF report;
  const String text = AnsiToString(bytes);
  try {
    String s = text;
    TZoFieldFormat fmt;
    report.ParseFormatCall(s, fmt);
  } catch (const Exception&) {
  }
  try {
    String s = text;
    TZoFieldFormat fmt;
    report.ClassifyTag(s, fmt);
  } catch (const Exception&) {
  }
  return 0;
}
