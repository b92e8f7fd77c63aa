// The raster decoders: bitmaps and icons read by hand, JPEG, PNG, GIF and TIFF through their
// libraries; what they make of each kind of file, their refusals and their messages.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "picture_samples.h"
#include "corpus_files.h"
#include "platform/picture_codecs.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

// Runs each raster decoder on small files built in memory and compares the resulting bitmap with
// known pixels, or the exception with its exact message. Good files come from the sample encoders
// or from the icon builders below; bad ones are mostly good files with a few bytes patched or cut
// off, so that a single fault decides the outcome. The same limits on size are tested for several
// formats and for TBitmap itself. The last test decodes picture files from a shared folder when
// there is one.
constexpr TRgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Pixel(0, 0) is the top left, so the list runs from the top row down even though the bitmap
// stores its bottom row first.
std::vector<TRgb> AllPixels(const TBitmap& b) {
  std::vector<TRgb> v;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y));
  return v;
}

// The layouts are written in the order width, height, bits a pixel, compression, colour table,
// field masks, bits. A negative height means the top row comes first.
struct BmpCase {
  const char* what;
  BmpLayout layout;
  std::vector<TRgb> pixels;  // row by row from the top
};

TEST(BitmapCodec, ReadsEachDepthAndLayout) {
  // Colours are stored blue, green, red, and rows are padded to 4 bytes, so two 24-bit pixels take
  // 8. Packed pixels start at the high bits: 0x12 gives indices 1 and 2, and 0xA5 is 10100101. In
  // the 8-bit run lengths, the bottom row gets 3 + 3 pixels for a width of 4, so the last two of
  // the absolute run fall past the edge and are dropped. The 4-bit run 4, 0x12 alternates 1, 2, 1,
  // 2.
  const BmpCase cases[] = {
      // 2 x 2 pixels: top row red, green; bottom row blue, white.
      {"24 bits, bottom row first",
       {2, 2, 24, 0, {}, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}},
       {kRed, kGreen, kBlue, kWhite}},
      {"24 bits, top row first",
       {2, -2, 24, 0, {}, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
       {kRed, kGreen, kBlue, kWhite}},
      {"8 bits with a table",
       {2, 2, 8, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, {2, 3, 0, 0, 0, 1, 0, 0}},
       {kRed, kGreen, kBlue, kWhite}},
      {"4 bits", {3, 1, 4, 0, {0x000000, 0xFF0000, 0x00FF00}, {}, {0x12, 0x00, 0, 0}}, {kRed, kGreen, kBlack}},
      {"1 bit",
       {9, 1, 1, 0, {0x000000, 0xFFFFFF}, {}, {0xA5, 0x80, 0, 0}},
       {kWhite, kBlack, kWhite, kBlack, kBlack, kWhite, kBlack, kWhite, kWhite}},
      {"16 bits, 5-5-5", {2, 1, 16, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}}, {kRed, kBlue}},
      {"16 bits, 5-6-5 fields",
       {2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0xFF, 0xFF}},
       {kGreen, kWhite}},
      {"32 bits, the fourth byte unused", {1, 1, 32, 0, {}, {}, {0, 0, 255, 0}}, {kRed}},
      {"32 bits, fields with half alpha",
       {1, 1, 32, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF}, {0, 0, 0, 0}},
       {kBlack}},
      // Run lengths: 3 of index 1, then an absolute run 2 0 1 (padded), end of line; the second
      // line stops early and keeps index 0.
      {"8-bit run lengths",
       {4, 2, 8, 1, {0x000000, 0xFF0000, 0x0000FF}, {}, {3, 1, 0, 3, 2, 0, 1, 0, 0, 0, 1, 2, 0, 1}},
       {kBlue, kBlack, kBlack, kBlack, kRed, kRed, kRed, kBlue}},
      {"4-bit run lengths",
       {4, 1, 4, 2, {0x000000, 0xFF0000, 0x0000FF}, {}, {4, 0x12, 0, 1}},
       {kRed, kBlue, kRed, kBlue}},
  };
  for (const BmpCase& c : cases) {
    std::unique_ptr<TBitmap> b = DecodeBmp(BmpFile(c.layout));
    ASSERT_EQ(b->Width(), c.layout.width) << c.what;
    // The layout's height may be negative to mark the row order, while the bitmap's is a plain
    // count.
    ASSERT_EQ(b->Height(), std::abs(c.layout.height)) << c.what;
    EXPECT_EQ(AllPixels(*b), c.pixels) << c.what;
  }
}

TEST(BitmapCodec, AlphaFieldsLayTheColourOnWhite) {
  // The fourth mask selects the alpha byte. Red with alpha 128 keeps 255 in red, and white adds
  // 255 - 128 = 127 to green and blue; alpha 255 leaves the second pixel pure red.
  BmpLayout s{2, 1, 32, 6, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0, 0, 255, 128, 0, 0, 255, 255}};
  std::unique_ptr<TBitmap> b = DecodeBmp(BmpFile(s));
  EXPECT_EQ(b->Pixel(0, 0), (TRgb{255, 127, 127}));
  EXPECT_EQ(b->Pixel(1, 0), kRed);
}

// Shared by the refusal tests of several codecs. The message is only a view, so it must refer to
// text that outlives the case, as string literals do.
struct Refusal {
  const char* what;
  Bytes data;
  std::u16string_view message;
};

TEST(BitmapCodec, RefusesWhatIsNoBitmap) {
  // Four rows of 12 bytes would need 48, and only 10 are given.
  Bytes shortBits = BmpFile({4, 4, 24, 0, {}, {}, Bytes(10, 0)});
  Bytes badDepth = BmpFile({1, 1, 7, 0, {}, {}, Bytes(4, 0)});
  // The bits are a valid end-of-bitmap code, which leaves the negative height as the fault.
  Bytes rleTopDown = BmpFile({1, -1, 8, 1, {0}, {}, {0, 1}});
  // Each side is below 32767, but 400 million pixels exceed the total allowed. The bits are
  // missing as well, so the size has to be judged first for its message to appear.
  Bytes huge = BmpFile({20000, 20000, 24, 0, {}, {}, Bytes(16, 0)});
  Bytes flat = BmpFile({0, 5, 24, 0, {}, {}, {}});
  const Refusal cases[] = {
      {"empty", {}, u"Invalid bitmap"},
      {"not BM", {'X', 'M', 0, 0}, u"Invalid bitmap"},
      {"header cut short", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0}, u"Invalid bitmap"},
      {"bits missing", shortBits, u"Invalid bitmap"},
      {"7 bits a pixel", badDepth, u"Invalid bitmap"},
      {"run lengths top row first", rleTopDown, u"Invalid bitmap"},
      {"20000 x 20000", huge,
       u"Picture of 20000 x 20000 pixels is too large (at most 67108864 pixels and 32767 on a side)"},
      {"no width", flat, u"Picture of 0 x 5 pixels has no area"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW_MSG(DecodeBmp(c.data), EInvalidGraphic, String(c.message));
  }
}

// An icon file of the given images (each a bitmap without its file header, or a PNG).
Bytes IconFile(const std::vector<std::pair<int, Bytes>>& images) {
  TByteWriter w;
  w.U16(0);
  w.U16(1);
  w.U16(static_cast<uint16_t>(images.size()));
  // Picture data begins after the 6-byte header and all the 16-byte entries: with two images, the
  // first lies at 6 + 32 = 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const auto& [size, data] : images) {
    // Width and height have one byte each, in which 0 stands for 256.
    w.U8(static_cast<uint8_t>(size));
    w.U8(static_cast<uint8_t>(size));
    w.U16(0);
    w.U16(1);
    w.U16(32);
    w.U32(static_cast<uint32_t>(data.size()));
    w.U32(offset);
    offset += static_cast<uint32_t>(data.size());
  }
  // The data must follow in the same order as the entries, since the offsets were added up that
  // way.
  for (const auto& image : images) w.Append(image.second);
  return w.Bytes();
}

// A 2 x 2 icon bitmap: 40-byte header (height doubled), the bits, then the mask.
Bytes IconDib(uint16_t bpp, const std::vector<uint32_t>& palette, const Bytes& bits, const Bytes& mask) {
  TByteWriter w;
  w.U32(40);
  w.I32(2);
  // Twice the real height of 2, because an icon's header counts the rows of the mask as well.
  w.I32(4);
  w.U16(1);
  w.U16(bpp);
  w.Zeros(16);
  w.U32(static_cast<uint32_t>(palette.size()));
  w.U32(0);
  for (uint32_t c : palette) w.U32(c);
  w.Append(bits);
  w.Append(mask);
  return w.Bytes();
}

TEST(IconCodec, TakesTheLargestPictureAndItsTransparency) {
  // 32 bits with alpha: bottom row transparent, opaque; top row half, opaque. The mask is ignored.
  const Bytes alpha = IconDib(32, {}, {0, 0, 255, 0, 0, 255, 0, 255, 255, 0, 0, 128, 0, 0, 255, 255}, Bytes(8, 0));
  // 8 bits: every pixel red, the mask hides the top left one.
  const Bytes masked = IconDib(8, {0xFF0000}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0x80, 0, 0, 0});
  const Bytes small = IconDib(8, {0x0000FF}, Bytes(8, 0), Bytes(8, 0));

  // Rows are stored bottom first. Transparent red becomes white, and blue with alpha 128 becomes
  // 127, 127, 255 in the top left corner.
  std::unique_ptr<TBitmap> a = DecodeIco(IconFile({{2, alpha}}));
  EXPECT_EQ(AllPixels(*a), (std::vector<TRgb>{{127, 127, 255}, kRed, kWhite, kGreen}));
  // Both images are really 2 x 2, so the choice rests on the sizes in the entries. The mask's
  // second row is the top one, and the high bit of 0x80 is its leftmost pixel, which turns white.
  std::unique_ptr<TBitmap> m = DecodeIco(IconFile({{1, small}, {2, masked}}));
  EXPECT_EQ(AllPixels(*m), (std::vector<TRgb>{kWhite, kRed, kRed, kRed}));
  const Bytes png = EncodePng(
      3, 1, [](int, int) { return kBlue; }, [](int, int) { return uint8_t{255}; });
  // The PNG wins with a size byte of 0, read as 256, though it is only 3 x 1; the bitmap then
  // takes its real size from the PNG.
  std::unique_ptr<TBitmap> p = DecodeIco(IconFile({{2, masked}, {0, png}}));
  EXPECT_EQ(AllPixels(*p), (std::vector<TRgb>{kBlue, kBlue, kBlue}));
}

TEST(IconCodec, RefusesWhatIsNoIcon) {
  // The three 16-bit fields are a zero, the type and the number of images. This header is a proper
  // icon's with no images; the next has type 3 where an icon has 1.
  EXPECT_THROW_MSG(DecodeIco(Bytes{0, 0, 1, 0, 0, 0}), EInvalidGraphic, u"Invalid icon");
  EXPECT_THROW_MSG(DecodeIco(Bytes{0, 0, 3, 0, 1, 0}), EInvalidGraphic, u"Invalid icon");
  Bytes pastEnd = IconFile({{2, IconDib(8, {0}, Bytes(8, 0), Bytes(8, 0))}});
  // The entry still states the full length, which now runs 3 bytes past the end of the file.
  pastEnd.resize(pastEnd.size() - 3);
  EXPECT_THROW_MSG(DecodeIco(pastEnd), EInvalidGraphic, u"Invalid icon");
}

// JPEG is lossy, so colours are compared with a tolerance for each channel by itself.
bool Near(TRgb a, TRgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(JpegCodec, DecodesColourAndGrey) {
  const Bytes colour = EncodeJpeg(32, 16, [](int x, int y) { return RedBlue(x, y, 32); });
  std::unique_ptr<TBitmap> b = DecodeJpeg(colour);
  ASSERT_EQ(b->Width(), 32);
  ASSERT_EQ(b->Height(), 16);
  // The samples lie well away from the change of colour in the middle, at x = 16, where
  // compression blurs the edge.
  EXPECT_TRUE(Near(b->Pixel(4, 8), kRed, 12));
  EXPECT_TRUE(Near(b->Pixel(28, 8), kBlue, 12));
  const Bytes grey = EncodeJpeg(
      8, 8,
      [](int, int) {
        // The result near 128 shows that the grey encoder takes the green channel as its level; a
        // weighted brightness of this colour would be about 75.
        return TRgb{0, 128, 0};
      },
      true);
  EXPECT_TRUE(Near(DecodeJpeg(grey)->Pixel(3, 3), (TRgb{128, 128, 128}), 3));
}

TEST(JpegCodec, ReportsLibjpegsReasonInsteadOfEndingTheProcess) {
  const Bytes good = EncodeJpeg(16, 16, [](int, int) { return kGreen; });
  Bytes noImage(good.begin(), good.begin() + 20);  // headers only, no frame
  // The message quotes the first two bytes of the data: 0x47 and 0x49 are the letters G and I.
  const Refusal cases[] = {
      {"empty", {}, u"Invalid JPEG picture: Empty input file"},
      {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a'}, u"Invalid JPEG picture: Not a JPEG file: starts with 0x47 0x49"},
      {"cut after its first markers", noImage, u"Invalid JPEG picture: JPEG datastream contains no image"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW_MSG(DecodeJpeg(c.data), EInvalidGraphic, String(c.message));
  }
}

// The offset of a JPEG's frame header (SOF0) and of its height.
size_t FrameHeight(const Bytes& jpeg) {
  // The height follows the 2-byte marker, a 2-byte length and 1 byte of precision, hence the 5;
  // the width comes 2 bytes later. Writing the bound as i + 1 keeps empty input from wrapping
  // around. Zero means not found, as a real result is at least 5.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i + 5;
  return 0;
}

TEST(JpegCodec, RefusesAHugePictureBeforeDecodingIt) {
  Bytes jpeg = EncodeJpeg(16, 16, [](int, int) { return kGreen; });
  const size_t at = FrameHeight(jpeg);
  ASSERT_GT(at, 0u);
  for (size_t i : {at, at + 2}) {  // height, width: 20000 each
    // JPEG stores the high byte first: 20000 is 0x4E20, so 0x4E and then 0x20.
    jpeg[i] = 20000 >> 8;
    jpeg[i + 1] = 20000 & 0xFF;
  }
  EXPECT_THROW_MSG(DecodeJpeg(jpeg), EInvalidGraphic,
                   u"Picture of 20000 x 20000 pixels is too large (at most 67108864 pixels and 32767 on a side)");
}

TEST(PngCodec, LaysTransparencyOnWhite) {
  const Bytes png = EncodePng(
      2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; },
      [](int x, int) { return static_cast<uint8_t>(x == 0 ? 255 : 0); });
  std::unique_ptr<TBitmap> b = DecodePng(png);
  // The second pixel is stored as blue, but with alpha 0 only the white beneath it shows.
  EXPECT_EQ(AllPixels(*b), (std::vector<TRgb>{kRed, kWhite}));
}

// A PNG's width and height are the first fields of its IHDR chunk, whose CRC follows them.
void SetPngSize(Bytes& png, uint32_t width, uint32_t height) {
  // The width starts at 16, after the 8-byte signature and the chunk's length and type of 4 bytes
  // each, and the height at 20. Both have the high byte first, so the first step shifts by 24.
  for (int i = 0; i < 4; ++i) {
    png[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, and is
  // stored right behind them at 29. Without a new one, the file would be refused as damaged before
  // its size mattered.
  const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST(PngCodec, RefusesDamageAndHugePictures) {
  const Bytes png = EncodePng(
      4, 4, [](int, int) { return kRed; }, [](int, int) { return uint8_t{255}; });
  Bytes huge = png;
  SetPngSize(huge, 20000, 20000);
  Bytes crc = png;
  // Offset 30 lies inside the stored checksum, so the header fields stay intact and only the
  // comparison fails.
  crc[30] ^= 0xFF;
  // The first chunk ends at 33, so 40 bytes leave a valid header and break off within the 8 bytes
  // that open the next chunk.
  Bytes cut(png.begin(), png.begin() + 40);
  const Refusal cases[] = {
      {"huge", huge, u"Picture of 20000 x 20000 pixels is too large (at most 67108864 pixels and 32767 on a side)"},
      {"damaged header", crc, u"Invalid PNG picture: IHDR: CRC error"},
      {"cut short", cut, u"Invalid PNG picture: the data ends too early"},
      {"not a PNG", {0x89, 'P', 'N', 'X', 0, 0, 0, 0, 0, 0}, u"Invalid PNG picture: Not a PNG file"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW_MSG(DecodePng(c.data), EInvalidGraphic, String(c.message));
  }
}

TEST(GifCodec, ReadsPlainAndInterlacedPicturesWithTransparency) {
  const std::vector<TRgb> colours{kRed, kGreen, kBlue, kBlack};
  Bytes indices;
  // Nine rows give each of the four interlace passes at least one row: 0 and 8, then 4, then 2 and
  // 6, then the odd ones. Neighbouring rows differ, so a row put in the wrong place is likely to
  // show.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 3; ++x) indices.push_back(static_cast<uint8_t>((x + y) % 4));
  for (bool interlace : {false, true}) {
    SCOPED_TRACE(interlace ? "interlaced" : "plain");
    // The argument 3 names the transparent index. Its table colour is black, so the white expected
    // below can only come from transparency.
    std::unique_ptr<TBitmap> b = DecodeGif(EncodeGif(3, 9, colours, indices, 3, interlace));
    ASSERT_EQ(b->Width(), 3);
    ASSERT_EQ(b->Height(), 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 3; ++x) {
        const int i = (x + y) % 4;
        EXPECT_EQ(b->Pixel(x, y), i == 3 ? kWhite : colours[static_cast<size_t>(i)]) << x << "," << y;
      }
  }
}

TEST(GifCodec, RefusesDamageAndHugePictures) {
  Bytes gif = EncodeGif(2, 2, {kRed, kBlue}, {0, 1, 1, 0});
  Bytes huge = gif;
  // The two fields follow the 6-byte signature, low byte first, unlike in JPEG and PNG. The image
  // inside stays 2 x 2, so the logical screen alone must be enough for a refusal.
  for (size_t at : {6u, 8u}) {  // the logical screen's width and height
    huge[at] = 20000 & 0xFF;
    huge[at + 1] = 20000 >> 8;
  }
  // Six bytes are more than the one-byte trailer, so the cut reaches into what comes before it.
  Bytes cut(gif.begin(), gif.begin() + static_cast<ptrdiff_t>(gif.size() - 6));
  const Refusal cases[] = {
      {"huge", huge, u"Picture of 20000 x 20000 pixels is too large (at most 67108864 pixels and 32767 on a side)"},
      {"not a GIF",
       {'J', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0},
       u"Invalid GIF picture: Data is not in GIF format"},
      {"cut short", cut, u"Invalid GIF picture: Failed to read from given file"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW_MSG(DecodeGif(c.data), EInvalidGraphic, String(c.message));
  }
}

TEST(TiffCodec, ReadsTheFirstPage) {
  std::unique_ptr<TBitmap> b = DecodeTiff(EncodeTiff(4, 2, [](int x, int y) { return RedBlue(x, y, 4); }));
  EXPECT_EQ(AllPixels(*b), (std::vector<TRgb>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));
}

TEST(TiffCodec, RefusesDamageAndHugePictures) {
  const Bytes tiff = EncodeTiff(2, 2, [](int, int) { return kGreen; });
  // The byte order and the number 42 are right, but a TIFF header has 8 bytes, and the offset of
  // the first directory is missing.
  EXPECT_THROW_MSG(DecodeTiff(Bytes{'I', 'I', 42, 0}), EInvalidGraphic,
                   u"Invalid TIFF picture: picture: Cannot read TIFF header");
  // The width and height tags hold their value in the entry itself: patch both to 20000.
  Bytes huge = tiff;
  // Bytes 4 to 7 hold the directory's offset, low byte first. The last byte is widened to unsigned
  // before its shift by 24, which could otherwise reach the sign bit of an int.
  const uint32_t ifd = huge[4] | huge[5] << 8 | huge[6] << 16 | static_cast<uint32_t>(huge[7]) << 24;
  const uint16_t entries = static_cast<uint16_t>(huge[ifd] | huge[ifd + 1] << 8);
  for (uint16_t i = 0; i < entries; ++i) {
    // A directory is a 2-byte count followed by entries of 12 bytes, with the tag at the start of
    // each and the value at 8.
    const size_t e = ifd + 2 + size_t{i} * 12;
    const uint16_t tag = static_cast<uint16_t>(huge[e] | huge[e + 1] << 8);
    if (tag == 256 || tag == 257) {
      // Setting the low two bytes is enough for a 16-bit or a 32-bit value, since the old value of
      // 2 leaves the upper bytes zero.
      huge[e + 8] = 20000 & 0xFF;
      huge[e + 9] = 20000 >> 8;
    }
  }
  EXPECT_THROW_MSG(DecodeTiff(huge), EInvalidGraphic,
                   u"Picture of 20000 x 20000 pixels is too large (at most 67108864 pixels and 32767 on a side)");
}

TEST(Bitmap, RefusesToHoldAHugePicture) {
  EXPECT_THROW_MSG(TBitmap(20000, 20000), EInvalidGraphic,
                   u"Picture of 20000 x 20000 pixels is too large (at most 67108864 pixels and 32767 on a side)");
  // Only 80000 pixels, so here the limit on a side is what refuses it; 32767 itself is still
  // allowed, as the last check shows.
  EXPECT_THROW_MSG(TBitmap(40000, 2), EInvalidGraphic,
                   u"Picture of 40000 x 2 pixels is too large (at most 67108864 pixels and 32767 on a side)");
  EXPECT_NO_THROW(TBitmap(32767, 2));
}

TEST(Bitmap, IsADeviceIndependentBitmapBottomRowFirst) {
  TBitmap b(3, 2);
  // With two rows, y = 1 is the bottom one and so comes first in the bits. Its bytes run blue,
  // green, red, which puts the red at index 2.
  b.SetPixel(0, 1, kRed);
  const std::vector<uint8_t> header = b.DibHeader();
  ASSERT_EQ(header.size(), 40u);
  EXPECT_EQ(header[14], 24);                // bits a pixel
  EXPECT_EQ(b.DibBits().size(), 2u * 12u);  // rows of 9 bytes padded to 12
  EXPECT_EQ(b.DibBits()[2], 255);           // red of the bottom row's first pixel
  EXPECT_EQ(b.DibBits()[12], 255);          // the top row: white
}

TEST(PictureCodecs, DecodeTheSharedSamplesWherePresent) {
  const std::filesystem::path dir = zortf_test::SharedPicturesDir();
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no shared pictures";
  struct Sample {
    const char* file;
    std::unique_ptr<TBitmap> (*decode)(std::span<const uint8_t>);
    int width, height;
  };
  const Sample samples[] = {{"pict001.jpg", DecodeJpeg, 100, 68},
                            {"pict002.jpg", DecodeJpeg, 100, 75},
                            {"pict001.png", DecodePng, 84, 136},
                            {"pict003.png", DecodePng, 92, 60}};
  for (const Sample& s : samples) {
    // Missing files are passed over one by one, so a folder with only some of the samples still
    // passes.
    if (!std::filesystem::exists(dir / s.file)) continue;
    std::unique_ptr<TBitmap> b = s.decode(ReadBytes(dir / s.file));
    EXPECT_EQ(b->Width(), s.width) << s.file;
    EXPECT_EQ(b->Height(), s.height) << s.file;
  }
}

}  // namespace
