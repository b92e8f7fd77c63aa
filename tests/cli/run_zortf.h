// Runs the real zortf program in a folder and collects its exit status and output, for the command
// tests and the golden cases.
#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_support.h"

namespace zortf_test {

struct ZortfResult {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The folder of the repository's sources.
inline std::filesystem::path SourceRoot() { return ZORTF_SOURCE_ROOT; }

// Runs argv[0] (a path) with its arguments in the folder `cwd`; standard input is empty. `setEnv`
// holds NAME=VALUE entries that replace or add to the environment. With `mergeError`, standard
// error goes into `out` with standard output, in the order written.
inline ZortfResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                              const std::vector<std::string>& setEnv = {}, bool mergeError = false) {
  TempDir io;
  std::string outFile = io / "stdout", errFile = io / "stderr";
  std::vector<std::string> environment = setEnv;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const bool replaced = std::any_of(setEnv.begin(), setEnv.end(), [&](const std::string& s) {
      return entry.substr(0, entry.find('=') + 1) == std::string_view(s).substr(0, s.find('=') + 1);
    });
    if (!replaced) environment.emplace_back(entry);
  }
  std::vector<char*> envp, args;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = mergeError ? out : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  ZortfResult r;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = ReadFile(outFile);
  if (!mergeError) r.err = ReadFile(errFile);
  return r;
}

#ifdef ZORTF_EXE
// Runs zortf with `args` in the folder `cwd`; standard input is empty.
inline ZortfResult RunZortf(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  std::vector<std::string> argv{ZORTF_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, cwd);
}
#endif

// Creates the SQLite database `file` from the SQL script `script`; returns SQLite's error, or "".
inline std::string BuildDatabase(const std::filesystem::path& file, const std::string& script) {
  sqlite3* db = nullptr;
  std::string error;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
  } else {
    char* message = nullptr;
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) error = message;
    sqlite3_free(message);
  }
  sqlite3_close(db);
  return error;
}

// The names of the files in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zortf_test
