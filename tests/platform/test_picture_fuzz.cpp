// A short fuzzing of the picture loaders and the metafile translators: valid pictures of every
// format are damaged in many ways (bytes flipped, fields set to extreme values, the data cut
// short), and each damaged one must either load, draw and convert, or be refused with
// EInvalidGraphic. Run under the sanitizers, this also checks that no read goes past the data.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "picture_samples.h"
#include "corpus_files.h"
#include "platform/metafile.h"
#include "platform/picture.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

// A Windows metafile with records of every kind the translators know.
Bytes RichWmf() {
  TWmfWriter w;
  w.Simple(META_SETMAPMODE, {8});
  w.Simple(META_SETWINDOWORG, {-10, -10});
  w.Simple(META_SETWINDOWEXT, {200, 300});
  w.Simple(META_SAVEDC, {});
  w.Simple(META_OFFSETWINDOWORG, {5, 5});
  w.Simple(META_SCALEWINDOWEXT, {1, 2, 1, 2});
  w.Simple(META_RESTOREDC, {-1});
  size_t at = w.Begin(META_CREATEPENINDIRECT);
  for (int16_t v : {0, 3, 0, 255, 0}) w.Out().I16(v);
  w.End(at);
  at = w.Begin(META_CREATEFONTINDIRECT);
  for (int16_t v : {-20, 0, 0, 0, 400}) w.Out().I16(v);
  for (int b : std::initializer_list<int>{0, 0, 0, 2, 0, 0, 0, 0, 'S', 'y', 'm', 0})
    w.Out().U8(static_cast<uint8_t>(b));
  w.End(at);
  w.Simple(META_SELECTOBJECT, {0});
  w.Simple(META_SELECTOBJECT, {1});
  w.Simple(META_RECTANGLE, {50, 50, 0, 0});
  w.Simple(META_ELLIPSE, {60, 60, 10, 10});
  w.Simple(META_ROUNDRECT, {5, 5, 60, 60, 10, 10});
  w.Simple(META_ARC, {0, 0, 10, 10, 50, 50, 0, 0});
  w.Simple(META_POLYGON, {3, 0, 0, 10, 0, 10, 10});
  w.Simple(META_POLYPOLYGON, {2, 3, 3, 0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30});
  w.Simple(META_INTERSECTCLIPRECT, {100, 100, 0, 0});
  at = w.Begin(META_EXTTEXTOUT);
  for (int16_t v : {5, 5, 3, 6, 0, 0, 40, 20}) w.Out().I16(v);
  for (int b : std::initializer_list<int>{'a', 'b', 'c', 0}) w.Out().U8(static_cast<uint8_t>(b));
  for (int16_t v : {5, 5, 5}) w.Out().I16(v);
  w.End(at);
  const Bytes bmp = Bmp24(3, 2, [](int x, int y) { return RedBlue(x, y, 3); });
  at = w.Begin(META_STRETCHDIB);
  w.Out().U32(0x00CC0020);
  for (int16_t v : {0, 2, 3, 0, 0, 20, 30, 5, 5}) w.Out().I16(v);
  w.Out().Append(std::span(bmp).subspan(14));
  w.End(at);
  at = w.Begin(META_DIBCREATEPATTERNBRUSH);
  w.Out().U16(5);
  w.Out().U16(0);
  w.Out().Append(std::span(bmp).subspan(14));
  w.End(at);
  w.Simple(META_DELETEOBJECT, {0});
  return PlaceableWmf(-10, -10, 190, 290, 1440, w);
}

// An enhanced metafile with paths, transforms, text and bitmaps.
Bytes RichEmf() {
  TEmfWriter w;
  w.Simple(EMR_SETMAPMODE, {MM_ISOTROPIC});
  w.Simple(EMR_SETWINDOWEXTEX, {100, 100});
  w.Simple(EMR_SETVIEWPORTEXTEX, {50, -50});
  size_t at = w.Begin(EMR_MODIFYWORLDTRANSFORM);
  for (float f : {0.7f, 0.7f, -0.7f, 0.7f, 3.0f, 4.0f}) w.Out().F32(f);
  w.Out().U32(2);
  w.End(at);
  w.Simple(EMR_BEGINPATH, {});
  w.Simple(EMR_MOVETOEX, {0, 0});
  at = w.Begin(EMR_POLYBEZIERTO16);
  for (int32_t v : {0, 0, 0, 0}) w.Out().I32(v);
  w.Out().U32(3);
  for (int16_t v : {10, 0, 20, 10, 30, 30}) w.Out().I16(v);
  w.End(at);
  w.Simple(EMR_CLOSEFIGURE, {});
  w.Simple(EMR_ENDPATH, {});
  w.Simple(EMR_STROKEANDFILLPATH, {0, 0, 0, 0});
  w.Simple(EMR_RECTANGLE, {0, 0, 40, 40});
  w.Simple(EMR_ELLIPSE, {0, 0, 40, 40});
  at = w.Begin(EMR_POLYPOLYLINE16);
  for (int32_t v : {0, 0, 0, 0}) w.Out().I32(v);
  w.Out().U32(2);
  w.Out().U32(4);
  w.Out().U32(2);
  w.Out().U32(2);
  for (int16_t v : {0, 0, 5, 5, 6, 6, 9, 9}) w.Out().I16(v);
  w.End(at);
  at = w.Begin(EMR_EXTTEXTOUTW);
  w.Out().Zeros(16);
  w.Out().U32(1);
  w.Out().F32(0);
  w.Out().F32(0);
  for (int32_t v : {5, 5, 2, 76, 0, 0, 0, 10, 10, 80}) w.Out().I32(v);
  w.Out().U16('O');
  w.Out().U16('K');
  w.Out().I32(4);
  w.Out().I32(4);
  w.End(at);
  w.Simple(EMR_SELECTOBJECT, {static_cast<int32_t>(kStockObject | 13)});
  TEmfHeader h;
  h.bounds[2] = h.bounds[3] = 99;
  h.frame[2] = h.frame[3] = 2645;
  h.device[0] = h.device[1] = 100;
  h.millimetres[0] = h.millimetres[1] = 26;
  return w.Finish(h);
}

std::vector<std::pair<std::string, Bytes>> Seeds() {
  auto px = [](int x, int y) { return RedBlue(x, y, 8); };
  TEnhMetafileCanvas canvas(40, 30);
  canvas.Draw(0, 0, *TMetafile::Load(RichWmf()));
  std::vector<std::pair<std::string, Bytes>> seeds{
      {"bmp", Bmp24(8, 4, px)},
      {"bmp rle", BmpFile({4, 2, 8, 1, {0, 0xFF0000, 0xFF}, {}, {3, 1, 0, 3, 2, 0, 1, 0, 0, 0, 1, 2, 0, 1}})},
      {"jpeg", EncodeJpeg(16, 8, px)},
      {"png", EncodePng(8, 4, px, [](int x, int) { return static_cast<uint8_t>(x * 30); })},
      {"gif", EncodeGif(8, 4, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, Bytes(32, 2), 1, true)},
      {"tiff", EncodeTiff(8, 4, px)},
      {"wmf", RichWmf()},
      {"emf", RichEmf()},
      {"drawn emf", canvas.Bytes()},
  };
  const std::filesystem::path shared = zortf_test::SharedPicturesDir();
  for (const char* name : {"pict001.emf", "pict019.wmf", "pict002.wmf", "pict001.jpg", "pict003.png"})
    if (std::filesystem::exists(shared / name)) seeds.push_back({name, ReadBytes(shared / name)});
  return seeds;
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng) {
  Bytes b = seed;
  if (b.empty()) return b;
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  switch (pick(4)) {
    case 0:  // a few bytes changed
      for (size_t n = 1 + pick(8); n > 0; --n) b[pick(b.size())] = static_cast<uint8_t>(rng());
      break;
    case 1: {  // a 32-bit field set to an extreme value
      static constexpr uint32_t kExtremes[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 20000, 0xFFFF, 0x8000};
      const size_t at = pick(b.size()) & ~size_t{1};
      const uint32_t v = kExtremes[pick(std::size(kExtremes))];
      for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
      break;
    }
    case 2:  // cut short
      b.resize(pick(b.size()));
      break;
    default: {  // a stretch of bytes copied elsewhere
      const size_t from = pick(b.size()), to = pick(b.size()),
                   n = std::min({pick(64) + 1, b.size() - from, b.size() - to});
      std::copy(b.begin() + static_cast<ptrdiff_t>(from), b.begin() + static_cast<ptrdiff_t>(from + n),
                b.begin() + static_cast<ptrdiff_t>(to));
    }
  }
  return b;
}

TEST(PictureFuzz, DamagedPicturesLoadOrAreRefused) {
  std::mt19937 rng(20240611);
  int loaded = 0, refused = 0;
  for (const auto& [name, seed] : Seeds()) {
    for (int i = 0; i < 300; ++i) {
      const Bytes data = Mutate(seed, rng);
      try {
        TPicture p;
        p.LoadFromBytes(data);
        ++loaded;
        if (p.Empty() || p.Width() > 4000 || p.Height() > 4000) continue;
        TEnhMetafileCanvas c(p.Width(), p.Height());
        c.StretchDraw({0, 0, p.Width(), p.Height()}, *p.Graphic());
        WindowsMetafileBits(c.Bytes());
      } catch (const EInvalidGraphic&) {
        ++refused;
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << " mutant " << i << ": unexpected " << typeid(e).name() << ": " << e.what();
      }
    }
  }
  // Both outcomes occur: the damage is neither always fatal nor always harmless.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
