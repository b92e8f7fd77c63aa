// The coordinate mapping of a metafile player: the world transform, the mapping mode with its
// window and viewport, and the states SaveDC keeps. The placing and converting of enhanced
// metafiles follow it record by record to know where a logical point lands on the device.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/metafile_records.h"

namespace zortf {

struct TPointF {
  double x = 0, y = 0;
};

// x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
struct TXForm {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  TPointF Apply(TPointF p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
  // This transform, then `next`.
  TXForm Then(const TXForm& next) const;
  bool AxisAligned() const { return m12 == 0 && m21 == 0; }
};

struct TPageState {
  uint32_t mapMode = MM_TEXT;
  double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
  double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
};

class TDcTransform {
 public:
  // What a record did to the mapping.
  enum Effect { kNone, kPage, kWorld, kSave, kRestore };

  // pixelsPerMmX and Y: the reference device's, for the metric and English mapping modes.
  TDcTransform(double pixelsPerMmX, double pixelsPerMmY);

  Effect Apply(const TEmfRecord& record);

  // The page mapping as device = (logical - windowOrg) * scale + viewportOrg.
  double ScaleX() const;
  double ScaleY() const;
  const TPageState& Page() const { return page_; }
  const TXForm& World() const { return world_; }
  // World, then page.
  TXForm Combined() const;
  // Unmatched SaveDC records so far.
  int Depth() const { return static_cast<int>(saved_.size()); }

 private:
  bool Extended() const { return page_.mapMode == MM_ISOTROPIC || page_.mapMode == MM_ANISOTROPIC; }

  double pixelsPerMmX_, pixelsPerMmY_;
  TXForm world_;
  TPageState page_;
  std::vector<std::pair<TXForm, TPageState>> saved_;
};

}  // namespace zortf
