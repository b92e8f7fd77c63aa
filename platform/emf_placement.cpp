// Placing an enhanced metafile inside another: the player's mapping of the source (its mapping
// mode, window and viewport) is followed record by record and written again as an anisotropic
// mapping that ends in the destination rectangle.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/metafile_convert.h"
#include "platform/metafile_transform.h"

namespace zortf {

namespace {

// Where a record keeps the object handle it creates, selects or deletes; 0 for none.
size_t HandleOffset(uint32_t type) {
  switch (type) {
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_CREATEPALETTE:
    case EMR_SELECTPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEPEN:
    case EMR_CREATECOLORSPACE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
      return 8;
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
      return 28;
    default:
      return 0;
  }
}

// Records of the page mapping: the placing writes its own in their place.
bool IsPageRecord(uint32_t type) {
  switch (type) {
    case EMR_SETMAPMODE:
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
      return true;
    default:
      return false;
  }
}

bool IsEmfPlusComment(const TEmfRecord& r) {
  return r.type == EMR_GDICOMMENT && r.bytes.size() >= 16 && std::memcmp(r.bytes.data() + 12, "EMF+", 4) == 0;
}

int32_t ToInt(double v) { return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2.0e9, 2.0e9)); }

class Placement {
 public:
  Placement(TEmfWriter& out, const TEmfHeader& h, double left, double top, double width, double height)
      : out_(out), state_(PixelsPerMm(h.device[0], h.millimetres[0]), PixelsPerMm(h.device[1], h.millimetres[1])) {
    const double kx = PixelsPerMm(h.device[0], h.millimetres[0]) / 100,
                 ky = PixelsPerMm(h.device[1], h.millimetres[1]) / 100;
    double fx = h.frame[0] * kx, fy = h.frame[1] * ky;
    double fw = (h.frame[2] - h.frame[0] + 1.0) * kx, fh = (h.frame[3] - h.frame[1] + 1.0) * ky;
    if (fw <= 0 || fh <= 0) {
      fx = h.bounds[0];
      fy = h.bounds[1];
      fw = h.bounds[2] - h.bounds[0] + 1.0;
      fh = h.bounds[3] - h.bounds[1] + 1.0;
    }
    valid_ = fw > 0 && fh > 0;
    scaleX_ = valid_ ? width / fw : 1;
    scaleY_ = valid_ ? height / fh : 1;
    offsetX_ = left - fx * scaleX_;
    offsetY_ = top - fy * scaleY_;
    handleBase_ = out.Handles() - 1;
  }

  bool Valid() const { return valid_; }

  void Run(const std::vector<TEmfRecord>& records) {
    out_.Simple(EMR_SAVEDC, {});
    WritePage();
    for (size_t i = 1; i < records.size(); ++i) {
      const TEmfRecord& r = records[i];
      if (r.type == EMR_EOF) break;
      TDcTransform::Effect effect;
      try {
        effect = state_.Apply(r);
      } catch (const EInvalidGraphic&) {
        continue;  // too short for its kind
      }
      if (effect == TDcTransform::kPage) {
        WritePage();
      } else if (IsPageRecord(r.type) || IsEmfPlusComment(r)) {
        continue;
      } else if (r.type == EMR_EXTSELECTCLIPRGN || r.type == EMR_SETBRUSHORGEX) {
        WriteDeviceRecord(r);
      } else if (size_t at = HandleOffset(r.type); at && r.bytes.size() >= at + 4) {
        WriteWithHandle(r, at);
      } else {
        out_.Copy(r.bytes);
      }
    }
    out_.Simple(EMR_RESTOREDC, {-(state_.Depth() + 1)});
  }

 private:
  static double PixelsPerMm(int32_t pixels, int32_t mm) {
    return pixels > 0 && mm > 0 ? static_cast<double>(pixels) / mm : 96 / 25.4;
  }

  double X(double x) const { return x * scaleX_ + offsetX_; }
  double Y(double y) const { return y * scaleY_ + offsetY_; }

  // The source's page mapping followed by the placing, as one anisotropic mapping.
  void WritePage() {
    const TPageState& p = state_.Page();
    const double sx = state_.ScaleX() * scaleX_, sy = state_.ScaleY() * scaleY_;
    const double largest = std::max({std::abs(sx), std::abs(sy), 1e-9});
    const double k = std::clamp(std::floor(1.0e9 / largest), 1.0, 65536.0);
    auto ext = [k](double s) {
      int32_t e = ToInt(s * k);
      return e != 0 ? e : (s < 0 ? -1 : 1);
    };
    out_.Simple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    out_.Simple(EMR_SETWINDOWEXTEX, {ToInt(k), ToInt(k)});
    out_.Simple(EMR_SETVIEWPORTEXTEX, {ext(sx), ext(sy)});
    out_.Simple(EMR_SETWINDOWORGEX, {ToInt(p.windowOrgX), ToInt(p.windowOrgY)});
    out_.Simple(EMR_SETVIEWPORTORGEX, {ToInt(X(p.viewportOrgX)), ToInt(Y(p.viewportOrgY))});
  }

  void WriteWithHandle(const TEmfRecord& r, size_t at) {
    std::vector<uint8_t> copy(r.bytes.begin(), r.bytes.end());
    uint32_t handle;
    std::memcpy(&handle, copy.data() + at, 4);
    if (handle != 0 && !(handle & kStockObject)) {
      handle += handleBase_;
      std::memcpy(copy.data() + at, &handle, 4);
    }
    out_.UseHandle(handle);
    out_.Copy(copy);
  }

  // Records whose coordinates are the device's: a clipping region and the brush origin.
  void WriteDeviceRecord(const TEmfRecord& r) {
    std::vector<uint8_t> copy(r.bytes.begin(), r.bytes.end());
    auto patch = [&copy](size_t at, double v) {
      const int32_t i = ToInt(v);
      std::memcpy(copy.data() + at, &i, 4);
    };
    auto read = [&copy](size_t at) {
      int32_t i;
      std::memcpy(&i, copy.data() + at, 4);
      return i;
    };
    if (r.type == EMR_SETBRUSHORGEX) {
      if (copy.size() >= 16) {
        patch(8, X(read(8)));
        patch(12, Y(read(12)));
      }
    } else if (copy.size() >= 48) {
      // RgnDataSize, RegionMode, then the region's header (size, type, count, bytes, bounds)
      // and its rectangles.
      const uint32_t count = static_cast<uint32_t>(read(24));
      for (size_t i = 0; i <= count; ++i) {
        const size_t at = 32 + i * 16;
        if (at + 16 > copy.size()) break;
        patch(at, X(read(static_cast<size_t>(at))));
        patch(at + 4, Y(read(at + 4)));
        patch(at + 8, X(read(at + 8)));
        patch(at + 12, Y(read(at + 12)));
      }
    }
    out_.Copy(copy);
  }

  TEmfWriter& out_;
  TDcTransform state_;
  bool valid_ = false;
  double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
  uint32_t handleBase_ = 0;
};

}  // namespace

void AppendPlacedEmf(TEmfWriter& out, std::span<const uint8_t> emf, double left, double top, double width,
                     double height) {
  const std::vector<TEmfRecord> records = EmfRecords(emf);
  Placement placement(out, ReadEmfHeader(records.front().bytes), left, top, width, height);
  if (placement.Valid()) placement.Run(records);
}

}  // namespace zortf
