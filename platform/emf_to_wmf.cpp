// An enhanced metafile converted into a Windows metafile for the anisotropic mapping mode. The
// player's mapping of the source (world transform, mapping mode, window, viewport) is followed
// record by record and applied to the coordinates, so the Windows records are all in one
// coordinate system: the source's frame on its device, in units of 1/k pixel. Paths are
// flattened into polygons; objects get the lowest free slot of the Windows object table; stock
// objects are created when first selected.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "platform/codepage.h"
#include "platform/metafile.h"
#include "platform/metafile_transform.h"

namespace zortf {

namespace {

constexpr char16_t kInvalidMetafile[] = u"Invalid metafile";
constexpr uint32_t kEtoOpaque = 2, kEtoClipped = 4, kEtoNoRect = 0x100, kEtoPdy = 0x2000;
constexpr uint16_t kPsNull = 5;
constexpr uint16_t kBsSolid = 0, kBsNull = 1, kBsHatched = 2, kBsDibPattern = 5;

int16_t Clamp16(double v) { return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0)); }

struct Figure {
  std::vector<TPointF> points;  // output coordinates
  bool closed = false;
};

enum class Kind { kPen, kBrush, kFont };

struct Mapped {
  uint16_t slot;
  Kind kind;
  uint8_t charset;
};

class Converter {
 public:
  explicit Converter(const TEmfHeader& h)
      : state_(PixelsPerMm(h.device[0], h.millimetres[0]), PixelsPerMm(h.device[1], h.millimetres[1])) {
    const double kx = PixelsPerMm(h.device[0], h.millimetres[0]) / 100,
                 ky = PixelsPerMm(h.device[1], h.millimetres[1]) / 100;
    originX_ = h.frame[0] * kx;
    originY_ = h.frame[1] * ky;
    width_ = (h.frame[2] - h.frame[0] + 1.0) * kx;
    height_ = (h.frame[3] - h.frame[1] + 1.0) * ky;
    if (!(width_ > 0 && height_ > 0)) {
      originX_ = h.bounds[0];
      originY_ = h.bounds[1];
      width_ = std::max(1.0, h.bounds[2] - h.bounds[0] + 1.0);
      height_ = std::max(1.0, h.bounds[3] - h.bounds[1] + 1.0);
    }
    k_ = std::clamp(std::floor(30000 / std::max(width_, height_)), 1.0, 20.0);
  }

  std::vector<uint8_t> Run(const std::vector<TEmfRecord>& records) {
    out_.Simple(META_SETMAPMODE, {static_cast<int16_t>(MM_ANISOTROPIC)});
    out_.Simple(META_SETWINDOWORG, {0, 0});
    out_.Simple(META_SETWINDOWEXT, {Clamp16(height_ * k_), Clamp16(width_ * k_)});
    for (size_t i = 1; i < records.size() && records[i].type != EMR_EOF; ++i) {
      const size_t before = out_.Out().Size();
      try {
        Record(records[i]);
      } catch (const EInvalidGraphic&) {
        out_.Out().Bytes().resize(before);  // a record too short for its kind draws nothing
      }
    }
    return out_.Finish();
  }

 private:
  static double PixelsPerMm(int32_t pixels, int32_t mm) {
    return pixels > 0 && mm > 0 ? static_cast<double>(pixels) / mm : 96 / 25.4;
  }

  // A logical point in output units.
  TPointF Out(double x, double y) const {
    const TPointF d = state_.Combined().Apply({x, y});
    return {(d.x - originX_) * k_, (d.y - originY_) * k_};
  }
  // How many output units one logical unit is along each axis, and on average.
  double ScaleX() const {
    const TXForm t = state_.Combined();
    return std::hypot(t.m11, t.m12) * k_;
  }
  double ScaleY() const {
    const TXForm t = state_.Combined();
    return std::hypot(t.m21, t.m22) * k_;
  }
  double Scale() const {
    const TXForm t = state_.Combined();
    return std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21)) * k_;
  }

  void Record(const TEmfRecord& rec) {
    TByteReader r(rec.bytes, kInvalidMetafile);
    r.Seek(8);
    const int depthBefore = state_.Depth();
    switch (state_.Apply(rec)) {
      case TDcTransform::kPage:
      case TDcTransform::kWorld:
        return;
      case TDcTransform::kSave:
        saved_.push_back({charset_, pen_});
        out_.Simple(META_SAVEDC, {});
        return;
      case TDcTransform::kRestore:
        if (state_.Depth() < depthBefore) {
          charset_ = saved_[static_cast<size_t>(state_.Depth())].first;
          pen_ = saved_[static_cast<size_t>(state_.Depth())].second;
          saved_.resize(static_cast<size_t>(state_.Depth()));
          out_.Simple(META_RESTOREDC, {static_cast<int16_t>(state_.Depth() - depthBefore)});
        }
        return;
      case TDcTransform::kNone:
        break;
    }
    switch (rec.type) {
      case EMR_SETBKMODE:
        out_.Simple(META_SETBKMODE, {static_cast<int16_t>(r.U32())});
        break;
      case EMR_SETPOLYFILLMODE:
        out_.Simple(META_SETPOLYFILLMODE, {static_cast<int16_t>(r.U32())});
        break;
      case EMR_SETROP2:
        out_.Simple(META_SETROP2, {static_cast<int16_t>(r.U32())});
        break;
      case EMR_SETSTRETCHBLTMODE:
        out_.Simple(META_SETSTRETCHBLTMODE, {static_cast<int16_t>(r.U32())});
        break;
      case EMR_SETTEXTALIGN:
        out_.Simple(META_SETTEXTALIGN, {static_cast<int16_t>(r.U32())});
        break;
      case EMR_SETTEXTCOLOR:
        Colour(META_SETTEXTCOLOR, r.U32());
        break;
      case EMR_SETBKCOLOR:
        Colour(META_SETBKCOLOR, r.U32());
        break;
      case EMR_SETMAPPERFLAGS:
        Colour(META_SETMAPPERFLAGS, r.U32());
        break;
      case EMR_MOVETOEX: {
        const double x = r.I32(), y = r.I32();
        MoveTo(x, y);
        break;
      }
      case EMR_LINETO: {
        const double x = r.I32(), y = r.I32();
        LineTo({{cur_}, {x, y}});
        break;
      }
      case EMR_RECTANGLE:
      case EMR_ELLIPSE:
      case EMR_ROUNDRECT:
        Shape(rec.type, r);
        break;
      case EMR_ARC:
      case EMR_CHORD:
      case EMR_PIE:
        Arc(rec.type, r);
        break;
      case EMR_POLYGON:
      case EMR_POLYGON16:
      case EMR_POLYLINE:
      case EMR_POLYLINE16:
      case EMR_POLYLINETO:
      case EMR_POLYLINETO16:
      case EMR_POLYBEZIER:
      case EMR_POLYBEZIER16:
      case EMR_POLYBEZIERTO:
      case EMR_POLYBEZIERTO16:
        Poly(rec.type, r);
        break;
      case EMR_POLYPOLYGON:
      case EMR_POLYPOLYGON16:
      case EMR_POLYPOLYLINE:
      case EMR_POLYPOLYLINE16:
        PolyPoly(rec.type, r);
        break;
      case EMR_SETPIXELV: {
        const double x = r.I32(), y = r.I32();
        const uint32_t color = r.U32();
        const TPointF p = Out(x, y);
        const size_t start = out_.Begin(META_SETPIXEL);
        out_.Out().U32(color);
        out_.Out().I16(Clamp16(p.y));
        out_.Out().I16(Clamp16(p.x));
        out_.End(start);
        break;
      }
      case EMR_INTERSECTCLIPRECT:
      case EMR_EXCLUDECLIPRECT: {
        const double l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
        const TPointF a = Out(l, t), c = Out(rr, b);
        out_.Simple(rec.type == EMR_INTERSECTCLIPRECT ? META_INTERSECTCLIPRECT : META_EXCLUDECLIPRECT,
                    {Clamp16(std::max(a.y, c.y)), Clamp16(std::max(a.x, c.x)), Clamp16(std::min(a.y, c.y)),
                     Clamp16(std::min(a.x, c.x))});
        break;
      }
      case EMR_OFFSETCLIPRGN: {
        const double x = r.I32(), y = r.I32();
        const TXForm t = state_.Combined();
        out_.Simple(META_OFFSETCLIPRGN, {Clamp16((x * t.m12 + y * t.m22) * k_), Clamp16((x * t.m11 + y * t.m21) * k_)});
        break;
      }
      case EMR_CREATEPEN: {
        const uint32_t handle = r.U32(), style = r.U32();
        const double width = r.I32();
        r.I32();
        CreatePen(handle, static_cast<uint16_t>(style & 0xFFFF), width, r.U32(), true);
        break;
      }
      case EMR_EXTCREATEPEN: {
        const uint32_t handle = r.U32();
        r.Skip(16);
        const uint32_t style = r.U32(), width = r.U32(), brushStyle = r.U32(), color = r.U32();
        const bool geometric = (style & 0x000F0000) == 0x00010000;
        uint16_t s = static_cast<uint16_t>(style & 0xFF0F);
        if ((s & 0x0F) == 7) s &= 0xFFF0;                                  // a style of the user's own: solid
        if ((s & 0x0F) == 8) s = static_cast<uint16_t>((s & 0xFFF0) | 2);  // alternate: dotted
        if (brushStyle == kBsNull) s = kPsNull;
        CreatePen(handle, s, geometric ? width : 0, color, geometric);
        break;
      }
      case EMR_CREATEBRUSHINDIRECT: {
        const uint32_t handle = r.U32(), style = r.U32(), color = r.U32(), hatch = r.U32();
        const uint16_t s = style == kBsNull || style == kBsHatched ? static_cast<uint16_t>(style) : kBsSolid;
        NewSlot(handle, Kind::kBrush, 0);
        Brush(s, color, static_cast<uint16_t>(hatch));
        break;
      }
      case EMR_CREATEDIBPATTERNBRUSHPT:
      case EMR_CREATEMONOBRUSH: {
        const uint32_t handle = r.U32(), usage = r.U32(), offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(),
                       cbBits = r.U32();
        const std::span<const uint8_t> info = r.At(offBmi, cbBmi), bits = r.At(offBits, cbBits);
        NewSlot(handle, Kind::kBrush, 0);
        const size_t start = out_.Begin(META_DIBCREATEPATTERNBRUSH);
        out_.Out().U16(kBsDibPattern);
        out_.Out().U16(static_cast<uint16_t>(usage));
        out_.Out().Append(info);
        out_.Out().Append(bits);
        out_.End(start);
        break;
      }
      case EMR_EXTCREATEFONTINDIRECTW:
        CreateFont(r);
        break;
      case EMR_SELECTOBJECT:
        Select(r.U32());
        break;
      case EMR_DELETEOBJECT:
        Delete(r.U32());
        break;
      case EMR_BITBLT:
      case EMR_STRETCHBLT:
        Blt(rec.type, r);
        break;
      case EMR_STRETCHDIBITS:
        StretchDiBits(r);
        break;
      case EMR_SETDIBITSTODEVICE:
        SetDiBitsToDevice(r);
        break;
      case EMR_EXTTEXTOUTW:
      case EMR_EXTTEXTOUTA:
        Text(rec.type == EMR_EXTTEXTOUTW, r);
        break;
      case EMR_BEGINPATH:
        inPath_ = true;
        figures_.clear();
        break;
      case EMR_ENDPATH:
        inPath_ = false;
        break;
      case EMR_CLOSEFIGURE:
        if (!figures_.empty()) figures_.back().closed = true;
        break;
      case EMR_ABORTPATH:
      case EMR_SELECTCLIPPATH:  // clipping to a path has no Windows form; the path is used up
        inPath_ = false;
        figures_.clear();
        break;
      case EMR_FILLPATH:
      case EMR_STROKEANDFILLPATH:
      case EMR_STROKEPATH:
        DrawPath(rec.type);
        break;
      default:
        break;
    }
  }

  void Colour(uint16_t function, uint32_t value) {
    const size_t start = out_.Begin(function);
    out_.Out().U32(value);
    out_.End(start);
  }

  // Drawing: a figure of the path being recorded, or Windows records.
  void MoveTo(double x, double y) {
    cur_ = {x, y};
    if (inPath_)
      figures_.push_back({{Out(x, y)}, false});
    else {
      const TPointF p = Out(x, y);
      out_.Simple(META_MOVETO, {Clamp16(p.y), Clamp16(p.x)});
    }
  }

  // Lines from the current position through the points (the first is the current position).
  void LineTo(const std::vector<TPointF>& logical) {
    if (logical.size() < 2) return;
    cur_ = logical.back();
    if (inPath_) {
      if (figures_.empty() || figures_.back().closed) figures_.push_back({{Out(logical[0].x, logical[0].y)}, false});
      for (size_t i = 1; i < logical.size(); ++i) figures_.back().points.push_back(Out(logical[i].x, logical[i].y));
      return;
    }
    if (logical.size() == 2) {
      const TPointF p = Out(logical[1].x, logical[1].y);
      out_.Simple(META_LINETO, {Clamp16(p.y), Clamp16(p.x)});
      return;
    }
    WritePoly(META_POLYLINE, Transform(logical));
    const TPointF p = Out(cur_.x, cur_.y);
    out_.Simple(META_MOVETO, {Clamp16(p.y), Clamp16(p.x)});
  }

  std::vector<TPointF> Transform(const std::vector<TPointF>& logical) const {
    std::vector<TPointF> pts;
    pts.reserve(logical.size());
    for (const TPointF& p : logical) pts.push_back(Out(p.x, p.y));
    return pts;
  }

  // A closed or open figure already in output units.
  void AddFigure(std::vector<TPointF> pts, bool closed) {
    if (pts.empty()) return;
    if (inPath_) {
      figures_.push_back({std::move(pts), closed});
      return;
    }
    WritePoly(closed ? META_POLYGON : META_POLYLINE, pts);
  }

  void WritePoly(uint16_t function, const std::vector<TPointF>& pts) {
    if (pts.empty() || pts.size() > 0x7FFF) return;
    const size_t start = out_.Begin(function);
    out_.Out().I16(static_cast<int16_t>(pts.size()));
    for (const TPointF& p : pts) {
      out_.Out().I16(Clamp16(p.x));
      out_.Out().I16(Clamp16(p.y));
    }
    out_.End(start);
  }

  void WritePolyPolygon(const std::vector<std::vector<TPointF>>& polys) {
    size_t total = 0;
    for (const auto& p : polys) total += p.size();
    if (polys.empty() || polys.size() > 0x7FFF || total == 0) return;
    const size_t start = out_.Begin(META_POLYPOLYGON);
    out_.Out().U16(static_cast<uint16_t>(polys.size()));
    for (const auto& p : polys) out_.Out().U16(static_cast<uint16_t>(std::min<size_t>(p.size(), 0xFFFF)));
    for (const auto& p : polys)
      for (const TPointF& q : p) {
        out_.Out().I16(Clamp16(q.x));
        out_.Out().I16(Clamp16(q.y));
      }
    out_.End(start);
  }

  static std::vector<TPointF> Corners(double l, double t, double r, double b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
  }

  static std::vector<TPointF> EllipsePoints(double l, double t, double r, double b) {
    std::vector<TPointF> pts;
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    for (int i = 0; i < 64; ++i) {
      const double a = i * 2 * std::numbers::pi / 64;
      pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
  }

  void Shape(uint32_t type, TByteReader& r) {
    const double l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
    const bool aligned = state_.Combined().AxisAligned();
    if (inPath_ || !aligned) {
      AddFigure(Transform(type == EMR_ELLIPSE ? EllipsePoints(l, t, rr, b) : Corners(l, t, rr, b)), true);
      return;
    }
    const TPointF a = Out(l, t), c = Out(rr, b);
    const int16_t left = Clamp16(std::min(a.x, c.x)), right = Clamp16(std::max(a.x, c.x)),
                  top = Clamp16(std::min(a.y, c.y)), bottom = Clamp16(std::max(a.y, c.y));
    if (type == EMR_ROUNDRECT) {
      const double w = r.I32(), h = r.I32();
      out_.Simple(META_ROUNDRECT, {Clamp16(h * ScaleY()), Clamp16(w * ScaleX()), bottom, right, top, left});
    } else {
      out_.Simple(type == EMR_RECTANGLE ? META_RECTANGLE : META_ELLIPSE, {bottom, right, top, left});
    }
  }

  void Arc(uint32_t type, TByteReader& r) {
    const double l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
    const double xs = r.I32(), ys = r.I32(), xe = r.I32(), ye = r.I32();
    if (inPath_ || !state_.Combined().AxisAligned()) return;
    const TPointF a = Out(l, t), c = Out(rr, b);
    TPointF s = Out(xs, ys), e = Out(xe, ye);
    // Arcs run counter-clockwise on the page; a mapping that mirrors one axis reverses that.
    const TXForm m = state_.Combined();
    if (m.m11 * m.m22 < 0) std::swap(s, e);
    const uint16_t function = type == EMR_ARC ? META_ARC : type == EMR_PIE ? META_PIE : META_CHORD;
    out_.Simple(function, {Clamp16(e.y), Clamp16(e.x), Clamp16(s.y), Clamp16(s.x), Clamp16(std::max(a.y, c.y)),
                           Clamp16(std::max(a.x, c.x)), Clamp16(std::min(a.y, c.y)), Clamp16(std::min(a.x, c.x))});
  }

  static bool Is16(uint32_t type) { return type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16; }

  static std::vector<TPointF> ReadPoints(TByteReader& r, size_t count, bool sixteen) {
    if (count > r.Remaining() / (sixteen ? 4 : 8)) r.Fail();
    std::vector<TPointF> pts(count);
    for (TPointF& p : pts) {
      p.x = sixteen ? r.I16() : r.I32();
      p.y = sixteen ? r.I16() : r.I32();
    }
    return pts;
  }

  // Cubic Bézier segments from `from` through the control points in threes, as lines.
  static std::vector<TPointF> Flatten(TPointF from, const std::vector<TPointF>& ctrl) {
    std::vector<TPointF> pts{from};
    for (size_t i = 0; i + 2 < ctrl.size(); i += 3) {
      const TPointF p0 = pts.back(), p1 = ctrl[i], p2 = ctrl[i + 1], p3 = ctrl[i + 2];
      for (int s = 1; s <= 16; ++s) {
        const double t = s / 16.0, u = 1 - t;
        pts.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                       u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
      }
    }
    return pts;
  }

  void Poly(uint32_t type, TByteReader& r) {
    r.Skip(16);
    const uint32_t count = r.U32();
    std::vector<TPointF> pts = ReadPoints(r, count, Is16(type));
    if (pts.empty()) return;
    switch (type) {
      case EMR_POLYGON:
      case EMR_POLYGON16:
        AddFigure(Transform(pts), true);
        break;
      case EMR_POLYLINE:
      case EMR_POLYLINE16:
        if (inPath_)
          AddFigure(Transform(pts), false);
        else
          WritePoly(META_POLYLINE, Transform(pts));
        break;
      case EMR_POLYBEZIER:
      case EMR_POLYBEZIER16: {
        const TPointF first = pts.front();
        pts.erase(pts.begin());
        if (inPath_)
          AddFigure(Transform(Flatten(first, pts)), false);
        else
          WritePoly(META_POLYLINE, Transform(Flatten(first, pts)));
        break;
      }
      case EMR_POLYBEZIERTO:
      case EMR_POLYBEZIERTO16:
        LineTo(Flatten(cur_, pts));
        break;
      default:
        pts.insert(pts.begin(), cur_);
        LineTo(pts);
        break;
    }
  }

  void PolyPoly(uint32_t type, TByteReader& r) {
    r.Skip(16);
    const uint32_t polys = r.U32(), total = r.U32();
    if (polys > r.Remaining() / 4) r.Fail();
    std::vector<uint32_t> counts(polys);
    uint64_t sum = 0;
    for (uint32_t& c : counts) sum += c = r.U32();
    if (sum != total) r.Fail();
    const std::vector<TPointF> pts = ReadPoints(r, total, Is16(type));
    std::vector<std::vector<TPointF>> out;
    size_t at = 0;
    for (uint32_t c : counts) {
      out.push_back(Transform(std::vector<TPointF>(pts.begin() + static_cast<ptrdiff_t>(at),
                                                   pts.begin() + static_cast<ptrdiff_t>(at + c))));
      at += c;
    }
    const bool polygon = type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16;
    if (inPath_) {
      for (auto& p : out) figures_.push_back({std::move(p), polygon});
    } else if (polygon) {
      WritePolyPolygon(out);
    } else {
      for (const auto& p : out) WritePoly(META_POLYLINE, p);
    }
  }

  void DrawPath(uint32_t type) {
    std::vector<std::vector<TPointF>> polys;
    for (const Figure& f : figures_) polys.push_back(f.points);
    if (type == EMR_STROKEPATH) {
      for (const Figure& f : figures_) {
        std::vector<TPointF> pts = f.points;
        if (f.closed && !pts.empty()) pts.push_back(pts.front());
        WritePoly(META_POLYLINE, pts);
      }
    } else if (type == EMR_FILLPATH) {
      // A filled path has no outline: the polygons are drawn with the empty pen.
      out_.Simple(META_SELECTOBJECT, {static_cast<int16_t>(StockSlot(kStockObject | 8))});
      WritePolyPolygon(polys);
      if (pen_ >= 0)
        out_.Simple(META_SELECTOBJECT, {static_cast<int16_t>(pen_)});
      else
        out_.Simple(META_SELECTOBJECT, {static_cast<int16_t>(StockSlot(kStockObject | 7))});
    } else {
      WritePolyPolygon(polys);
    }
    figures_.clear();
  }

  // Objects.
  uint16_t NewSlot(uint32_t handle, Kind kind, uint8_t charset) {
    Delete(handle);
    const uint16_t slot = out_.Occupy();
    objects_[handle] = {slot, kind, charset};
    return slot;
  }

  void CreatePen(uint32_t handle, uint16_t style, double width, uint32_t color, bool scaled) {
    NewSlot(handle, Kind::kPen, 0);
    const size_t start = out_.Begin(META_CREATEPENINDIRECT);
    out_.Out().U16(style);
    out_.Out().I16(scaled && width > 0 ? std::max<int16_t>(1, Clamp16(width * Scale())) : 0);
    out_.Out().I16(0);
    out_.Out().U32(color);
    out_.End(start);
  }

  void Brush(uint16_t style, uint32_t color, uint16_t hatch) {
    const size_t start = out_.Begin(META_CREATEBRUSHINDIRECT);
    out_.Out().U16(style);
    out_.Out().U32(color);
    out_.Out().U16(hatch);
    out_.End(start);
  }

  void Font(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
            std::span<const uint8_t> flags, const std::string& face) {
    const size_t start = out_.Begin(META_CREATEFONTINDIRECT);
    for (int32_t v : {height, width, escapement, orientation, weight}) out_.Out().I16(Clamp16(v));
    out_.Out().Append(flags);
    std::string name = face.substr(0, 31);
    name.push_back('\0');
    if (name.size() % 2) name.push_back('\0');
    out_.Out().Append(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    out_.End(start);
  }

  void CreateFont(TByteReader& r) {
    const uint32_t handle = r.U32();
    const double height = r.I32(), width = r.I32();
    const int32_t escapement = r.I32(), orientation = r.I32(), weight = r.I32();
    const std::span<const uint8_t> flags = r.Bytes(8);
    std::string face;
    for (int i = 0; i < 32; ++i) {
      const Char c = r.U16();
      if (c == 0) break;
      face.push_back(static_cast<char>(CharToAnsiByte(c)));
    }
    NewSlot(handle, Kind::kFont, flags[3]);
    Font(static_cast<int32_t>(std::nearbyint(height * ScaleY())),
         static_cast<int32_t>(std::nearbyint(width * ScaleX())), escapement, orientation, weight, flags, face);
  }

  // The slot of a stock object, created the first time it is selected.
  uint16_t StockSlot(uint32_t handle) {
    if (auto it = stock_.find(handle); it != stock_.end()) return it->second;
    const uint32_t n = handle & ~kStockObject;
    const uint16_t slot = out_.Occupy();
    stock_[handle] = slot;
    static constexpr uint32_t kGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (n <= 4)
      Brush(kBsSolid, kGreys[n], 0);
    else if (n == 5)
      Brush(kBsNull, 0, 0);
    else if (n == 18)
      Brush(kBsSolid, 0xFFFFFF, 0);
    else if (n == 6 || n == 7 || n == 8 || n == 19) {
      const size_t start = out_.Begin(META_CREATEPENINDIRECT);
      out_.Out().U16(n == 8 ? kPsNull : 0);
      out_.Out().I16(0);
      out_.Out().I16(0);
      out_.Out().U32(n == 6 ? 0xFFFFFF : 0);
      out_.End(start);
    } else {
      // The system fonts: 12 points of a sans-serif face, or of a fixed one.
      const uint8_t flags[8] = {0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(n == 10 || n == 11 || n == 16 ? 1 : 0)};
      Font(-static_cast<int32_t>(std::nearbyint(16 * k_)), 0, 0, 0, 400, flags, flags[7] ? "Courier New" : "Arial");
    }
    return slot;
  }

  void Select(uint32_t handle) {
    if (handle & kStockObject) {
      const uint32_t n = handle & ~kStockObject;
      if (n == 15 || n > 19) return;  // the palette
      const uint16_t slot = StockSlot(handle);
      if (n >= 6 && n <= 8) pen_ = slot;
      if (n == 19) pen_ = slot;
      if (n >= 10 && n <= 17) charset_ = 0;
      out_.Simple(META_SELECTOBJECT, {static_cast<int16_t>(slot)});
      return;
    }
    auto it = objects_.find(handle);
    if (it == objects_.end()) return;
    if (it->second.kind == Kind::kFont) charset_ = it->second.charset;
    if (it->second.kind == Kind::kPen) pen_ = it->second.slot;
    out_.Simple(META_SELECTOBJECT, {static_cast<int16_t>(it->second.slot)});
  }

  void Delete(uint32_t handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end()) return;
    out_.Simple(META_DELETEOBJECT, {static_cast<int16_t>(it->second.slot)});
    out_.Free(it->second.slot);
    if (pen_ == it->second.slot) pen_ = -1;
    objects_.erase(it);
  }

  // Bitmaps. The destination rectangle in output units, as x, y, width, height (negative when
  // the mapping mirrors it).
  struct Dest {
    int16_t x, y, w, h;
  };
  Dest Rect(double x, double y, double cx, double cy) const {
    const TPointF a = Out(x, y), c = Out(x + cx, y + cy);
    return {Clamp16(a.x), Clamp16(a.y), Clamp16(c.x - a.x), Clamp16(c.y - a.y)};
  }

  void WriteStretchDib(uint32_t rop, uint16_t usage, int32_t xSrc, int32_t ySrc, int32_t cxSrc, int32_t cySrc,
                       const Dest& d, std::span<const uint8_t> info, std::span<const uint8_t> bits) {
    const size_t start = out_.Begin(META_STRETCHDIB);
    TByteWriter& w = out_.Out();
    w.U32(rop);
    w.U16(usage);
    for (int32_t v : {cySrc, cxSrc, ySrc, xSrc}) w.I16(Clamp16(v));
    for (int16_t v : {d.h, d.w, d.y, d.x}) w.I16(v);
    w.Append(info);
    w.Append(bits);
    out_.End(start);
  }

  void Blt(uint32_t type, TByteReader& r) {
    r.Skip(16);
    const double x = r.I32(), y = r.I32(), cx = r.I32(), cy = r.I32();
    const uint32_t rop = r.U32();
    const int32_t xSrc = r.I32(), ySrc = r.I32();
    r.Skip(28);  // source transform, background colour
    r.U32();     // colours of the table
    const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
    int32_t cxSrc = static_cast<int32_t>(cx), cySrc = static_cast<int32_t>(cy);
    if (type == EMR_STRETCHBLT) {
      cxSrc = r.I32();
      cySrc = r.I32();
    }
    const Dest d = Rect(x, y, cx, cy);
    if (cbBmi == 0) {
      const size_t start = out_.Begin(META_PATBLT);
      out_.Out().U32(rop);
      for (int16_t v : {d.h, d.w, d.y, d.x}) out_.Out().I16(v);
      out_.End(start);
      return;
    }
    const std::span<const uint8_t> info = r.At(offBmi, cbBmi), bits = r.At(offBits, cbBits);
    const size_t start = out_.Begin(META_DIBSTRETCHBLT);
    TByteWriter& w = out_.Out();
    w.U32(rop);
    for (int32_t v : {cySrc, cxSrc, ySrc, xSrc}) w.I16(Clamp16(v));
    for (int16_t v : {d.h, d.w, d.y, d.x}) w.I16(v);
    w.Append(info);
    w.Append(bits);
    out_.End(start);
  }

  void StretchDiBits(TByteReader& r) {
    r.Skip(16);
    const double x = r.I32(), y = r.I32();
    const int32_t xSrc = r.I32(), ySrc = r.I32(), cxSrc = r.I32(), cySrc = r.I32();
    const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32(), usage = r.U32(),
                   rop = r.U32();
    const double cx = r.I32(), cy = r.I32();
    WriteStretchDib(rop, static_cast<uint16_t>(usage), xSrc, ySrc, cxSrc, cySrc, Rect(x, y, cx, cy),
                    r.At(offBmi, cbBmi), r.At(offBits, cbBits));
  }

  void SetDiBitsToDevice(TByteReader& r) {
    r.Skip(16);
    const double x = r.I32(), y = r.I32();
    const int32_t xSrc = r.I32(), ySrc = r.I32(), cxSrc = r.I32(), cySrc = r.I32();
    const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32(), usage = r.U32();
    // The bitmap goes to the device pixel for pixel: its size on the page follows the device.
    const TXForm t = state_.Combined();
    const double cx = cxSrc / std::max(1e-9, std::abs(t.m11)), cy = cySrc / std::max(1e-9, std::abs(t.m22));
    WriteStretchDib(0x00CC0020, static_cast<uint16_t>(usage), xSrc, ySrc, cxSrc, cySrc, Rect(x, y, cx, cy),
                    r.At(offBmi, cbBmi), r.At(offBits, cbBits));
  }

  uint8_t TextByte(Char c) const {
    if (charset_ == kSymbolCharset && c >= 0xF000 && c <= 0xF0FF) return static_cast<uint8_t>(c & 0xFF);
    if (charset_ == kSymbolCharset && c < 0x100) return static_cast<uint8_t>(c);
    return CharToAnsiByte(c);
  }

  void Text(bool wide, TByteReader& r) {
    r.Skip(16 + 12);  // bounds, graphics mode, scales
    const double x = r.I32(), y = r.I32();
    const uint32_t chars = r.U32(), offString = r.U32(), options = r.U32();
    double rect[4] = {};
    if (!(options & kEtoNoRect))
      for (double& v : rect) v = r.I32();
    const uint32_t offDx = r.U32();
    if (chars > 0x7FFF) r.Fail();
    std::string text;
    const std::span<const uint8_t> raw = r.At(offString, size_t{chars} * (wide ? 2 : 1));
    for (uint32_t i = 0; i < chars; ++i)
      text.push_back(static_cast<char>(wide ? TextByte(static_cast<Char>(raw[i * 2] | raw[i * 2 + 1] << 8)) : raw[i]));
    std::vector<double> dx;
    const size_t step = options & kEtoPdy ? 8 : 4;
    if (offDx && chars) {
      const std::span<const uint8_t> d = r.At(offDx, chars * step);
      for (uint32_t i = 0; i < chars; ++i) {
        const size_t at = i * step;
        dx.push_back(
            static_cast<int32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24));
      }
    }
    const TPointF p = Out(x, y);
    const uint16_t opts = static_cast<uint16_t>(options & (kEtoOpaque | kEtoClipped));
    const size_t start = out_.Begin(META_EXTTEXTOUT);
    TByteWriter& w = out_.Out();
    w.I16(Clamp16(p.y));
    w.I16(Clamp16(p.x));
    w.I16(static_cast<int16_t>(chars));
    w.U16(opts);
    if (opts) {
      const TPointF a = Out(rect[0], rect[1]), c = Out(rect[2], rect[3]);
      for (double v : {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)})
        w.I16(Clamp16(v));
    }
    w.Append(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (text.size() % 2) w.U8(0);
    // Advances rounded along the line, so that the text keeps its width.
    double along = 0, written = 0;
    const double sx = ScaleX();
    for (double d : dx) {
      along += d * sx;
      const int16_t step16 = Clamp16(along - written);
      w.I16(step16);
      written += step16;
    }
    out_.End(start);
  }

  TWmfWriter out_;
  TDcTransform state_;
  double originX_ = 0, originY_ = 0, width_ = 1, height_ = 1, k_ = 1;
  std::map<uint32_t, Mapped> objects_;
  std::map<uint32_t, uint16_t> stock_;
  uint8_t charset_ = 0;
  int pen_ = -1;  // slot of the selected pen, -1 for the player's default
  std::vector<std::pair<uint8_t, int>> saved_;
  TPointF cur_;
  bool inPath_ = false;
  std::vector<Figure> figures_;
};

}  // namespace

std::vector<uint8_t> WindowsMetafileBits(std::span<const uint8_t> emf) {
  const std::vector<TEmfRecord> records = EmfRecords(emf);
  Converter c(ReadEmfHeader(records.front().bytes));
  return c.Run(records);
}

}  // namespace zortf
