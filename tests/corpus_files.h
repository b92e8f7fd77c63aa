// The real-world documents and pictures that tests may read when they are present beside the
// project (../shared); tests that need them skip, saying so, when they are not.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zortf_test {

inline std::filesystem::path SharedDir() {
  const char* src = std::getenv("ZORTF_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / ".." / "shared";
}

inline std::filesystem::path CorpusDir() { return SharedDir() / "corpus"; }
inline std::filesystem::path SharedPicturesDir() { return SharedDir() / "pictures"; }

// Every .rtf file below the corpus folder, sorted; none when the folder is absent.
inline std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(CorpusDir())) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(CorpusDir()))
    if (e.is_regular_file() && e.path().extension() == ".rtf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace zortf_test
