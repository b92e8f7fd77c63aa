// libFuzzer target: any bytes as an RTF fragment merged by FRTF into a small document, in a
// paragraph and in a table cell. The run ends, by a merged document whose groups balance or by the
// conversion error of a number that is none; anything else is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "report/zortf.h"

namespace {

using namespace zortf;

constexpr std::string_view kInParagraph =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
    "\\pard\\plain\\f0 Before: \\\\FRTF(Fragment)\\\\ :After\\par}";
constexpr std::string_view kInCell =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\trowd\\cellx5000\\pard\\intbl \\\\FRTF(Fragment)\\\\\\cell\\row}";

// The groups balance, as RTF readers count them: escaped braces, the two bytes after "\'" and the
// data of "\binN" are text, and the first group closes at the very end.
bool Balanced(std::string_view rtf) {
  int depth = 0;
  size_t i = 0;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < rtf.size()) {
    const char c = rtf[i++];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return false;
      if (depth == 0) return i == rtf.size();
    } else if (c == '\\' && i < rtf.size()) {
      if (rtf[i] == '\'') {
        i += 3;
      } else if (letter(rtf[i])) {
        size_t end = i;
        while (end < rtf.size() && letter(rtf[end])) ++end;
        const bool bin = rtf.substr(i, end - i) == "bin";
        i = end;
        int64_t count = 0;
        while (i < rtf.size() && digit(rtf[i])) count = std::min<int64_t>(count * 10 + (rtf[i++] - '0'), 1 << 30);
        if (bin && count > 0) {
          if (i < rtf.size() && rtf[i] == ' ') ++i;
          i += static_cast<size_t>(count);
        }
      } else {
        ++i;
      }
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view fragment(reinterpret_cast<const char*>(data), size);
  for (std::string_view document : {kInParagraph, kInCell}) {
    TZoRTF report;
    report.CreateVar(u"Fragment", AnsiToString(fragment));
    report.SetTemplateBuffer(ByteArray(document), static_cast<int>(document.size()));
    TMemoryStream out;
    try {
      report.ExecuteStream({}, out);
    } catch (const EConvertError&) {
      continue;
    }
    if (!Balanced(out.View())) std::abort();
  }
  return 0;
}
