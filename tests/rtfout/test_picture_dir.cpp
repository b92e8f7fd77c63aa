// The picture folder: with PictureDir set, a picture file named in a template is loaded only when
// it lies inside that folder once "..", "." and symbolic links are resolved; any other is written
// as a picture file that cannot be loaded. Without the setting every file is read as before.
#include <gtest/gtest.h>

#include <filesystem>

#include "picture_samples.h"
#include "platform/files.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

class PictureDir : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root.path() / "pics" / "sub");
    fs::create_directories(root.path() / "pics-old");
    const Bytes bmp = Bmp24(4, 3, [](int x, int y) { return RedBlue(x, y, 4); });
    WriteBytes(root.path() / "pics" / "logo.bmp", bmp);
    WriteBytes(root.path() / "pics-old" / "logo.bmp", bmp);
    WriteBytes(root.path() / "secret.bmp", bmp);
    fs::create_symlink(root.path() / "secret.bmp", root.path() / "pics" / "link.bmp");
    fs::create_directory_symlink(root.path(), root.path() / "pics" / "up");
  }
  // The document part written for the picture file `name`.
  std::string Picture(TZoRTF& report, const std::string& name) {
    const std::string doc = Render(report, "{\\rtf1\\ansi [\\\\FIMG('" + name + "')\\\\]}");
    return doc.substr(doc.find('[') + 1, doc.rfind(']') - doc.find('[') - 1);
  }
  TempDir root;
};

TEST_F(PictureDir, OnlyFilesInsideTheFolderAreLoaded) {
  TZoRTF report;
  report.SetPictureDir(Utf8ToString((root.path() / "pics").string()));
  const std::string r = root.path().string();
  struct Case {
    std::string name;
    bool loaded;
  };
  const Case cases[] = {
      {r + "/pics/logo.bmp", true},
      {r + "/pics/sub/../logo.bmp", true},
      {r + "/pics/./sub/../../pics/logo.bmp", true},
      {r + "/pics/../secret.bmp", false},
      {r + "/pics/sub/../../secret.bmp", false},
      {r + "/secret.bmp", false},
      {r + "/pics-old/logo.bmp", false},
      {r + "/pics/link.bmp", false},
      {r + "/pics/up/secret.bmp", false},
      {r + "/pics/up/pics/logo.bmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string written = Picture(report, c.name);
    if (c.loaded)
      EXPECT_EQ(written.rfind("{\\pict", 0), 0u) << written;
    else
      EXPECT_EQ(written, "#Can't load file " + c.name);
  }
}

TEST_F(PictureDir, RelativeNamesAndFolderAreTakenFromTheCurrentDirectory) {
  const fs::path cwd = fs::current_path();
  fs::current_path(root.path() / "pics");
  TZoRTF report;
  report.SetPictureDir(u"./");
  const std::string inside = Picture(report, "sub/../logo.bmp");
  const std::string outside = Picture(report, "../secret.bmp");
  fs::current_path(cwd);
  EXPECT_EQ(inside.rfind("{\\pict", 0), 0u) << inside;
  EXPECT_EQ(outside, "#Can't load file ../secret.bmp");
}

TEST_F(PictureDir, WithoutTheSettingAnyFileIsRead) {
  TZoRTF report;
  EXPECT_EQ(Picture(report, (root.path() / "pics" / "link.bmp").string()).rfind("{\\pict", 0), 0u);
  EXPECT_EQ(Picture(report, (root.path() / "pics" / ".." / "secret.bmp").string()).rfind("{\\pict", 0), 0u);
}

}  // namespace
