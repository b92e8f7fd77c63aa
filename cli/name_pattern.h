// The -o pattern of batch: file names written with {Column} parts that the columns of each
// document's row fill in, made safe so that no value can lead the file out of its folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zortf {

class TNamePattern {
 public:
  // Splits the pattern into literal text and {Column} parts. Raises EUsageError when a '{' is
  // not closed, a part names no column, or the pattern has no part at all (every document would
  // get the same name).
  explicit TNamePattern(std::string pattern);

  // The columns the parts name, in the order written (a column named twice comes twice).
  const std::vector<std::string>& Columns() const { return columns_; }
  // The file name with the i-th part replaced by SafeNamePart(values[i]).
  std::string FileName(const std::vector<std::string>& values) const;

 private:
  std::string pattern_;
  std::vector<std::string> literals_;  // one more than columns_: the text around the parts
  std::vector<std::string> columns_;
};

// A value (UTF-8) as part of a file name: '/', '\' and control characters become '_', and so does
// a leading '.', so that the value can be neither a folder step ("..", "a/b") nor a hidden file;
// the empty value becomes "_".
std::string SafeNamePart(std::string_view value);

}  // namespace zortf
