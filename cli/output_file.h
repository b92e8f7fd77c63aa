// Where render writes. A regular file (or a new name) is written under a new name beside it,
// which takes the output's name once the run has succeeded and is removed otherwise, so that a
// failed run leaves the output as it was. A symbolic link is followed to the file it names, and
// the link stays. A character device or a pipe (/dev/null, /dev/stdout, a FIFO) is written in
// place.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input_files.h"
#include "platform/stop_cleanup.h"
#include "platform/stream.h"

namespace zortf {

// "a temporary file in <its folder>", for a message about the temporary file `file`.
std::string TemporaryFileText(const std::string& file);

class TOutputFile {
 public:
  // Raises EUsageError when the output's folder does not exist, when the output is a folder or
  // anything else that is neither a regular file, a character device nor a pipe, or when it is
  // one of `inputs`; all before anything is written. Opens a device or pipe at once.
  TOutputFile(const std::string& output, const std::vector<TInputFile>& inputs);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // The open device or pipe that is written in place, owned by this object; nullptr when the
  // output is a file.
  TFileStream* InPlace() const { return inPlace_.get(); }
  // The new file that a run writes a file output into (empty for an output written in place).
  const std::string& NewFile() const { return new_; }
  // Writes `bytes`, the whole document, into the new file through the descriptor that created it
  // (for a file output, not one written in place). Raises EWriteError when the file refuses them.
  void Write(std::string_view bytes);
  // Moves `file`, a finished document in a private folder, into the output: renamed over the new
  // file, or copied into it or the device. Raises EUsageError when that fails.
  void Deliver(const std::string& file);
  // Raises EUsageError when the output is one of `inputs` (checked again before the commit for the
  // files a run turned out to read).
  void RefuseInputs(const std::vector<TInputFile>& inputs) const;
  // What a failed write to `file` was writing, for a message: the output as the user named it when
  // the file is the output written in place or a new file beside it, else a temporary file in
  // the file's folder.
  std::string WhatIsWritten(const std::string& file) const;
  // Moves the new file to the output's name (nothing for a device). Raises EUsageError when that
  // fails.
  void Commit();

 private:
  [[noreturn]] void Fail(int error) const;

  std::string output_;  // as the user named it, for messages
  std::string target_;  // the file that takes the result: the output with its links followed
  std::string new_;
  std::unique_ptr<TFileStream> newStream_;  // open on the new file since it was created
  std::unique_ptr<TRemovedOnStop> newHeld_;  // the new file until it has the output's name
  std::unique_ptr<TFileStream> inPlace_;
  bool committed_ = false;
};

}  // namespace zortf
