// Pictures made by the tests themselves: bitmap files written byte by byte, JPEG, PNG, GIF and
// TIFF files written with the libraries' encoders, and Windows metafiles with their records.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The libraries' headers need size_t and FILE declared before them.
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/metafile_records.h"
#include "test_support.h"

namespace zortf_test {

using Bytes = std::vector<uint8_t>;
using PixelFn = std::function<zortf::TRgb(int x, int y)>;

// Two colours side by side: red on the left half, blue on the right.
inline zortf::TRgb RedBlue(int x, int, int width) {
  return x < width / 2 ? zortf::TRgb{255, 0, 0} : zortf::TRgb{0, 0, 255};
}

// A bitmap file: the 14-byte file header, a 40-byte info header, the colour table (BGR0 each),
// then the bits exactly as given.
struct BmpLayout {
  int32_t width;
  int32_t height;  // negative for rows top first
  uint16_t bpp;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> masks;    // after the header, for bit fields
  Bytes bits;
};

inline Bytes BmpFile(const BmpLayout& s) {
  zortf::TByteWriter w;
  const uint32_t offBits = 14 + 40 + static_cast<uint32_t>(s.masks.size() * 4 + s.palette.size() * 4);
  w.U8('B');
  w.U8('M');
  w.U32(static_cast<uint32_t>(offBits + s.bits.size()));
  w.U32(0);
  w.U32(offBits);
  w.U32(40);
  w.I32(s.width);
  w.I32(s.height);
  w.U16(1);
  w.U16(s.bpp);
  w.U32(s.compression);
  w.U32(static_cast<uint32_t>(s.bits.size()));
  w.I32(3780);
  w.I32(3780);
  w.U32(static_cast<uint32_t>(s.palette.size()));
  w.U32(0);
  for (uint32_t m : s.masks) w.U32(m);
  for (uint32_t c : s.palette) w.U32(c);
  w.Append(s.bits);
  return w.Bytes();
}

// A 24-bit bitmap file of the pixels.
inline Bytes Bmp24(int width, int height, const PixelFn& px) {
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  Bytes bits(stride * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const zortf::TRgb c = px(x, y);
      uint8_t* p = bits.data() + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  return BmpFile({width, height, 24, 0, {}, {}, bits});
}

inline Bytes EncodeJpeg(int width, int height, const PixelFn& px, bool gray = false) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = gray ? 1 : 3;
  c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * (gray ? 1 : 3));
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x) {
      const zortf::TRgb p = px(x, static_cast<int>(c.next_scanline));
      if (gray) {
        row[static_cast<size_t>(x)] = p.g;
      } else {
        row[static_cast<size_t>(x) * 3] = p.r;
        row[static_cast<size_t>(x) * 3 + 1] = p.g;
        row[static_cast<size_t>(x) * 3 + 2] = p.b;
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  Bytes bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

// An RGBA PNG; alpha(x, y) gives each pixel's opacity.
inline Bytes EncodePng(int width, int height, const PixelFn& px, const std::function<uint8_t(int, int)>& alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  Bytes rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const zortf::TRgb c = px(x, y);
      rgba.insert(rgba.end(), {c.r, c.g, c.b, alpha(x, y)});
    }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// A GIF of palette indices (a power of two colours), one picture on a screen of its size.
inline Bytes EncodeGif(int width, int height, const std::vector<zortf::TRgb>& colours, const Bytes& indices,
                       int transparent = -1, bool interlace = false) {
  static Bytes* sink = nullptr;
  Bytes out;
  sink = &out;
  int error = 0;
  GifFileType* gif = EGifOpen(
      nullptr,
      [](GifFileType*, const GifByteType* b, int n) {
        sink->insert(sink->end(), b, b + n);
        return n;
      },
      &error);
  std::vector<GifColorType> map;
  for (const auto& c : colours) map.push_back({c.r, c.g, c.b});
  ColorMapObject* cmap = GifMakeMapObject(static_cast<int>(map.size()), map.data());
  EGifPutScreenDesc(gif, width, height, 8, 0, cmap);
  if (transparent >= 0) {
    GifByteType ext[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, interlace, nullptr);
  const int rowsOrder[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  auto putRow = [&](int y) {
    EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width)),
                width);
  };
  if (interlace) {
    for (const auto& pass : rowsOrder)
      for (int y = pass[0]; y < height; y += pass[1]) putRow(y);
  } else {
    for (int y = 0; y < height; ++y) putRow(y);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(cmap);
  return out;
}

inline Bytes ReadBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void WriteBytes(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// An RGB TIFF, written to a file and read back.
inline Bytes EncodeTiff(int width, int height, const PixelFn& px) {
  TempDir dir;
  const std::string name = dir / "t.tif";
  TIFF* t = TIFFOpen(name.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const zortf::TRgb c = px(x, y);
      row[static_cast<size_t>(x) * 3] = c.r;
      row[static_cast<size_t>(x) * 3 + 1] = c.g;
      row[static_cast<size_t>(x) * 3 + 2] = c.b;
    }
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
  return ReadBytes(name);
}

// A placeable Windows metafile: the 22-byte placeable header (bounding box and units an inch),
// then the metafile the writer built.
inline Bytes PlaceableWmf(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch,
                          const zortf::TWmfWriter& records) {
  zortf::TByteWriter w;
  w.U32(zortf::kPlaceableKey);
  w.U16(0);
  for (int16_t v : {left, top, right, bottom}) w.I16(v);
  w.U16(inch);
  w.U32(0);
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(w.Bytes()[i] | w.Bytes()[i + 1] << 8);
  w.U16(sum);
  w.Append(records.Finish());
  return w.Bytes();
}

}  // namespace zortf_test
