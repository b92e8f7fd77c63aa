// Another process racing a run in the output folder and the temporary folder: links planted at
// the output's name and swapped in for the files the run has just created never make the run
// write into the file they point to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

// Points `name` at `victim` in one step, whatever is there now.
void SwapInLink(const fs::path& name, const fs::path& victim) {
  const fs::path link = name.parent_path() / ("link-" + std::to_string(::gettid()));
  std::error_code ec;
  fs::remove(link, ec);
  fs::create_symlink(victim, link, ec);
  if (!ec) fs::rename(link, name, ec);
}

TEST(OutputRace, PlantedLinksNeverLeadTheRunToAnotherFile) {
  zortf_test::TempDir victimDir, outDir;
  zortf_test::TempDirAsTmp tmp;
  const fs::path victim = victimDir.path() / "victim";
  const std::string precious = "precious contents";
  std::ofstream(victim) << precious;
  const fs::path out = outDir.path() / "out.rtf";
  const std::string rtf = "{\\rtf1\\ansi " + std::string(64 * 1024, 'x') + "\\par}";

  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  std::thread attacker([&] {
    while (!stop.load()) {
      std::error_code ec;
      fs::create_symlink(victim, out, ec);
      for (const fs::path& dir : {outDir.path(), tmp.path()})
        for (const auto& e : fs::directory_iterator(dir, ec))
          if (e.is_regular_file(ec) && !e.is_symlink(ec) && e.path().filename().string().rfind("link-", 0) != 0) {
            SwapInLink(e.path(), victim);
            ++swaps;
          }
    }
  });
  int finished = 0;
  for (int run = 0; run < 300; ++run) {
    TZoRTF r;
    r.SetTemplateBuffer(ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
    r.SetOutFile(Utf8ToString(out.string()));
    try {
      r.Execute({});
      ++finished;
    } catch (const Exception&) {
      // The run may lose its own files to the attacker; it must not write anyone else's.
    }
  }
  stop = true;
  attacker.join();
  EXPECT_EQ(zortf_test::FileBytes(victim), precious) << swaps.load() << " swaps, " << finished << " runs finished";
  EXPECT_GT(swaps.load(), 0);
}

}  // namespace
