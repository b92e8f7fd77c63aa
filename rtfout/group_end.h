// Where a group of RTF ends, as RTF readers see it: at the brace that balances its opening one.
// Escaped braces ("\{", "\}", and a brace after an escaped backslash "\\"), the two bytes after
// "\'" and the data of "\binN" do not count; "\bin" is only that word in lower case.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zortf {

// Follows a group fed byte by byte from its opening brace; remembers across chunk borders what
// the bytes before meant.
class GroupEndFinder {
 public:
  // True when b is the brace that closes the group.
  bool Feed(uint8_t b) {
    switch (state_) {
      case State::kSkip:
        if (--skipLeft_ == 0) state_ = State::kText;
        return false;
      case State::kEscape:
        if (IsLetter(b)) {
          word_.assign(1, static_cast<char>(b));
          state_ = State::kWord;
        } else if (b == '\'') {
          skipLeft_ = 2;
          state_ = State::kSkip;
        } else {
          state_ = State::kText;  // an escaped byte, or a control symbol
        }
        return false;
      case State::kWord:
        if (IsLetter(b)) {
          if (word_.size() < 4) word_ += static_cast<char>(b);
          return false;
        }
        if (word_ == "bin" && IsDigit(b)) {
          skipLeft_ = b - '0';
          state_ = State::kBinaryCount;
          return false;
        }
        state_ = State::kText;
        break;
      case State::kBinaryCount:
        if (IsDigit(b)) {
          skipLeft_ = std::min<int64_t>(skipLeft_ * 10 + (b - '0'), std::numeric_limits<int32_t>::max());
          return false;
        }
        state_ = State::kText;
        if (skipLeft_ == 0) break;
        if (b != ' ') --skipLeft_;  // no blank: this byte is the first of the data
        if (skipLeft_ > 0) state_ = State::kSkip;
        return false;
      case State::kText:
        break;
    }
    if (b == '\\') {
      state_ = State::kEscape;
    } else if (b == '{') {
      ++depth_;
    } else if (b == '}') {
      return --depth_ == 0;
    }
    return false;
  }

 private:
  // kSkip passes over the two bytes after "\'" or the data of "\binN".
  enum class State { kText, kEscape, kWord, kBinaryCount, kSkip };
  static bool IsLetter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
  static bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

  State state_ = State::kText;
  int depth_ = 0;
  std::string word_;
  int64_t skipLeft_ = 0;
};

// Whether `text` is one whole group: it opens with "{" and its last byte is the brace that
// closes it.
inline bool IsWholeGroup(std::string_view text) {
  GroupEndFinder finder;
  for (size_t i = 0; i < text.size(); ++i)
    if (finder.Feed(static_cast<uint8_t>(text[i]))) return i + 1 == text.size() && text.front() == '{';
  return false;
}

}  // namespace zortf
