// Where a group of RTF ends, as RTF readers see it: at the brace that balances its opening one.
// Escaped braces ("\{", "\}", and a brace after an escaped backslash "\\"), the two characters
// after "\'" and the data of "\binN" do not count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtf/reader.h"

namespace zortf::rtf {

// The offset behind the brace that closes the group whose opening brace stands before `from`,
// or npos when the text ends first.
template <class C>
size_t FindGroupEnd(std::basic_string_view<C> text, size_t from) {
  BasicReader<C> reader(text, from, 1);
  for (;;) {
    const BasicToken<C> t = reader.Next();
    if (t.kind == TokenKind::kEnd) return std::basic_string_view<C>::npos;
    if (t.kind == TokenKind::kGroupClose && t.depth == 0) return t.end;
  }
}

// Whether `text` is one whole group: it opens with "{" and its last byte is the brace that
// closes it.
inline bool IsWholeGroup(std::string_view text) {
  return !text.empty() && text.front() == '{' && FindGroupEnd(text, 1) == text.size();
}

// Follows a group fed chunk by chunk from its opening brace on, reading it with the reader; a
// token cut by a chunk's end is read again with the next chunk, and binary data is passed over
// without being kept.
class GroupEndFinder {
 public:
  // The offset in `chunk` behind the brace that closes the group, or npos when it is not in it.
  size_t Feed(std::string_view chunk) {
    size_t skipped = 0;
    if (binaryLeft_ > 0) {
      skipped = static_cast<size_t>(std::min<int64_t>(binaryLeft_, static_cast<int64_t>(chunk.size())));
      binaryLeft_ -= static_cast<int64_t>(skipped);
      if (skipped == chunk.size()) return std::string_view::npos;
    }
    // pending_ is empty whenever binary data was left to skip.
    const size_t carried = pending_.size();
    pending_.append(chunk.substr(skipped));
    const std::string text = std::move(pending_);
    pending_.clear();
    Reader reader(text, 0, depth_);
    for (;;) {
      const Token t = reader.Next();
      if (t.kind == TokenKind::kEnd) return std::string_view::npos;
      if (t.end == text.size() && MayGoOn(t, text.size())) {
        pending_ = text.substr(t.begin);
        return std::string_view::npos;
      }
      if (t.kind == TokenKind::kBinary && t.truncated) {
        binaryLeft_ = t.number - static_cast<int64_t>(t.dataEnd - t.dataBegin);
        return std::string_view::npos;
      }
      depth_ = t.depth;
      if (t.kind == TokenKind::kGroupClose && t.depth == 0) return t.end - carried + skipped;
    }
  }

 private:
  // Whether a token that reaches the end of what was fed may read differently with more: a
  // backslash or \' cut short, a control word whose letters, number or delimiter may go on,
  // \binN before its data.
  static bool MayGoOn(const Token& t, size_t size) {
    if (t.kind == TokenKind::kBinary) return t.dataBegin == size;
    return t.truncated || t.kind == TokenKind::kControlWord || t.kind == TokenKind::kUnicode;
  }

  int depth_ = 0;
  std::string pending_;
  int64_t binaryLeft_ = 0;
};

}  // namespace zortf::rtf
