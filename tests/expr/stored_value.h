// What an expression leaves in a report variable: its stored text and its type, seen by assigning
// the expression to the variable R in a one-line document.
#pragma once

#include <ostream>
#include <string>

#include "render_support.h"
#include "report/zortf.h"
#include "test_support.h"

namespace zortf_test {

struct Stored {
  std::string text;
  zortf::TZoDataType type;
  bool operator==(const Stored&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Stored& s) {
  return os << '"' << s.text << "\" of type " << static_cast<int>(s.type);
}

// The document {\rtf1 <body>} rendered over data; what stands between "{\rtf1 " and the final "}".
inline std::string RenderBody(zortf::TZoRTF& report, const std::string& body, const zortf::TDataSetArray& data) {
  const std::string out = Render(report, "{\\rtf1 " + body + "}", data);
  return out.substr(7, out.size() - 8);
}

// The value of expression as R := expression stores it in report's variable R, which must exist;
// the assignment itself writes nothing.
inline Stored AssignedValue(zortf::TZoRTF& report, const std::string& expression, const zortf::TDataSetArray& data) {
  EXPECT_EQ(RenderBody(report, "\\\\R:=" + expression + "\\\\", data), "");
  return {Utf8(report.VarList().ValueFromIndex(report.GetVarNumber(u"R") - 1)), report.VarByName(u"R").DataType()};
}

}  // namespace zortf_test
