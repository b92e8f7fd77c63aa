// The list of functions an application adds to the template language.
#pragma once

#include "platform/object.h"

namespace zortf {

class TZoUDFList : public TComponent {
 public:
  // The version of the function list; a report accepts only a list of its own version.
  virtual int Version() const { return 310; }
};

}  // namespace zortf
