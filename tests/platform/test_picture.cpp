// The picture object: loading a file by its extension, a blob by its first bytes, and what it
// tells of the graphic it holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "picture_samples.h"
#include "platform/metafile.h"
#include "platform/picture.h"
#include "platform/stream.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

// Feeds one small picture of each supported format to TPicture and checks what it reports.
// Samples() builds the pictures in memory together with the kind and size expected of them. One
// test writes them to disk and loads them by name, where the extension picks the decoder; another
// passes the bare bytes, where the content does. The remaining tests cover refusals and the empty
// state.
enum class Kind { kBitmap, kWindowsMetafile, kEnhancedMetafile };

// The picture must already hold a graphic: whatever is not a bitmap, a null pointer included, is
// taken for a metafile and dereferenced.
Kind KindOf(const TPicture& p) {
  if (dynamic_cast<const TBitmap*>(p.Graphic())) return Kind::kBitmap;
  return static_cast<const TMetafile*>(p.Graphic())->Enhanced() ? Kind::kEnhancedMetafile : Kind::kWindowsMetafile;
}

// One 2 x 2 image of 8 bits. Its data starts at 22, after the 6-byte header and one 16-byte entry,
// and takes 40 bytes of header, 4 of colour table, 8 of pixels and 8 of mask. The header gives the
// height as 4 because it counts the mask rows too.
Bytes Icon() {
  TByteWriter w;
  for (uint16_t v : {0, 1, 1}) w.U16(v);
  w.U8(2);
  w.U8(2);
  w.U16(0);
  w.U16(1);
  w.U16(8);
  w.U32(40 + 4 + 8 + 8);
  w.U32(22);
  w.U32(40);
  w.I32(2);
  w.I32(4);
  w.U16(1);
  w.U16(8);
  w.Zeros(16);
  w.U32(1);
  w.U32(0);
  w.U32(0xFF0000);
  w.Zeros(16);
  return w.Bytes();
}

// The bounds are 1440 x 720 at 1440 units an inch, so 1 by 0.5 inch, which is 96 x 48 pixels at 96
// to the inch.
Bytes Wmf() {
  TWmfWriter w;
  w.Simple(META_RECTANGLE, {10, 10, 0, 0});
  return PlaceableWmf(0, 0, 1440, 720, 1440, w);
}

// The field what is both the trace label and the key by which the extension test finds its sample.
struct Sample {
  const char* what;
  Bytes data;
  Kind kind;
  int width, height;
};

std::vector<Sample> Samples() {
  auto px = [](int x, int y) { return RedBlue(x, y, 4); };
  return {
      {"bmp", Bmp24(4, 2, px), Kind::kBitmap, 4, 2},
      {"ico", Icon(), Kind::kBitmap, 2, 2},
      {"jpg", EncodeJpeg(4, 2, px), Kind::kBitmap, 4, 2},
      {"png", EncodePng(4, 2, px, [](int, int) { return uint8_t{255}; }), Kind::kBitmap, 4, 2},
      {"gif", EncodeGif(4, 2, {{0, 0, 0}, {255, 255, 255}}, Bytes(8, 1)), Kind::kBitmap, 4, 2},
      {"tif", EncodeTiff(4, 2, px), Kind::kBitmap, 4, 2},
      {"wmf", Wmf(), Kind::kWindowsMetafile, 96, 48},
      {"emf", TEnhMetafileCanvas(100, 50).Bytes(), Kind::kEnhancedMetafile, 100, 50},
  };
}

TEST(Picture, LoadsAFileByItsExtension) {
  TempDir dir;
  // Several spellings share a sample, in either letter case. The last name has a dot in its folder
  // too, so an extension taken from the first dot would be wrong.
  const std::pair<const char*, const char*> names[] = {
      {"bmp", "logo.bmp"}, {"bmp", "LOGO.BMP"}, {"ico", "a.ico"}, {"ico", "a.cur"},       {"jpg", "a.jpg"},
      {"jpg", "a.jpeg"},   {"jpg", "a.JPE"},    {"png", "a.png"}, {"gif", "a.gif"},       {"tif", "a.tif"},
      {"tif", "a.tiff"},   {"wmf", "a.wmf"},    {"emf", "a.emf"}, {"bmp", "dir.x/b.bmp"},
  };
  std::filesystem::create_directory(dir.path() / "dir.x");
  const std::vector<Sample> samples = Samples();
  for (const auto& [kind, name] : names) {
    SCOPED_TRACE(name);
    // The search result is dereferenced unchecked, so each key in names must occur in Samples().
    const Sample& s =
        *std::find_if(samples.begin(), samples.end(), [&, k = kind](const Sample& x) { return std::string(x.what) == k; });
    WriteBytes(dir / name, s.data);
    TPicture p;
    p.LoadFromFile(Utf8ToString(dir / name));
    EXPECT_EQ(KindOf(p), s.kind);
    EXPECT_EQ(p.Width(), s.width);
    EXPECT_EQ(p.Height(), s.height);
    EXPECT_EQ(p.IsWindowsMetafile(), s.kind == Kind::kWindowsMetafile);
  }
}

TEST(Picture, RefusesFilesItCannotLoad) {
  TempDir dir;
  WriteBytes(dir / "a.txt", Bytes{'h', 'i'});
  // The content is a valid bitmap, so only the missing extension can cause the refusal. The next
  // file is the reverse, a good PNG under a bitmap's name, which must not be rescued by its
  // signature.
  WriteBytes(dir / "noext", Bmp24(1, 1, [](int, int) { return TRgb{}; }));
  WriteBytes(dir / "png.bmp", EncodePng(
                                  1, 1, [](int, int) { return TRgb{}; }, [](int, int) { return uint8_t{255}; }));
  std::filesystem::create_directory(dir.path() / "folder.bmp");
  ::mkfifo((dir / "pipe.bmp").c_str(), 0600);
  const String d = Utf8ToString(dir.path().string());
  // One object goes through all the failures, so the last check shows that none of them left a
  // graphic behind.
  TPicture p;
  EXPECT_THROW_MSG(p.LoadFromFile(d + u"/a.txt"), EInvalidGraphic, u"Unknown picture file extension (.txt)");
  EXPECT_THROW_MSG(p.LoadFromFile(d + u"/noext"), EInvalidGraphic, u"Unknown picture file extension ()");
  EXPECT_THROW_MSG(p.LoadFromFile(d + u"/png.bmp"), EInvalidGraphic, u"Invalid bitmap");
  EXPECT_THROW_MSG(p.LoadFromFile(d + u"/missing.png"), EFOpenError,
                   u"Cannot open file \"" + d + u"/missing.png\". No such file or directory");
  EXPECT_THROW_MSG(p.LoadFromFile(d + u"/folder.bmp"), EFOpenError,
                   u"Cannot open file \"" + d + u"/folder.bmp\". Not a regular file");
  // Nothing ever writes to this pipe, so a plain blocking open would hang the test instead of
  // failing.
  EXPECT_THROW_MSG(p.LoadFromFile(d + u"/pipe.bmp"), EFOpenError,
                   u"Cannot open file \"" + d + u"/pipe.bmp\". Not a regular file");
  EXPECT_TRUE(p.Empty());
}

TEST(Picture, LoadsBytesByTheirSignature) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.what);
    TPicture p;
    p.LoadFromBytes(s.data);
    EXPECT_EQ(KindOf(p), s.kind);
    EXPECT_EQ(p.Width(), s.width);
  }
  // This metafile lacks the placeable wrapping that Wmf() adds, so it has to be recognised without
  // it.
  TWmfWriter bare;
  bare.Simple(META_SETWINDOWEXT, {720, 1440});
  TPicture p;
  p.LoadFromBytes(bare.Finish());
  EXPECT_TRUE(p.IsWindowsMetafile());
  EXPECT_THROW_MSG(p.LoadFromBytes(Bytes(30, 'x')), EInvalidGraphic, u"Unknown picture format");
  EXPECT_THROW_MSG(p.LoadFromBytes(Bytes{}), EInvalidGraphic, u"Unknown picture format");
}

TEST(Picture, IsEmptyUntilItHoldsAGraphicWithArea) {
  TPicture p;
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(p.Width(), 0);
  // A default bitmap is a graphic without area, so Empty() has to look at the size and not just at
  // whether a graphic is set.
  p.SetGraphic(std::make_unique<TBitmap>());
  EXPECT_TRUE(p.Empty());
  p.SetGraphic(std::make_unique<TBitmap>(3, 2));
  EXPECT_FALSE(p.Empty());
  EXPECT_FALSE(p.IsWindowsMetafile());
}

}  // namespace
