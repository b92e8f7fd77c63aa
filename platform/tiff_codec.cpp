// TIFF pictures through libtiff: the first page, read from memory. libtiff's messages go to this
// picture's own handlers (never to the terminal); the last error becomes the failure's reason.
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/picture_codecs.h"
#include "platform/ustring.h"

namespace zortf {

namespace {

struct TiffInput {
  std::span<const uint8_t> data;
  toff_t pos = 0;
  char message[256] = {};
};

tsize_t TiffRead(thandle_t h, tdata_t out, tsize_t count) {
  auto* in = static_cast<TiffInput*>(h);
  if (count < 0 || in->pos >= in->data.size()) return 0;
  const size_t n = std::min(static_cast<size_t>(count), static_cast<size_t>(in->data.size() - in->pos));
  std::memcpy(out, in->data.data() + in->pos, n);
  in->pos += n;
  return static_cast<tsize_t>(n);
}

tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* in = static_cast<TiffInput*>(h);
  const toff_t base = whence == SEEK_CUR ? in->pos : whence == SEEK_END ? in->data.size() : 0;
  in->pos = base + offset;
  return in->pos;
}

int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffInput*>(h)->data.size(); }
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}

int TiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* in = static_cast<TiffInput*>(user);
  char text[200];
  std::vsnprintf(text, sizeof text, format, args);
  std::snprintf(in->message, sizeof in->message, "%s%s%s", module ? module : "", module ? ": " : "", text);
  return 1;
}

int TiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
struct OptionsFree {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

[[noreturn]] void Fail(const TiffInput& in) {
  throw EInvalidGraphic(u"Invalid TIFF picture: " + Utf8ToString(in.message[0] ? in.message : "unreadable data"));
}

}  // namespace

std::unique_ptr<TBitmap> DecodeTiff(std::span<const uint8_t> data) {
  TiffInput in{data};
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffError, &in);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffWarning, &in);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxPicturePixels * 4);
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "rm", &in, TiffRead, TiffWrite, TiffSeek,
                                                          TiffClose, TiffSize, TiffMap, TiffUnmap, options.get()));
  if (!tif) Fail(in);
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
    Fail(in);
  CheckPictureSize(width, height);
  std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
  if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) Fail(in);
  auto bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = raster[static_cast<size_t>(y) * width + x];
      // libtiff premultiplies by alpha where the file has one, so the colour over white adds
      // the paper's share.
      const uint8_t a = static_cast<uint8_t>(TIFFGetA(p));
      auto over = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, c + (255u - a))); };
      bitmap->SetPixel(static_cast<int>(x), static_cast<int>(y),
                       {over(TIFFGetR(p)), over(TIFFGetG(p)), over(TIFFGetB(p))});
    }
  return bitmap;
}

}  // namespace zortf
