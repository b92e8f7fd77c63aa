// Decoders of the raster picture formats. Each takes the whole file's bytes and returns the
// picture, or raises EInvalidGraphic with a message naming the format (and, for the libraries'
// decoders, the library's own reason); a picture beyond CheckPictureSize is refused before its
// pixels are allocated. Transparent pixels are laid on white.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/bitmap.h"

namespace zortf {

// Windows bitmaps (.bmp): 1, 4, 8, 16, 24 and 32 bits a pixel; no compression, run lengths (RLE4,
// RLE8) and bit fields. Written by hand.
std::unique_ptr<TBitmap> DecodeBmp(std::span<const uint8_t> data);
// Windows icons and cursors (.ico, .cur): the largest picture of the file, a bitmap with its mask
// or a PNG. Written by hand.
std::unique_ptr<TBitmap> DecodeIco(std::span<const uint8_t> data);
// JPEG through libjpeg.
std::unique_ptr<TBitmap> DecodeJpeg(std::span<const uint8_t> data);
// PNG through libpng.
std::unique_ptr<TBitmap> DecodePng(std::span<const uint8_t> data);
// GIF through giflib: the first picture of the file on its logical screen.
std::unique_ptr<TBitmap> DecodeGif(std::span<const uint8_t> data);
// TIFF through libtiff: the first page.
std::unique_ptr<TBitmap> DecodeTiff(std::span<const uint8_t> data);

}  // namespace zortf
