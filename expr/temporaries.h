// The objects the expression machine lends to the functions of one tag: literal values, handles on
// named variables, results, the local copies the built-ins work on, and the pictures and memory
// streams that user functions fill.
//
// Report variables are kept after a tag and lent again, emptied, by later tags of the same pass:
// building one reads the thread locale's settings, which costs far more than the value itself.
// Pictures and memory streams are destroyed when the tag ends. Nothing lent may be used after
// Release: a function keeps no reference to its arguments or its result.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "expr/report_variables.h"
#include "platform/object.h"
#include "platform/picture.h"
#include "platform/stream.h"

namespace zortf {

class TZoTemporaries {
 public:
  // An empty local variable: no name, the empty text, type zodtUnknown. The variables of one pool
  // all belong to the owner given when the pool made them: one pool serves one component.
  TZoReportVariable* NewLocal(TZoExpressionHost& owner);
  // A handle on owner's variable named name; the variable need not exist.
  TZoReportVariable* NewHandle(TZoExpressionHost& owner, const String& name);
  TPicture* NewPicture();
  TMemoryStream* NewStream();
  // Ends the loan of everything handed out since the last call.
  void Release();
  // How many objects are lent now.
  size_t LentCount() const { return lent_ + objects_.size(); }

 private:
  TZoReportVariable* NextVariable(TZoExpressionHost& owner);

  std::vector<std::unique_ptr<TZoReportVariable>> variables_;
  size_t lent_ = 0;
  std::vector<std::unique_ptr<TObject>> objects_;
};

}  // namespace zortf
