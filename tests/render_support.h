// Rendering a template held in memory into a string, for tests that check whole documents.
#pragma once

#include <string>
#include <string_view>

#include "report/zortf.h"

namespace zortf_test {

inline std::string Render(zortf::TZoRTF& report, std::string_view rtf, const zortf::TDataSetArray& data = {}) {
  report.SetTemplateBuffer(zortf::ByteArray(rtf), static_cast<int>(rtf.size()));
  zortf::TMemoryStream out;
  report.ExecuteStream(data, out);
  return std::string(out.View());
}

inline std::string Render(std::string_view rtf, const zortf::TDataSetArray& data = {}) {
  zortf::TZoRTF report;
  return Render(report, rtf, data);
}

}  // namespace zortf_test
