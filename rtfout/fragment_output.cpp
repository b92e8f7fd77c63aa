// RTF fragments merged into the document. Their merging is not part of this build yet: a template
// that asks for one fails with a message that says so, instead of corrupting the document.
#include "report/zortf.h"

namespace zortf {

void TZoRTF::WriteRtfFragment(const TZoPassContext&, const std::string&, const String&) {
  throw EIllegalFunctionUse(u"Format function FRTF is not available in this version");
}

}  // namespace zortf
