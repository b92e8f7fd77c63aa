#include "cli/name_pattern.h"

#include "cli/usage_error.h"

namespace zortf {

TNamePattern::TNamePattern(std::string pattern) : pattern_(std::move(pattern)) {
  auto fail = [this](const std::string& what) -> void {
    throw EUsageError(Utf8ToString("-o " + pattern_ + ": " + what));
  };
  std::string literal;
  for (size_t i = 0; i < pattern_.size(); ++i) {
    if (pattern_[i] == '}') fail("a '}' without its '{'");
    if (pattern_[i] != '{') {
      literal += pattern_[i];
      continue;
    }
    size_t close = pattern_.find_first_of("{}", i + 1);
    if (close == std::string::npos || pattern_[close] != '}') fail("a '{' without its '}'");
    std::string column = pattern_.substr(i + 1, close - i - 1);
    if (column.empty()) fail("'{}' names no column");
    literals_.push_back(std::move(literal));
    literal.clear();
    columns_.push_back(std::move(column));
    i = close;
  }
  literals_.push_back(std::move(literal));
  if (columns_.empty())
    fail("every document would have this name; name columns of --each in it, such as {OrderID}");
}

std::string TNamePattern::FileName(const std::vector<std::string>& values) const {
  std::string name = literals_[0];
  for (size_t i = 0; i < columns_.size(); ++i) name += SafeNamePart(values.at(i)) + literals_[i + 1];
  return name;
}

std::string SafeNamePart(std::string_view value) {
  if (value.empty()) return "_";
  std::string part(value);
  for (char& c : part)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  if (part[0] == '.') part[0] = '_';
  return part;
}

}  // namespace zortf
