// Windows bitmaps and icons, read by hand: the device-independent bitmap they share (its header,
// colour table, bit fields, run lengths), the bitmap file around it, the icon directory and masks.
#include <algorithm>
#include <bit>
#include <vector>

#include "platform/binary_io.h"
#include "platform/picture_codecs.h"

namespace zortf {

namespace {

constexpr char16_t kInvalidBitmap[] = u"Invalid bitmap";
constexpr char16_t kInvalidIcon[] = u"Invalid icon";

enum Compression : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitFields = 6
};

struct DibLayout {
  int32_t width = 0;
  int32_t height = 0;  // always positive here; topDown tells the order of the rows
  bool topDown = false;
  uint16_t bpp = 0;
  uint32_t compression = kRgb;
  std::vector<TRgb> palette;
  uint32_t masks[4] = {};  // red, green, blue, alpha
};

// One colour channel of a pixel under a bit-field mask, scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t value = (pixel & mask) >> shift;
  return static_cast<uint8_t>(max == 0 ? 0 : (static_cast<uint64_t>(value) * 255 + max / 2) / max);
}

// The header and colour table of a device-independent bitmap at the reader's position; leaves the
// reader after them. Raises EInvalidGraphic for what no bitmap can be.
DibLayout ReadDibHeader(TByteReader& r) {
  DibLayout d;
  const size_t start = r.Position();
  const uint32_t headerSize = r.U32();
  const bool core = headerSize == 12;
  uint32_t colorsUsed = 0;
  if (core) {
    d.width = r.U16();
    d.height = r.U16();
    r.U16();
    d.bpp = r.U16();
  } else if (headerSize >= 40 && headerSize <= 256) {
    d.width = r.I32();
    const int32_t h = r.I32();
    if (h == INT32_MIN) r.Fail();
    d.topDown = h < 0;
    d.height = h < 0 ? -h : h;
    r.U16();
    d.bpp = r.U16();
    d.compression = r.U32();
    r.Skip(12);  // image size, pixels per metre
    colorsUsed = r.U32();
    r.U32();
    if (headerSize >= 52)
      for (int i = 0; i < (headerSize >= 56 ? 4 : 3); ++i) d.masks[i] = r.U32();
  } else {
    r.Fail();
  }
  r.Seek(start + headerSize);
  if (headerSize == 40 && (d.compression == kBitFields || d.compression == kAlphaBitFields))
    for (int i = 0; i < (d.compression == kAlphaBitFields ? 4 : 3); ++i) d.masks[i] = r.U32();

  const bool knownDepth = d.bpp == 1 || d.bpp == 4 || d.bpp == 8 || d.bpp == 16 || d.bpp == 24 || d.bpp == 32;
  const bool fits = d.compression == kRgb || d.compression == kJpeg || d.compression == kPng ||
                    (d.compression == kRle8 && d.bpp == 8) || (d.compression == kRle4 && d.bpp == 4) ||
                    ((d.compression == kBitFields || d.compression == kAlphaBitFields) && (d.bpp == 16 || d.bpp == 32));
  if (!fits || (!knownDepth && d.compression != kJpeg && d.compression != kPng)) r.Fail();
  if (d.topDown && (d.compression == kRle4 || d.compression == kRle8)) r.Fail();

  if (d.bpp <= 8 && knownDepth) {
    const uint32_t n = colorsUsed ? colorsUsed : 1u << d.bpp;
    if (n > 256) r.Fail();
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t b = r.U8(), g = r.U8(), rr = r.U8();
      if (!core) r.U8();
      d.palette.push_back({rr, g, b});
    }
  } else if (colorsUsed > 0 && d.compression != kJpeg && d.compression != kPng) {
    r.Skip(static_cast<size_t>(colorsUsed) * 4);  // a palette for the display only
  }
  if (d.compression == kRgb && d.bpp == 16) {
    d.masks[0] = 0x7C00;
    d.masks[1] = 0x03E0;
    d.masks[2] = 0x001F;
  }
  return d;
}

size_t RowBytes(const DibLayout& d) { return (static_cast<size_t>(d.width) * d.bpp + 31) / 32 * 4; }

// Expands run-length-encoded bits into one palette index a pixel, bottom row first. Pixels the
// runs leave out keep index 0; runs beyond the picture are cut off.
std::vector<uint8_t> ExpandRunLengths(const DibLayout& d, std::span<const uint8_t> bits) {
  const size_t w = static_cast<size_t>(d.width), h = static_cast<size_t>(d.height);
  std::vector<uint8_t> index(w * h, 0);
  size_t x = 0, y = 0, i = 0;
  auto put = [&](uint8_t v) {
    if (x < w && y < h) index[y * w + x] = v;
    ++x;
  };
  const bool four = d.compression == kRle4;
  while (i + 1 < bits.size() && y < h) {
    const uint8_t count = bits[i], value = bits[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k) put(four ? static_cast<uint8_t>(k % 2 ? value & 0x0F : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= bits.size()) break;
      x += bits[i];
      y += bits[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (value + 1u) / 2 : value;
      if (bytes > bits.size() - i) break;
      for (int k = 0; k < value; ++k) {
        const uint8_t b = bits[i + (four ? static_cast<size_t>(k / 2) : static_cast<size_t>(k))];
        put(four ? static_cast<uint8_t>(k % 2 ? b & 0x0F : b >> 4) : b);
      }
      i += (bytes + 1) & ~size_t{1};
    }
  }
  return index;
}

// True when some 32-bit pixel has a non-zero alpha byte: files that leave the byte at 0
// everywhere mean their pixels to be opaque.
bool UsesAlpha(const DibLayout& d, std::span<const uint8_t> bits, uint32_t alphaMask) {
  if (d.bpp != 32 || alphaMask == 0) return false;
  const size_t row = RowBytes(d);
  for (size_t y = 0; y < static_cast<size_t>(d.height); ++y)
    for (size_t x = 0; x < static_cast<size_t>(d.width); ++x) {
      const uint8_t* p = bits.data() + y * row + x * 4;
      const uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      if (v & alphaMask) return true;
    }
  return false;
}

std::unique_ptr<TBitmap> DecodeEmbedded(const DibLayout& d, std::span<const uint8_t> bits) {
  return d.compression == kJpeg ? DecodeJpeg(bits) : DecodePng(bits);
}

// The pixels of a bitmap from its bits; `mask` is an icon's transparency mask (one bit a pixel,
// bottom row first, 1 for transparent), empty for a bitmap file.
std::unique_ptr<TBitmap> DecodePixels(const DibLayout& d, std::span<const uint8_t> bits, std::span<const uint8_t> mask,
                                      const char16_t* failure) {
  if (d.compression == kJpeg || d.compression == kPng) return DecodeEmbedded(d, bits);
  CheckPictureSize(d.width, d.height);
  const bool rle = d.compression == kRle4 || d.compression == kRle8;
  const size_t row = RowBytes(d);
  if (!rle && row * static_cast<size_t>(d.height) > bits.size()) throw EInvalidGraphic(failure);
  const size_t maskRow = (static_cast<size_t>(d.width) + 31) / 32 * 4;
  const bool hasMask = !mask.empty() && maskRow * static_cast<size_t>(d.height) <= mask.size();

  std::vector<uint8_t> runs;
  if (rle) runs = ExpandRunLengths(d, bits);
  uint32_t masks[4] = {d.masks[0], d.masks[1], d.masks[2], d.masks[3]};
  if (d.bpp == 32 && d.compression == kRgb) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
    // Icons keep their transparency in the fourth byte; bitmap files leave it unused.
    masks[3] = mask.empty() ? 0 : 0xFF000000;
  }
  const bool alpha = UsesAlpha(d, bits, masks[3]);

  auto bitmap = std::make_unique<TBitmap>(d.width, d.height);
  auto paletteColor = [&](size_t i) { return i < d.palette.size() ? d.palette[i] : TRgb{}; };
  for (int32_t by = 0; by < d.height; ++by) {  // rows as stored, the bottom one first
    const int32_t y = d.topDown ? by : d.height - 1 - by;
    const uint8_t* src = rle ? nullptr : bits.data() + static_cast<size_t>(by) * row;
    const uint8_t* m = hasMask ? mask.data() + static_cast<size_t>(by) * maskRow : nullptr;
    uint8_t* out = bitmap->ScanLine(y);
    for (int32_t x = 0; x < d.width; ++x) {
      TRgb c;
      uint8_t a = 255;
      const size_t ux = static_cast<size_t>(x);
      if (rle) {
        c = paletteColor(runs[static_cast<size_t>(by) * static_cast<size_t>(d.width) + ux]);
      } else if (d.bpp <= 8) {
        const size_t bit = ux * d.bpp;
        const uint8_t byte = src[bit / 8];
        const int shift = 8 - d.bpp - static_cast<int>(bit % 8);
        c = paletteColor((byte >> shift) & ((1u << d.bpp) - 1));
      } else if (d.bpp == 24) {
        c = {src[ux * 3 + 2], src[ux * 3 + 1], src[ux * 3]};
      } else {
        uint32_t v = d.bpp == 16 ? static_cast<uint32_t>(src[ux * 2] | src[ux * 2 + 1] << 8)
                                 : static_cast<uint32_t>(src[ux * 4] | src[ux * 4 + 1] << 8 | src[ux * 4 + 2] << 16 |
                                                         static_cast<uint32_t>(src[ux * 4 + 3]) << 24);
        c = {Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2])};
        if (alpha) a = Channel(v, masks[3]);
      }
      if (!alpha && m && (m[ux / 8] >> (7 - ux % 8) & 1)) a = 0;
      if (a != 255) c = OverWhite(c.r, c.g, c.b, a);
      out[ux * 3] = c.b;
      out[ux * 3 + 1] = c.g;
      out[ux * 3 + 2] = c.r;
    }
  }
  return bitmap;
}

}  // namespace

std::unique_ptr<TBitmap> DecodeBmp(std::span<const uint8_t> data) {
  TByteReader r(data, kInvalidBitmap);
  if (r.U8() != 'B' || r.U8() != 'M') r.Fail();
  r.Skip(8);
  const uint32_t bitsOffset = r.U32();
  DibLayout d = ReadDibHeader(r);
  // The offset of the bits is wrong in some files; where it points outside, they follow the table.
  const size_t start = bitsOffset >= r.Position() && bitsOffset < data.size() ? bitsOffset : r.Position();
  return DecodePixels(d, data.subspan(start), {}, kInvalidBitmap);
}

std::unique_ptr<TBitmap> DecodeIco(std::span<const uint8_t> data) {
  TByteReader r(data, kInvalidIcon);
  const uint16_t reserved = r.U16(), type = r.U16(), count = r.U16();
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) r.Fail();
  struct Entry {
    int area;
    int depth;
    uint32_t size;
    uint32_t offset;
  };
  Entry best{-1, 0, 0, 0};
  for (uint16_t i = 0; i < count; ++i) {
    const int w = r.U8(), h = r.U8();
    r.Skip(4);
    const int depth = r.U16();
    const uint32_t size = r.U32(), offset = r.U32();
    const int area = (w ? w : 256) * (h ? h : 256);
    if (area > best.area || (area == best.area && depth > best.depth)) best = {area, depth, size, offset};
  }
  std::span<const uint8_t> image = r.At(best.offset, best.size);
  constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  if (image.size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin()))
    return DecodePng(image);
  TByteReader ir(image, kInvalidIcon);
  DibLayout d = ReadDibHeader(ir);
  d.height /= 2;  // the picture, then its mask
  if (d.compression != kRgb || d.topDown || d.height == 0) ir.Fail();
  const size_t xorBytes = RowBytes(d) * static_cast<size_t>(d.height);
  std::span<const uint8_t> bits = image.subspan(ir.Position());
  if (bits.size() < xorBytes) ir.Fail();
  return DecodePixels(d, bits.first(xorBytes), bits.subspan(xorBytes), kInvalidIcon);
}

}  // namespace zortf
