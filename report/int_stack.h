// A stack of 32-bit integers (the saved \uc values of the open RTF groups).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"

namespace zortf {

class TZoIntStack : public TObject {
 public:
  void Push(int32_t i) {
    ++FCount;
    if (static_cast<int32_t>(FArray.size()) < FCount) FArray.resize(static_cast<size_t>(FCount));
    FArray[static_cast<size_t>(FCount - 1)] = i;
  }
  // The top element, removed; 0 and no change when the stack is empty.
  int32_t Pop() {
    if (FCount < 1) return 0;
    return FArray[static_cast<size_t>(--FCount)];
  }
  void Clear() { FCount = 0; }
  int32_t Count() const { return FCount; }

 private:
  std::vector<int32_t> FArray;
  int32_t FCount = 0;
};

}  // namespace zortf
