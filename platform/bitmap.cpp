#include "platform/bitmap.h"

#include <algorithm>

#include "platform/binary_io.h"
#include "platform/ustring.h"

namespace zortf {

namespace {

// The limits of the innermost TPictureLimitScope of this thread.
thread_local int64_t tScopeSide = kMaxPictureSide;
thread_local int64_t tScopePixels = kMaxPicturePixels;

}  // namespace

void CheckPictureSize(int64_t width, int64_t height) {
  const String size = IntToStr(width) + u" x " + IntToStr(height) + u" pixels";
  if (width < 1 || height < 1) throw EInvalidGraphic(u"Picture of " + size + u" has no area");
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    throw EInvalidGraphic(u"Picture of " + size + u" is too large (at most " + IntToStr(kMaxPicturePixels) +
                          u" pixels and " + IntToStr(kMaxPictureSide) + u" on a side)");
  if (width > tScopeSide || height > tScopeSide)
    throw EInvalidGraphic(u"Picture of " + size + u": beyond the limit of " + IntToStr(tScopeSide) +
                          u" (setting MaxPictureSide)");
  if (width * height > tScopePixels)
    throw EInvalidGraphic(u"Picture of " + size + u": beyond the limit of " + IntToStr(tScopePixels) +
                          u" (setting MaxPicturePixels)");
}

TPictureLimitScope::TPictureLimitScope(int64_t maxSide, int64_t maxPixels)
    : previousSide_(tScopeSide), previousPixels_(tScopePixels) {
  tScopeSide = std::min(maxSide, tScopeSide);
  tScopePixels = std::min(maxPixels, tScopePixels);
}

TPictureLimitScope::~TPictureLimitScope() {
  tScopeSide = previousSide_;
  tScopePixels = previousPixels_;
}

TRgb OverWhite(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
  auto mix = [alpha](uint8_t c) { return static_cast<uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255); };
  return {mix(r), mix(g), mix(b)};
}

TBitmap::TBitmap(int width, int height) {
  CheckPictureSize(width, height);
  width_ = width;
  height_ = height;
  bits_.assign(Stride() * static_cast<size_t>(height), 0xFF);
}

TRgb TBitmap::Pixel(int x, int y) const {
  const uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * 3;
  return {p[2], p[1], p[0]};
}

void TBitmap::SetPixel(int x, int y, TRgb c) {
  uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * 3;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

std::vector<uint8_t> TBitmap::DibHeader() const {
  constexpr int32_t kPixelsPerMetre96 = 3780;
  TByteWriter w;
  w.U32(40);
  w.I32(width_);
  w.I32(height_);
  w.U16(1);
  w.U16(24);
  w.U32(0);
  w.U32(static_cast<uint32_t>(bits_.size()));
  w.I32(kPixelsPerMetre96);
  w.I32(kPixelsPerMetre96);
  w.U32(0);
  w.U32(0);
  return std::move(w.Bytes());
}

}  // namespace zortf
