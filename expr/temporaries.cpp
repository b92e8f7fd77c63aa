// The machine's temporaries.
#include "expr/temporaries.h"

namespace zortf {

// lent_ splits variables_: the entries below it are on loan, the rest are free. After Release the
// next call returns variables_[0] again and builds nothing; owner counts only when a variable is
// built.
TZoReportVariable* TZoTemporaries::NextVariable(TZoExpressionHost& owner) {
  if (lent_ == variables_.size()) variables_.push_back(std::make_unique<TZoReportVariable>(&owner));
  return variables_[lent_++].get();
}

TZoReportVariable* TZoTemporaries::NewLocal(TZoExpressionHost& owner) {
  TZoReportVariable* v = NextVariable(owner);
  // Leaving local mode and entering it again empties the value and forgets the type.
  v->SetLocal(false);
  v->SetLocal(true);
  // A variable from the pool may still carry the name an earlier NewHandle gave it.
  v->SetVarName(String());
  return v;
}

TZoReportVariable* TZoTemporaries::NewHandle(TZoExpressionHost& owner, const String& name) {
  TZoReportVariable* v = NextVariable(owner);
  v->SetLocal(false);
  v->SetVarName(name);
  return v;
}

TPicture* TZoTemporaries::NewPicture() {
  auto picture = std::make_unique<TPicture>();
  TPicture* raw = picture.get();
  objects_.push_back(std::move(picture));
  return raw;
}

TMemoryStream* TZoTemporaries::NewStream() {
  auto stream = std::make_unique<TMemoryStream>();
  TMemoryStream* raw = stream.get();
  objects_.push_back(std::move(stream));
  return raw;
}

// Variables stay in the pool with their old contents until they are lent again.
void TZoTemporaries::Release() {
  lent_ = 0;
  objects_.clear();
}

}  // namespace zortf
