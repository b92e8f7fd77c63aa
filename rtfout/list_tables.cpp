// Numbering the lists of fragments beside the document's own.
#include "rtfout/list_tables.h"

#include <charconv>
#include <limits>

#include "rtf/chars.h"

namespace zortf {

namespace {

// The table group with `entries` before its closing brace; a table of `word` holding only them
// when the document has none.
std::string Merged(const std::string& document, const std::string& entries, std::string_view word) {
  if (document.empty()) return entries.empty() ? std::string() : "{\\*" + std::string(word) + entries + "}";
  if (entries.empty()) return document;
  const size_t close = document.rfind('}');
  // A table the template left open (it ran to the end) takes the entries at its end.
  if (close == std::string::npos || close + 1 != document.size()) return document + entries;
  return document.substr(0, close) + entries + "}";
}

// Every number after `word` in `text`.
template <class F>
void ForEachNumber(std::string_view text, std::string_view word, bool signed_, F f) {
  size_t from = 0;
  for (;;) {
    int32_t n = 0;
    size_t at = 0, end = 0;
    if (!NumberAfterWord(text.substr(from), word, signed_, n, &at, &end)) return;
    f(n);
    from += end;
  }
}

}  // namespace

bool NumberAfterWord(std::string_view text, std::string_view word, bool signed_, int32_t& number, size_t* at,
                     size_t* end) {
  for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, p + 1)) {
    size_t d = p + word.size();
    if (signed_ && d < text.size() && text[d] == '-') ++d;
    if (d >= text.size() || !rtf::IsAsciiDigit(text[d])) continue;
    size_t e = d;
    while (e < text.size() && rtf::IsAsciiDigit(text[e])) ++e;
    const size_t begin = p + word.size();
    int64_t value = 0;
    const auto r = std::from_chars(text.data() + begin, text.data() + e, value);
    if (r.ec != std::errc() || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      continue;
    number = static_cast<int32_t>(value);
    if (at) *at = p;
    if (end) *end = e;
    return true;
  }
  return false;
}

void TZoListTables::SetDocumentLists(std::string group) {
  docLists_ = std::move(group);
  ForEachNumber(docLists_, "\\listid", true, [this](int32_t id) { listIds_.insert(id); });
}

void TZoListTables::SetDocumentOverrides(std::string group) {
  docOverrides_ = std::move(group);
  ForEachNumber(docOverrides_, "\\listid", true, [this](int32_t id) { listIds_.insert(id); });
  ForEachNumber(docOverrides_, "\\ls", false, [this](int32_t n) { highOverride_ = std::max(highOverride_, n); });
}

int32_t TZoListTables::TakeListId(int32_t wanted) {
  if (listIds_.count(wanted) != 0) {
    const int32_t high = *listIds_.rbegin();
    wanted = high < std::numeric_limits<int32_t>::max() ? high + 1 : 1;
    while (listIds_.count(wanted) != 0) ++wanted;
  }
  listIds_.insert(wanted);
  return wanted;
}

int32_t TZoListTables::TakeOverrideNumber() { return ++highOverride_; }

std::string TZoListTables::ListTableText() const { return Merged(docLists_, addedLists_, "\\listtable"); }

std::string TZoListTables::OverrideTableText() const {
  return Merged(docOverrides_, addedOverrides_, "\\listoverridetable");
}

}  // namespace zortf
