// Where render writes: a temporary file beside the output, renamed to the output once the run has
// succeeded and removed otherwise, so that a failed run leaves no output file behind.
#pragma once

#include <string>

namespace zortf {

class TOutputFile {
 public:
  // Raises EUsageError when the output's folder does not exist, when the output is a folder, or
  // when it is the template itself; all before anything is written.
  TOutputFile(const std::string& output, const std::string& templateFile);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // The file the run writes into.
  const std::string& TempName() const { return temp_; }
  // Moves the written file to the output's name. Raises EUsageError when that fails.
  void Commit();

 private:
  std::string output_;
  std::string temp_;
  bool committed_ = false;
};

}  // namespace zortf
