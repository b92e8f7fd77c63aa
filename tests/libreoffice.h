// LibreOffice as a reader of our output: converts documents to plain text in one headless run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zortf_test {

inline bool LibreOfficeInstalled() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Converts every file to <outDir>/<stem>.txt (UTF-8, as LibreOffice's text export writes it) with a
// private profile, so that parallel test runs do not share one. Returns false when the run failed.
inline bool ConvertToText(const std::vector<std::filesystem::path>& files, const std::filesystem::path& outDir,
                          const std::filesystem::path& profileDir) {
  std::string cmd = "soffice -env:UserInstallation=file://" + profileDir.string() +
                    " --headless --convert-to txt:Text --outdir '" + outDir.string() + "'";
  for (const auto& f : files) cmd += " '" + f.string() + "'";
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// As ConvertToText, to <outDir>/<stem>.pdf.
inline bool ConvertToPdf(const std::vector<std::filesystem::path>& files, const std::filesystem::path& outDir,
                         const std::filesystem::path& profileDir) {
  std::string cmd = "soffice -env:UserInstallation=file://" + profileDir.string() +
                    " --headless --convert-to pdf --outdir '" + outDir.string() + "'";
  for (const auto& f : files) cmd += " '" + f.string() + "'";
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace zortf_test
