#include "core/limits.h"

namespace zortf {

void RaiseLimit(const String& what, int64_t limit, const char16_t* setting) {
  throw ELimitExceeded(what + u": beyond the limit of " + IntToStr(limit) + u" (setting " + setting + u")");
}

}  // namespace zortf
