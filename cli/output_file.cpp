/*
 * Sends a finished document either straight into a device or pipe, or into a new file that
 * replaces the output only at the end. The constructor makes that choice and turns away unusable
 * outputs; a set inPlace_ marks the first way, with target_ and new_ left empty. For a file, Write
 * or Deliver fills new_, Commit renames it to target_, and the destructor unlinks it if Commit did
 * not get that far.
 */
#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/usage_error.h"
#include "platform/new_file.h"

namespace zortf {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw EUsageError(Utf8ToString(message)); }

// The file a chain of symbolic links at `output` ends in (output itself when it is no link); the
// last link's target may not exist yet.
std::string FollowLinks(const std::string& output) {
  fs::path name(output);
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(name, ec)) return name.string();
    // Forty links are followed and one more is refused, so links that form a circle end in an
    // error instead of an endless loop.
    if (hops == 40) Refuse("cannot write " + output + ": " + std::strerror(ELOOP));
    const fs::path target = fs::read_symlink(name, ec);
    if (ec) Refuse("cannot write " + output + ": " + ec.message());
    // A relative target counts from the link's own folder: /a/l pointing to b.rtf means /a/b.rtf,
    // not b.rtf in the working folder.
    name = target.is_absolute() ? target : name.parent_path() / target;
  }
}

bool IsDeviceOrPipe(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode); }

}  // namespace

TOutputFile::TOutputFile(const std::string& output, const std::vector<TInputFile>& inputs) : output_(output) {
  // A device or pipe, also through a link (/dev/stdout), is opened as named: it cannot be
  // replaced, and opening it changes no file.
  struct stat st {};
  if (::stat(output.c_str(), &st) == 0 && IsDeviceOrPipe(st.st_mode)) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    // The name may stand for something else by the time it is opened, so the type is checked again
    // on the descriptor. Otherwise a regular file put there in between would be written in place.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !IsDeviceOrPipe(opened.st_mode)) {
      const int error = fd < 0 ? errno : EEXIST;
      if (fd >= 0) ::close(fd);
      Fail(error);
    }
    inPlace_ = std::make_unique<TFileStream>(fd, Utf8ToString(output));
    return;
  }
  target_ = FollowLinks(output);
  // A name that does not exist yet passes both type checks below and becomes a new output.
  const bool exists = ::lstat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Refuse("cannot write " + output + ": it is a folder");
  if (exists && !S_ISREG(st.st_mode))
    Refuse("cannot write " + output + ": it is neither a regular file, a character device nor a pipe");
  RefuseInputs(inputs);
  const fs::path target(target_);
  // A bare name such as "out.rtf" has an empty parent path, which means the working folder.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) Refuse("cannot write " + output + ": the folder " + folder.string() + " does not exist");
  try {
    // heldBack lives until newHeld_ knows the name, so that creating the file and registering it
    // for removal count as one step.
    TStopSignalsHeldBack heldBack;
    newStream_ = CreateFileBeside(target_);
    new_ = StringToUtf8(newStream_->FileName());
    newHeld_ = std::make_unique<TRemovedOnStop>(new_);
  } catch (const Exception& e) {
    Refuse("cannot write " + output + ": " + StringToUtf8(e.Message()));
  }
}

TOutputFile::~TOutputFile() {
  newStream_.reset();
  if (!committed_ && !new_.empty()) ::unlink(new_.c_str());
}

void TOutputFile::RefuseInputs(const std::vector<TInputFile>& inputs) const {
  if (const TInputFile* input = inPlace_ ? nullptr : FindInput(target_, inputs))
    Refuse("the output " + output_ + " is " + input->what + "; choose another output file");
}

std::string TemporaryFileText(const std::string& file) {
  const fs::path folder = fs::path(file).parent_path();
  return "a temporary file in " + (folder.empty() ? std::string(".") : folder.string());
}

std::string TOutputFile::WhatIsWritten(const std::string& file) const {
  // For a file output only the folders are compared, so any file in the folder of new_ is reported
  // under the output's name.
  if (inPlace_ ? file == StringToUtf8(inPlace_->FileName()) : fs::path(file).parent_path() == fs::path(new_).parent_path())
    return output_;
  return TemporaryFileText(file);
}

void TOutputFile::Fail(int error) const { Refuse("cannot write " + output_ + ": " + std::strerror(error)); }

void TOutputFile::Write(std::string_view bytes) {
  newStream_->WriteBytes(bytes);
  newStream_->Flush();
}

void TOutputFile::Deliver(const std::string& file) {
  // After a successful rename another file stands at new_, while newStream_ is still open on the
  // replaced one; a later Write would not reach the output. Any failed rename falls through to the
  // copy.
  if (!inPlace_ && ::rename(file.c_str(), new_.c_str()) == 0) return;
  // Another file system than the private folder's, or a device: copied. The new file is opened
  // without following a link, so nothing put at its name is written instead.
  std::unique_ptr<TFileStream> opened;
  TFileStream* out = inPlace_.get();
  if (!out) {
    const int fd = ::open(new_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail(errno);
    opened = std::make_unique<TFileStream>(fd, Utf8ToString(new_));
    out = opened.get();
  }
  try {
    TFileStream in(Utf8ToString(file), TFileMode::fmOpenRead);
    out->CopyFrom(in, in.Size());
    out->Flush();
  } catch (const EStreamError&) {
    Fail(errno ? errno : EIO);
  }
}

void TOutputFile::Commit() {
  if (!inPlace_) {
    // An existing output keeps its permissions.
    struct stat st {};
    // The mode is set before the rename, so the output does not appear under its name with other
    // permissions first. When target_ does not exist, the new file keeps the mode it has.
    if (::stat(target_.c_str(), &st) == 0) {
      const int fd = ::open(new_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        (void)::fchmod(fd, st.st_mode & 07777);
        ::close(fd);
      }
    }
    // If this fails, committed_ is still false and the destructor removes the new file, while the
    // old output stays as it was.
    if (std::rename(new_.c_str(), target_.c_str()) != 0) Fail(errno);
  }
  committed_ = true;
  newHeld_.reset();
}

}  // namespace zortf
