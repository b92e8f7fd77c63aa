// The root of the pictures: a graphic has a size in pixels of the screen and may be empty. Raster
// pictures (TBitmap) and metafiles (TMetafile) derive from it.
#pragma once

#include <cstdint>

#include "platform/exception.h"
#include "platform/object.h"

namespace zortf {

// A picture that cannot be read or made: unknown or damaged data, or a picture too large to hold.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

class TGraphic : public TObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
};

// The largest raster picture held in memory: 64 Mi pixels (192 MiB of colour), and no side beyond
// 32767 pixels, the largest coordinate a Windows metafile can carry.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
inline constexpr int64_t kMaxPictureSide = 32767;

// Raises EInvalidGraphic "Picture of <w> x <h> pixels is too large (at most 67108864 pixels and
// 32767 on a side)" for a picture beyond those limits, "Picture of <w> x <h> pixels has no area"
// for a side below 1.
void CheckPictureSize(int64_t width, int64_t height);

// Lowers the limits above for the pictures this thread decodes while the object lives: a report's
// settings MaxPictureSide and MaxPicturePixels during its run. Beyond them, CheckPictureSize
// raises EInvalidGraphic "Picture of <w> x <h> pixels: beyond the limit of <n> (setting
// MaxPictureSide)" (or MaxPicturePixels). Scopes nest; the ceilings above always hold.
class TPictureLimitScope {
 public:
  TPictureLimitScope(int64_t maxSide, int64_t maxPixels);
  ~TPictureLimitScope();
  TPictureLimitScope(const TPictureLimitScope&) = delete;
  TPictureLimitScope& operator=(const TPictureLimitScope&) = delete;

 private:
  int64_t previousSide_;
  int64_t previousPixels_;
};

}  // namespace zortf
