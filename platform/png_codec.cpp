// PNG pictures through libpng. libpng reports errors through a callback that must not return;
// ours records the reason and jumps back to the step that called into the library, which then
// raises EInvalidGraphic. Transparent pixels are laid on white.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/picture_codecs.h"
#include "platform/ustring.h"

namespace zortf {

namespace {

struct PngDecoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::span<const uint8_t> data;
  size_t pos = 0;
  char message[256] = {};
  ~PngDecoder() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void PngError(png_structp png, png_const_charp message) {
  auto* s = static_cast<PngDecoder*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t count) {
  auto* s = static_cast<PngDecoder*>(png_get_io_ptr(png));
  if (count > s->data.size() - s->pos) png_error(png, "the data ends too early");
  std::memcpy(out, s->data.data() + s->pos, count);
  s->pos += count;
}

// The steps below run inside setjmp, so they keep no object with a destructor in their frames.
bool ReadHeader(PngDecoder& s, png_uint_32& width, png_uint_32& height, int& passes) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_read_fn(s.png, &s, PngRead);
  png_read_info(s.png, s.info);
  width = png_get_image_width(s.png, s.info);
  height = png_get_image_height(s.png, s.info);
  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
  passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  return true;
}

// Reads every row into `rows` (4 bytes a pixel), once a pass for interlaced pictures, each pass
// refining the rows the previous one left.
bool ReadRows(PngDecoder& s, uint8_t* rows, size_t stride, png_uint_32 height, int passes) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(s.png, rows + y * stride, nullptr);
  png_read_end(s.png, nullptr);
  return true;
}

[[noreturn]] void Fail(const PngDecoder& s) {
  throw EInvalidGraphic(u"Invalid PNG picture: " + Utf8ToString(s.message));
}

}  // namespace

std::unique_ptr<TBitmap> DecodePng(std::span<const uint8_t> data) {
  PngDecoder s;
  s.data = data;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
  if (!s.png) throw EInvalidGraphic(u"Invalid PNG picture: out of memory");
  s.info = png_create_info_struct(s.png);
  if (!s.info) throw EInvalidGraphic(u"Invalid PNG picture: out of memory");
  png_uint_32 width = 0, height = 0;
  int passes = 1;
  if (!ReadHeader(s, width, height, passes)) Fail(s);
  CheckPictureSize(width, height);
  auto bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height));
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> rgba(stride * height);
  if (!ReadRows(s, rgba.data(), stride, height, passes)) Fail(s);
  for (png_uint_32 y = 0; y < height; ++y) {
    const uint8_t* in = rgba.data() + y * stride;
    for (png_uint_32 x = 0; x < width; ++x, in += 4)
      bitmap->SetPixel(static_cast<int>(x), static_cast<int>(y), OverWhite(in[0], in[1], in[2], in[3]));
  }
  return bitmap;
}

}  // namespace zortf
