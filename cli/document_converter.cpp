#include "cli/document_converter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cli/usage_error.h"

extern char** environ;

namespace zortf {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& message) { throw EDocumentConversionError(Utf8ToString(message)); }

bool Executable(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// A folder as a file URL, for LibreOffice's -env:UserInstallation.
std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 std::strchr("/-._~", c) != nullptr;
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// The last line of a file that is not blank, or "".
std::string LastLine(const std::string& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last;
}

// Runs argv[0] with standard input empty, standard output dropped and standard error into `log`;
// returns how it ended as waitpid reports it.
int Spawn(const std::vector<std::string>& args, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) Fail("cannot start LibreOffice (" + args[0] + "): " + std::strerror(rc));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail(std::string("cannot wait for LibreOffice: ") + std::strerror(errno));
  return status;
}

}  // namespace

std::string FindSoffice(const TOutputFormat& format) {
  const char* named = std::getenv("ZORTF_SOFFICE");
  const std::string program = named && *named ? named : "soffice";
  if (program.find('/') != std::string::npos) {
    if (Executable(program)) return program;
  } else if (const char* path = std::getenv("PATH")) {
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string dir = end > start ? dirs.substr(start, end - start) : ".";
      std::string candidate = dir + "/" + program;
      if (Executable(candidate)) return candidate;
      start = end + 1;
    }
  }
  throw EUsageError(Utf8ToString("writing " + std::string(format.name) + " needs LibreOffice (soffice), which is not installed"));
}

TDocumentConverter::TDocumentConverter(std::string soffice, const TOutputFormat& format)
    : soffice_(std::move(soffice)), format_(format) {
  std::string pattern = (fs::temp_directory_path() / "zortf-convert-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    Fail("cannot create a folder for the conversion: " + std::string(std::strerror(errno)));
  folder_ = pattern;
  for (const char* sub : {"/rtf", "/out"}) {
    if (::mkdir((folder_ + sub).c_str(), 0700) != 0) {
      const int error = errno;
      std::error_code ec;
      fs::remove_all(folder_, ec);
      Fail("cannot create a folder for the conversion: " + std::string(std::strerror(error)));
    }
  }
}

TDocumentConverter::~TDocumentConverter() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string TDocumentConverter::NewRtfFile() { return folder_ + "/rtf/" + std::to_string(++named_) + ".rtf"; }

std::string TDocumentConverter::ConvertedFile(const std::string& rtfFile) const {
  return folder_ + "/out/" + fs::path(rtfFile).stem().string() + "." + std::string(format_.extension);
}

int TDocumentConverter::RunSoffice(const std::vector<std::string>& rtfFiles, const std::string& log) const {
  std::vector<std::string> args{soffice_, "-env:UserInstallation=" + FileUrl(folder_ + "/profile"), "--headless",
                                "--norestore", "--convert-to", std::string(format_.convertTo), "--outdir",
                                folder_ + "/out"};
  args.insert(args.end(), rtfFiles.begin(), rtfFiles.end());
  return Spawn(args, log);
}

std::string TDocumentConverter::Failure(const std::string& log, int status) const {
  std::string why = LastLine(log);
  if (why.empty())
    why = WIFEXITED(status) ? "it exited with status " + std::to_string(WEXITSTATUS(status)) + " and wrote no " +
                                  std::string(format_.name)
                            : "it was ended by signal " + std::to_string(WTERMSIG(status));
  return "LibreOffice (soffice) did not convert the document to " + std::string(format_.name) + ": " + why;
}

std::vector<TConverted> TDocumentConverter::Convert(const std::vector<std::string>& rtfFiles) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_ + "/out", ec)) fs::remove_all(entry.path(), ec);
  const std::string log = folder_ + "/soffice.log";
  std::vector<TConverted> outcomes(rtfFiles.size());
  // Runs LibreOffice over the documents `batch` (indexes into rtfFiles), notes each one's outcome
  // and returns the ones it did not convert.
  auto run = [&](const std::vector<size_t>& batch) {
    std::vector<std::string> files;
    for (size_t i : batch) files.push_back(rtfFiles[i]);
    const int status = RunSoffice(files, log);
    std::vector<size_t> left;
    for (size_t i : batch) {
      const std::string file = ConvertedFile(rtfFiles[i]);
      std::error_code error;
      if (fs::is_regular_file(file, error) && fs::file_size(file, error) > 0) {
        outcomes[i] = {file, {}};
      } else {
        outcomes[i] = {{}, Failure(log, status)};
        left.push_back(i);
      }
    }
    return left;
  };
  std::vector<size_t> documents(rtfFiles.size());
  for (size_t i = 0; i < documents.size(); ++i) documents[i] = i;
  // LibreOffice converts the documents in their order. One that it cannot read, or that ends it,
  // is the first of those it leaves: that one is tried alone, where its error is its own, and the
  // ones after it together again.
  for (;;) {
    const std::vector<size_t> left = run(documents);
    if (left.empty() || documents.size() == 1) break;
    run({left.front()});
    documents.assign(left.begin() + 1, left.end());
    if (documents.empty()) break;
  }
  for (const std::string& rtfFile : rtfFiles) fs::remove(rtfFile, ec);
  return outcomes;
}

std::string TDocumentConverter::ConvertOne(const std::string& rtfFile) {
  TConverted outcome = Convert({rtfFile}).front();
  if (!outcome.error.empty()) Fail(outcome.error);
  return outcome.file;
}

}  // namespace zortf
