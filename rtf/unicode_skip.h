// The \uc state of RTF: how many fallback characters follow each \uN, scoped by groups. A group
// keeps the count in force when it opens and restores it when it closes.
#pragma once

#include <cstdint>
#include <vector>

namespace zortf::rtf {

class UnicodeSkip {
 public:
  int32_t Count() const { return count_; }
  void SetCount(int32_t n) { count_ = n; }
  void OpenGroup() { stack_.push_back(count_); }
  // A close without an open group leaves a count of 0, as a reader that lost track would.
  void CloseGroup() {
    if (stack_.empty()) {
      count_ = 0;
      return;
    }
    count_ = stack_.back();
    stack_.pop_back();
  }
  // The state at the start of a document: one fallback character, no group open.
  void Reset() {
    count_ = 1;
    stack_.clear();
  }

 private:
  int32_t count_ = 1;
  std::vector<int32_t> stack_;
};

}  // namespace zortf::rtf
