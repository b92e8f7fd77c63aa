#include "cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/usage_error.h"

namespace zortf {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw EUsageError(Utf8ToString(message)); }

// The permissions a new file gets under the process's umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TOutputFile::TOutputFile(const std::string& output, const std::string& templateFile) : output_(output) {
  std::error_code ec;
  fs::path out(output);
  if (fs::is_directory(out, ec)) Refuse("cannot write " + output + ": it is a folder");
  if (fs::exists(out, ec) && fs::equivalent(out, fs::path(templateFile), ec))
    Refuse("the output " + output + " is the template itself; choose another output file");
  fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
  if (!fs::is_directory(folder, ec)) Refuse("cannot write " + output + ": the folder " + folder.string() + " does not exist");

  std::string pattern = (folder / ("." + out.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) Refuse("cannot write " + output + ": " + std::strerror(errno));
  ::close(fd);
  temp_ = pattern;
}

TOutputFile::~TOutputFile() {
  if (!committed_) std::remove(temp_.c_str());
}

void TOutputFile::Commit() {
  struct stat st {};
  mode_t mode = ::stat(output_.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
  ::chmod(temp_.c_str(), mode);
  if (std::rename(temp_.c_str(), output_.c_str()) != 0)
    Refuse("cannot write " + output_ + ": " + std::strerror(errno));
  committed_ = true;
}

}  // namespace zortf
