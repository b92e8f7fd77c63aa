// The overflow errors of expressions.
#include "expr/checked_arithmetic.h"

#include "platform/exception.h"

namespace zortf {

void RaiseOverflow(TZoOverflow kind, StringView where, const String& expr) {
  const char16_t* what = kind == TZoOverflow::Integer ? u"Integer overflow. " : u"Floating point overflow. ";
  throw Exception(what + String(where) + u", expression " + expr);
}

}  // namespace zortf
