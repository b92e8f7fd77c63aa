// A raster picture in memory: 24-bit colour, kept as the rows of a device-independent bitmap so
// that the metafile writers copy it as it stands.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphic.h"

namespace zortf {

struct TRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};

// A colour with the given opacity (0 transparent to 255 opaque) laid on white paper.
TRgb OverWhite(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);

class TBitmap : public TGraphic {
 public:
  // An empty picture.
  TBitmap() = default;
  // A white picture of width x height pixels; CheckPictureSize first.
  TBitmap(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  TRgb Pixel(int x, int y) const;
  void SetPixel(int x, int y, TRgb c);
  // Row y, counted from the top: Width() pixels of three bytes, blue, green, red.
  uint8_t* ScanLine(int y) { return bits_.data() + RowOffset(y); }
  const uint8_t* ScanLine(int y) const { return bits_.data() + RowOffset(y); }

  // The picture as a device-independent bitmap: its 40-byte header (24 bits a pixel, no
  // compression, 96 pixels per inch) and its rows, bottom row first, each padded to 4 bytes.
  std::vector<uint8_t> DibHeader() const;
  std::span<const uint8_t> DibBits() const { return bits_; }

 private:
  size_t Stride() const { return (static_cast<size_t>(width_) * 3 + 3) & ~size_t{3}; }
  size_t RowOffset(int y) const { return static_cast<size_t>(height_ - 1 - y) * Stride(); }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bits_;
};

}  // namespace zortf
