/*
 * Turns an RTF file into a PDF by running soffice as a child process inside a private temporary
 * folder. FindSoffice gives the program's path, the constructor makes the folder, the caller
 * writes its document to rtf_, and Convert runs the program and returns the PDF's path. One
 * converter can serve several documents in turn, since each Convert removes the previous PDF and
 * uses up the RTF. The destructor deletes the folder, so a returned PDF has to be moved or copied
 * out before that.
 */
#include "cli/pdf_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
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

[[noreturn]] void Fail(const std::string& message) { throw EPdfError(Utf8ToString(message)); }

bool Executable(const std::string& file) {
  struct stat st {};
  // The regular file test matters because a folder with search permission passes X_OK as well.
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// A folder as a file URL, for LibreOffice's -env:UserInstallation.
std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Works byte by byte, and the unsigned type keeps c >> 4 between 0 and 15. A space (0x20)
  // becomes %20, and a UTF-8 letter of two bytes becomes two such groups.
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
  // A log that cannot be opened yields no lines and so "", which Convert takes as no reason given.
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
  // Truncated at each start, so the log holds the messages of this run and not those of an earlier
  // conversion.
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must stay unchanged until posix_spawn has
  // returned.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must already be a path, as FindSoffice returns
  // it. It hands back the error number itself, which is why rc and not errno is reported.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) Fail("cannot start LibreOffice (" + args[0] + "): " + std::strerror(rc));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail(std::string("cannot wait for LibreOffice: ") + std::strerror(errno));
  return status;
}

}  // namespace

bool IsPdfName(const std::string& output) {
  // Without this check size() - 4 would wrap round for a shorter name and substr would throw.
  if (output.size() < 4) return false;
  std::string ext = output.substr(output.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

std::string FindSoffice() {
  const char* named = std::getenv("ZORTF_SOFFICE");
  // An empty ZORTF_SOFFICE counts as unset. A value with a slash is used as it stands, one without
  // is looked up on PATH.
  const std::string program = named && *named ? named : "soffice";
  if (program.find('/') != std::string::npos) {
    if (Executable(program)) return program;
  } else if (const char* path = std::getenv("PATH")) {
    std::string dirs = path;
    size_t start = 0;
    // The <= lets a last empty entry count: "/bin:" gives "/bin" and then, with start at 5, an
    // empty entry that stands for the working folder.
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string dir = end > start ? dirs.substr(start, end - start) : ".";
      std::string candidate = dir + "/" + program;
      if (Executable(candidate)) return candidate;
      start = end + 1;
    }
  }
  throw EUsageError(u"writing PDF needs LibreOffice (soffice), which is not installed");
}

TPdfConverter::TPdfConverter(std::string soffice) : soffice_(std::move(soffice)) {
  std::string pattern = (fs::temp_directory_path() / "zortf-pdf-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) Fail("cannot create a folder for the PDF conversion: " + std::string(std::strerror(errno)));
  folder_ = pattern;
  rtf_ = folder_ + "/document.rtf";
  if (::mkdir((folder_ + "/pdf").c_str(), 0700) != 0) {
    // The destructor does not run when the constructor throws, so the folder is removed here, and
    // errno is saved before rmdir can change it.
    const int error = errno;
    ::rmdir(folder_.c_str());
    Fail("cannot create a folder for the PDF conversion: " + std::string(std::strerror(error)));
  }
}

TPdfConverter::~TPdfConverter() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string TPdfConverter::Convert() {
  const std::string outDir = folder_ + "/pdf";
  const std::string pdf = outDir + "/document.pdf";
  const std::string log = folder_ + "/soffice.log";
  std::error_code ec;
  // A PDF left from the previous document would otherwise pass for the result of a failed run.
  fs::remove(pdf, ec);
  const int status = Spawn({soffice_, "-env:UserInstallation=" + FileUrl(folder_ + "/profile"), "--headless",
                            "--norestore", "--convert-to", "pdf", "--outdir", outDir, rtf_},
                           log);
  fs::remove(rtf_, ec);
  // Success is judged by a PDF that is there and not empty; the exit status only helps to word the
  // failure when the log has no line to quote.
  if (!fs::exists(pdf, ec) || fs::file_size(pdf, ec) == 0) {
    std::string why = LastLine(log);
    if (why.empty())
      why = WIFEXITED(status) ? "it exited with status " + std::to_string(WEXITSTATUS(status)) + " and wrote no PDF"
                              : "it was ended by signal " + std::to_string(WTERMSIG(status));
    Fail("LibreOffice (soffice) did not convert the document to PDF: " + why);
  }
  return pdf;
}

}  // namespace zortf
