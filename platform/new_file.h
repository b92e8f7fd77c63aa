// Files made without following anything planted by another process: a new file is created
// exclusively under a fresh unique name, and a file is replaced by renaming a complete new file
// over it. Character devices and pipes, which cannot be replaced, are written in place.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/stop_cleanup.h"
#include "platform/stream.h"

namespace zortf {

// Creates a new, empty file named prefix + six random characters + suffix (never an existing
// name, never through a symbolic link) with the permissions mode less the process's umask, and
// returns it open for reading and writing. The caller owns the stream. Raises EFCreateError
// "Cannot create file "<name>". <reason>".
std::unique_ptr<TFileStream> CreateNewFile(const std::string& prefix, const std::string& suffix, mode_t mode);

// Creates a new file as above in the folder of `name`, hidden and named after it, to be renamed
// to `name` once written; with the permissions 0666 less the umask.
std::unique_ptr<TFileStream> CreateFileBeside(const std::string& name);

// The file a run writes its result into. A regular file, or a name that does not exist yet, is
// written under a new name in the same folder and takes the name only when Commit is called:
// until then the name is untouched, and a symbolic link found at the name is replaced, never
// followed. A character device or a pipe (/dev/null, a FIFO) is opened and written in place.
// Anything else (a folder, a socket, a block device) raises EFCreateError.
class TReplacementFile {
 public:
  explicit TReplacementFile(const String& fileName);
  // Removes the new file unless it was committed.
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  // Where to write; owned by this object.
  TFileStream& Stream() { return *stream_; }
  // Writes what the stream still holds and gives the file its name. Raises EWriteError when the
  // bytes cannot be written and EFCreateError when the rename fails.
  void Commit();

 private:
  String fileName_;
  std::string newName_;  // empty when the file is written in place
  std::unique_ptr<TRemovedOnStop> held_;  // the new file until it has its name
  std::unique_ptr<TFileStream> stream_;
  bool committed_ = false;
};

}  // namespace zortf
