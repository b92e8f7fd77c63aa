// The folders of the project form layers: a folder includes only itself and the folders below it.
// The order is the table of docs/architecture.md, read from there so that the map and the rule
// cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() {
  const char* root = std::getenv("ZORTF_SOURCE_DIR");
  return fs::path(root ? root : ".");
}

// Folder name → layer number, from the rows "| N | `folder/` | ... |" of the layer table.
std::map<std::string, int> LayersOf(const fs::path& page) {
  std::ifstream in(page);
  std::map<std::string, int> layers;
  const std::regex row(R"(^\|\s*(\d+)\s*\|\s*`([a-z_]+)/`)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, row)) layers[m[2]] = std::stoi(m[1]);
  return layers;
}

// The folder of every quoted include ("folder/file.h") in a source file.
std::vector<std::pair<int, std::string>> IncludedFolders(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::pair<int, std::string>> found;
  const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
  std::string line;
  std::smatch m;
  for (int n = 1; std::getline(in, line); ++n)
    if (std::regex_search(line, m, include)) found.emplace_back(n, m[1]);
  return found;
}

TEST(Layers, TableNamesEveryFolderOfTheEngineAndTheTools) {
  const auto layers = LayersOf(SourceRoot() / "docs" / "architecture.md");
  for (const char* folder : {"platform", "core", "rtf", "program", "expr", "rtfout", "template", "commands", "report",
                             "data", "cli", "app"})
    EXPECT_TRUE(layers.count(folder)) << folder << "/ is not in the layer table of docs/architecture.md";
  for (const auto& [folder, layer] : layers)
    EXPECT_TRUE(fs::is_directory(SourceRoot() / folder)) << "the layer table names " << folder << "/, which does not exist";
}

// Every include that breaks the rule, as "file folder/" lines in file order.
std::set<std::string> UpwardIncludes(const std::map<std::string, int>& layers) {
  std::set<std::string> wrong;
  for (const auto& [folder, layer] : layers) {
    const fs::path dir = SourceRoot() / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      for (const auto& [line, target] : IncludedFolders(entry.path())) {
        if (target == folder) continue;
        const auto it = layers.find(target);
        if (it == layers.end() || it->second >= layer)
          wrong.insert(fs::relative(entry.path(), SourceRoot()).generic_string() + " " + target + "/");
      }
    }
  }
  return wrong;
}

TEST(Layers, NoFolderIncludesOneAboveItOrBesideIt) {
  const auto layers = LayersOf(SourceRoot() / "docs" / "architecture.md");
  ASSERT_FALSE(layers.empty()) << "no layer table in docs/architecture.md";
  std::ostringstream wrong;
  for (const auto& include : UpwardIncludes(layers)) wrong << include << "\n";
  EXPECT_EQ(wrong.str(), "") << "these files include a folder of the same or a higher layer";
}

}  // namespace
