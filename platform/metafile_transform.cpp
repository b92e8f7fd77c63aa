#include "platform/metafile_transform.h"

#include <algorithm>
#include <cmath>

namespace zortf {

namespace {

// Logical units of a fixed mapping mode in one millimetre, or 0 for the others.
double UnitsPerMm(uint32_t mode) {
  switch (mode) {
    case MM_LOMETRIC:
      return 10;
    case MM_HIMETRIC:
      return 100;
    case MM_LOENGLISH:
      return 100 / 25.4;
    case MM_HIENGLISH:
      return 1000 / 25.4;
    case MM_TWIPS:
      return 1440 / 25.4;
    default:
      return 0;
  }
}

TXForm ReadXForm(TByteReader& r) {
  TXForm x;
  x.m11 = r.F32();
  x.m12 = r.F32();
  x.m21 = r.F32();
  x.m22 = r.F32();
  x.dx = r.F32();
  x.dy = r.F32();
  return x;
}

bool Finite(const TXForm& x) {
  return std::isfinite(x.m11) && std::isfinite(x.m12) && std::isfinite(x.m21) && std::isfinite(x.m22) &&
         std::isfinite(x.dx) && std::isfinite(x.dy);
}

}  // namespace

TXForm TXForm::Then(const TXForm& n) const {
  TXForm r;
  r.m11 = m11 * n.m11 + m12 * n.m21;
  r.m12 = m11 * n.m12 + m12 * n.m22;
  r.m21 = m21 * n.m11 + m22 * n.m21;
  r.m22 = m21 * n.m12 + m22 * n.m22;
  r.dx = dx * n.m11 + dy * n.m21 + n.dx;
  r.dy = dx * n.m12 + dy * n.m22 + n.dy;
  return r;
}

TDcTransform::TDcTransform(double pixelsPerMmX, double pixelsPerMmY)
    : pixelsPerMmX_(pixelsPerMmX), pixelsPerMmY_(pixelsPerMmY) {}

double TDcTransform::ScaleX() const {
  if (page_.mapMode == MM_TEXT) return 1;
  if (const double u = UnitsPerMm(page_.mapMode)) return pixelsPerMmX_ / u;
  const double sx = page_.viewportExtX / page_.windowExtX;
  if (page_.mapMode != MM_ISOTROPIC) return sx;
  const double m = std::min(std::abs(sx), std::abs(page_.viewportExtY / page_.windowExtY));
  return std::copysign(m, sx);
}

double TDcTransform::ScaleY() const {
  if (page_.mapMode == MM_TEXT) return 1;
  if (const double u = UnitsPerMm(page_.mapMode)) return -pixelsPerMmY_ / u;
  const double sy = page_.viewportExtY / page_.windowExtY;
  if (page_.mapMode != MM_ISOTROPIC) return sy;
  const double m = std::min(std::abs(sy), std::abs(page_.viewportExtX / page_.windowExtX));
  return std::copysign(m, sy);
}

TXForm TDcTransform::Combined() const {
  TXForm page;
  page.m11 = ScaleX();
  page.m22 = ScaleY();
  page.dx = page_.viewportOrgX - page_.windowOrgX * page.m11;
  page.dy = page_.viewportOrgY - page_.windowOrgY * page.m22;
  return world_.Then(page);
}

TDcTransform::Effect TDcTransform::Apply(const TEmfRecord& record) {
  TByteReader r(record.bytes, u"Invalid metafile");
  r.Seek(8);
  switch (record.type) {
    case EMR_SETMAPMODE: {
      const uint32_t mode = r.U32();
      if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return kNone;
      if (const double u = UnitsPerMm(mode)) {
        page_.windowExtX = page_.windowExtY = 1;
        page_.viewportExtX = pixelsPerMmX_ / u;
        page_.viewportExtY = -pixelsPerMmY_ / u;
      } else if (mode == MM_TEXT) {
        page_.windowExtX = page_.windowExtY = page_.viewportExtX = page_.viewportExtY = 1;
      }
      page_.mapMode = mode;
      return kPage;
    }
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
      const double x = r.I32(), y = r.I32();
      if (!Extended() || x == 0 || y == 0) return kNone;
      (record.type == EMR_SETWINDOWEXTEX ? page_.windowExtX : page_.viewportExtX) = x;
      (record.type == EMR_SETWINDOWEXTEX ? page_.windowExtY : page_.viewportExtY) = y;
      return kPage;
    }
    case EMR_SETWINDOWORGEX:
      page_.windowOrgX = r.I32();
      page_.windowOrgY = r.I32();
      return kPage;
    case EMR_SETVIEWPORTORGEX:
      page_.viewportOrgX = r.I32();
      page_.viewportOrgY = r.I32();
      return kPage;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
      const double xNum = r.I32(), xDenom = r.I32(), yNum = r.I32(), yDenom = r.I32();
      if (!Extended() || xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) return kNone;
      double& ex = record.type == EMR_SCALEWINDOWEXTEX ? page_.windowExtX : page_.viewportExtX;
      double& ey = record.type == EMR_SCALEWINDOWEXTEX ? page_.windowExtY : page_.viewportExtY;
      ex = ex * xNum / xDenom;
      ey = ey * yNum / yDenom;
      return kPage;
    }
    case EMR_SETWORLDTRANSFORM: {
      const TXForm x = ReadXForm(r);
      if (Finite(x)) world_ = x;
      return kWorld;
    }
    case EMR_MODIFYWORLDTRANSFORM: {
      const TXForm x = ReadXForm(r);
      const uint32_t mode = r.U32();
      if (!Finite(x)) return kWorld;
      if (mode == 1)
        world_ = TXForm{};
      else if (mode == 2)
        world_ = x.Then(world_);
      else if (mode == 3)
        world_ = world_.Then(x);
      else if (mode == 4)
        world_ = x;
      return kWorld;
    }
    case EMR_SAVEDC:
      saved_.emplace_back(world_, page_);
      return kSave;
    case EMR_RESTOREDC: {
      const int32_t n = r.I32();
      const int depth = Depth();
      // Negative: that many states back; positive: the state of that number (the first is 1).
      const int keep = n < 0 ? depth + n : n - 1;
      if (keep >= 0 && keep < depth) {
        world_ = saved_[static_cast<size_t>(keep)].first;
        page_ = saved_[static_cast<size_t>(keep)].second;
        saved_.resize(static_cast<size_t>(keep));
      }
      return kRestore;
    }
    default:
      return kNone;
  }
}

}  // namespace zortf
