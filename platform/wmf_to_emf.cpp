// Windows metafile records in their enhanced forms: 16-bit coordinates widened, object slots
// turned into handles, text in the font's character set turned into UTF-16, bitmaps split into
// their header and bits. Records that draw nothing an enhanced metafile can show (palettes,
// regions, escapes, the player's viewport) are left out, and so is a record too short for its
// kind.
#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "platform/metafile_convert.h"

namespace zortf {

namespace {

constexpr char16_t kInvalidMetafile[] = u"Invalid metafile";
constexpr uint16_t kEtoOpaque = 2, kEtoClipped = 4;
constexpr uint32_t kBrushPattern = 3, kBrushDibPattern = 5, kBrushDibPatternPt = 6;

// One entry of the player's object table.
struct WmfObject {
  bool used = false;
  bool drawable = false;  // has an enhanced counterpart (pens, brushes, fonts)
  bool font = false;
  uint8_t charset = 0;
};

// The window origin and extent, which the offset and scale records change relatively.
struct Window {
  int32_t orgX = 0, orgY = 0, extX = 1, extY = 1;
};

class Translator {
 public:
  Translator(TEmfWriter& out, const TRect& window) : out_(out) {
    window_.orgX = window.Left;
    window_.orgY = window.Top;
    window_.extX = window.Right - window.Left ? window.Right - window.Left : 1;
    window_.extY = window.Bottom - window.Top ? window.Bottom - window.Top : 1;
  }

  void Record(const TWmfRecord& rec) {
    TByteReader r(rec.params, kInvalidMetafile);
    switch (rec.function) {
      case META_SETBKMODE:
        out_.Simple(EMR_SETBKMODE, {r.U16()});
        break;
      case META_SETMAPMODE:
        out_.Simple(EMR_SETMAPMODE, {r.U16()});
        break;
      case META_SETROP2:
        out_.Simple(EMR_SETROP2, {r.U16()});
        break;
      case META_SETPOLYFILLMODE:
        out_.Simple(EMR_SETPOLYFILLMODE, {r.U16()});
        break;
      case META_SETSTRETCHBLTMODE:
        out_.Simple(EMR_SETSTRETCHBLTMODE, {r.U16()});
        break;
      case META_SETTEXTALIGN:
        out_.Simple(EMR_SETTEXTALIGN, {r.U16()});
        break;
      case META_SETBKCOLOR:
        out_.Simple(EMR_SETBKCOLOR, {r.I32()});
        break;
      case META_SETTEXTCOLOR:
        out_.Simple(EMR_SETTEXTCOLOR, {r.I32()});
        break;
      case META_SETMAPPERFLAGS:
        out_.Simple(EMR_SETMAPPERFLAGS, {r.I32()});
        break;
      case META_SETWINDOWORG: {
        const int16_t y = r.I16(), x = r.I16();
        window_.orgX = x;
        window_.orgY = y;
        WriteWindowOrg();
        break;
      }
      case META_OFFSETWINDOWORG: {
        const int16_t y = r.I16(), x = r.I16();
        window_.orgX += x;
        window_.orgY += y;
        WriteWindowOrg();
        break;
      }
      case META_SETWINDOWEXT: {
        const int16_t y = r.I16(), x = r.I16();
        if (x == 0 || y == 0) break;
        window_.extX = x;
        window_.extY = y;
        out_.Simple(EMR_SETWINDOWEXTEX, {x, y});
        break;
      }
      case META_SCALEWINDOWEXT: {
        const int16_t yDenom = r.I16(), yNum = r.I16(), xDenom = r.I16(), xNum = r.I16();
        if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) break;
        window_.extX = window_.extX * xNum / xDenom;
        window_.extY = window_.extY * yNum / yDenom;
        out_.Simple(EMR_SCALEWINDOWEXTEX, {xNum, xDenom, yNum, yDenom});
        break;
      }
      case META_SAVEDC:
        saved_.push_back(window_);
        out_.Simple(EMR_SAVEDC, {});
        break;
      case META_RESTOREDC: {
        const int16_t n = r.I16();
        const int depth = static_cast<int>(saved_.size());
        const int keep = n < 0 ? depth + n : n - 1;
        if (keep < 0 || keep >= depth) break;
        window_ = saved_[static_cast<size_t>(keep)];
        saved_.resize(static_cast<size_t>(keep));
        out_.Simple(EMR_RESTOREDC, {n});
        break;
      }
      case META_MOVETO:
      case META_LINETO: {
        const int16_t y = r.I16(), x = r.I16();
        out_.Simple(rec.function == META_MOVETO ? EMR_MOVETOEX : EMR_LINETO, {x, y});
        break;
      }
      case META_RECTANGLE:
      case META_ELLIPSE:
      case META_INTERSECTCLIPRECT:
      case META_EXCLUDECLIPRECT: {
        const int16_t bottom = r.I16(), right = r.I16(), top = r.I16(), left = r.I16();
        const uint32_t type = rec.function == META_RECTANGLE           ? EMR_RECTANGLE
                              : rec.function == META_ELLIPSE           ? EMR_ELLIPSE
                              : rec.function == META_INTERSECTCLIPRECT ? EMR_INTERSECTCLIPRECT
                                                                       : EMR_EXCLUDECLIPRECT;
        out_.Simple(type, {left, top, right, bottom});
        break;
      }
      case META_ROUNDRECT: {
        const int16_t height = r.I16(), width = r.I16(), bottom = r.I16(), right = r.I16(), top = r.I16(),
                      left = r.I16();
        out_.Simple(EMR_ROUNDRECT, {left, top, right, bottom, width, height});
        break;
      }
      case META_ARC:
      case META_PIE:
      case META_CHORD: {
        const int16_t yEnd = r.I16(), xEnd = r.I16(), yStart = r.I16(), xStart = r.I16(), bottom = r.I16(),
                      right = r.I16(), top = r.I16(), left = r.I16();
        const uint32_t type = rec.function == META_ARC ? EMR_ARC : rec.function == META_PIE ? EMR_PIE : EMR_CHORD;
        out_.Simple(type, {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
        break;
      }
      case META_SETPIXEL: {
        const int32_t color = r.I32();
        const int16_t y = r.I16(), x = r.I16();
        out_.Simple(EMR_SETPIXELV, {x, y, color});
        break;
      }
      case META_OFFSETCLIPRGN: {
        const int16_t y = r.I16(), x = r.I16();
        out_.Simple(EMR_OFFSETCLIPRGN, {x, y});
        break;
      }
      case META_POLYGON:
      case META_POLYLINE:
        Poly(r, rec.function == META_POLYGON ? EMR_POLYGON16 : EMR_POLYLINE16);
        break;
      case META_POLYPOLYGON:
        PolyPolygon(r);
        break;
      case META_TEXTOUT:
        TextOut(r);
        break;
      case META_EXTTEXTOUT:
        ExtTextOut(r);
        break;
      case META_CREATEPENINDIRECT: {
        const uint16_t style = r.U16();
        const int16_t width = r.I16();
        r.I16();
        const int32_t color = r.I32();
        out_.Simple(EMR_CREATEPEN, {NewObject(true), style, width, 0, color});
        break;
      }
      case META_CREATEBRUSHINDIRECT: {
        uint32_t style = r.U16();
        const int32_t color = r.I32();
        const uint16_t hatch = r.U16();
        if (style == kBrushPattern || style == kBrushDibPattern || style == kBrushDibPatternPt) style = 0;
        out_.Simple(EMR_CREATEBRUSHINDIRECT, {NewObject(true), static_cast<int32_t>(style), color, hatch});
        break;
      }
      case META_CREATEFONTINDIRECT:
        CreateFont(r);
        break;
      case META_DIBCREATEPATTERNBRUSH:
        PatternBrush(r);
        break;
      case META_CREATEPATTERNBRUSH:
      case META_CREATEPALETTE:
      case META_CREATEREGION:
        NewObject(false);
        break;
      case META_SELECTOBJECT: {
        const uint16_t slot = r.U16();
        if (slot >= objects_.size() || !objects_[slot].drawable) break;
        if (objects_[slot].font) charset_ = objects_[slot].charset;
        out_.Simple(EMR_SELECTOBJECT, {slot + 1});
        break;
      }
      case META_DELETEOBJECT: {
        const uint16_t slot = r.U16();
        if (slot >= objects_.size() || !objects_[slot].used) break;
        if (objects_[slot].drawable) out_.Simple(EMR_DELETEOBJECT, {slot + 1});
        objects_[slot] = WmfObject{};
        break;
      }
      case META_PATBLT: {
        const uint32_t rop = r.U32();
        const int16_t height = r.I16(), width = r.I16(), y = r.I16(), x = r.I16();
        BitBlt(x, y, width, height, rop, 0, 0, 0, 0, {});
        break;
      }
      case META_DIBBITBLT:
        DibBitBlt(r, rec);
        break;
      case META_DIBSTRETCHBLT:
        DibStretchBlt(r, rec);
        break;
      case META_STRETCHDIB: {
        const uint32_t rop = r.U32();
        const uint16_t usage = r.U16();
        const int16_t srcH = r.I16(), srcW = r.I16(), ySrc = r.I16(), xSrc = r.I16(), destH = r.I16(), destW = r.I16(),
                      yDest = r.I16(), xDest = r.I16();
        StretchDib(xDest, yDest, destW, destH, xSrc, ySrc, srcW, srcH, usage, rop, r.Bytes(r.Remaining()));
        break;
      }
      case META_SETDIBTODEV: {
        const uint16_t usage = r.U16();
        r.Skip(4);  // the scan lines given
        const int16_t yDib = r.I16(), xDib = r.I16(), height = r.I16(), width = r.I16(), yDest = r.I16(),
                      xDest = r.I16();
        StretchDib(xDest, yDest, width, height, xDib, yDib, width, height, usage, 0x00CC0020, r.Bytes(r.Remaining()));
        break;
      }
      default:
        break;
    }
  }

 private:
  void WriteWindowOrg() { out_.Simple(EMR_SETWINDOWORGEX, {window_.orgX, window_.orgY}); }

  // Takes the lowest free slot, as the player does; returns the enhanced handle (slot + 1).
  int32_t NewObject(bool drawable) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [](const WmfObject& o) { return !o.used; });
    if (it == objects_.end()) it = objects_.insert(it, WmfObject{});
    *it = WmfObject{true, drawable, false, 0};
    const int32_t handle = static_cast<int32_t>(it - objects_.begin()) + 1;
    out_.UseHandle(static_cast<uint32_t>(handle));
    return handle;
  }

  static void Bounds(TByteWriter& w, const std::vector<int16_t>& xy) {
    int32_t l = 0, t = 0, rr = -1, b = -1;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      if (i == 0 || xy[i] < l) l = xy[i];
      if (i == 0 || xy[i + 1] < t) t = xy[i + 1];
      if (i == 0 || xy[i] > rr) rr = xy[i];
      if (i == 0 || xy[i + 1] > b) b = xy[i + 1];
    }
    w.I32(l);
    w.I32(t);
    w.I32(rr);
    w.I32(b);
  }

  static std::vector<int16_t> Points(TByteReader& r, size_t count) {
    std::vector<int16_t> xy(count * 2);
    for (int16_t& v : xy) v = r.I16();
    return xy;
  }

  void Poly(TByteReader& r, uint32_t type) {
    const int16_t n = r.I16();
    if (n < 1) return;
    const std::vector<int16_t> xy = Points(r, static_cast<size_t>(n));
    const size_t start = out_.Begin(type);
    Bounds(out_.Out(), xy);
    out_.Out().U32(static_cast<uint32_t>(n));
    for (int16_t v : xy) out_.Out().I16(v);
    out_.End(start);
  }

  void PolyPolygon(TByteReader& r) {
    const uint16_t polygons = r.U16();
    std::vector<uint16_t> counts(polygons);
    size_t total = 0;
    for (uint16_t& c : counts) total += c = r.U16();
    if (polygons == 0 || total == 0) return;
    const std::vector<int16_t> xy = Points(r, total);
    const size_t start = out_.Begin(EMR_POLYPOLYGON16);
    Bounds(out_.Out(), xy);
    out_.Out().U32(polygons);
    out_.Out().U32(static_cast<uint32_t>(total));
    for (uint16_t c : counts) out_.Out().U32(c);
    for (int16_t v : xy) out_.Out().I16(v);
    out_.End(start);
  }

  Char ToChar(uint8_t b) const {
    return charset_ == kSymbolCharset ? static_cast<Char>(0xF000 | b) : AnsiByteToChar(b);
  }

  // An EMR_EXTTEXTOUTW record: the reference point, the options and their rectangle, the text
  // and, when the source gave them, the advances of its characters.
  void WriteText(int32_t x, int32_t y, uint16_t options, const int16_t* rect, std::span<const uint8_t> text,
                 const std::vector<int16_t>& dx) {
    const size_t n = text.size();
    const size_t start = out_.Begin(EMR_EXTTEXTOUTW);
    TByteWriter& w = out_.Out();
    w.Zeros(16);  // bounds: not computed
    w.U32(1);     // compatible graphics mode
    w.F32(0);
    w.F32(0);
    w.I32(x);
    w.I32(y);
    w.U32(static_cast<uint32_t>(n));
    const size_t textAt = 76, dxAt = textAt + (n * 2 + 3) / 4 * 4;
    w.U32(static_cast<uint32_t>(textAt));
    w.U32(options);
    for (int i = 0; i < 4; ++i) w.I32(rect ? rect[i] : 0);
    w.U32(dx.size() == n && n > 0 ? static_cast<uint32_t>(dxAt) : 0);
    for (uint8_t b : text) w.U16(ToChar(b));
    while ((w.Size() - start) % 4) w.U8(0);
    if (dx.size() == n)
      for (int16_t d : dx) w.I32(d);
    out_.End(start);
  }

  void TextOut(TByteReader& r) {
    const int16_t length = r.I16();
    if (length <= 0) return;
    const std::span<const uint8_t> text = r.Bytes(static_cast<size_t>(length));
    if (length % 2) r.U8();
    const int16_t y = r.I16(), x = r.I16();
    WriteText(x, y, 0, nullptr, text, {});
  }

  void ExtTextOut(TByteReader& r) {
    const int16_t y = r.I16(), x = r.I16(), length = r.I16();
    const uint16_t options = r.U16();
    int16_t rect[4] = {};
    const bool hasRect = options & (kEtoOpaque | kEtoClipped);
    if (hasRect)
      for (int16_t& v : rect) v = r.I16();
    if (length <= 0) {
      if (hasRect) WriteText(x, y, options, rect, {}, {});
      return;
    }
    const std::span<const uint8_t> text = r.Bytes(static_cast<size_t>(length));
    if (length % 2 && r.Remaining()) r.U8();
    std::vector<int16_t> dx;
    if (r.Remaining() >= static_cast<size_t>(length) * 2) {
      dx.resize(static_cast<size_t>(length));
      for (int16_t& d : dx) d = r.I16();
    }
    WriteText(x, y, options, hasRect ? rect : nullptr, text, dx);
  }

  void CreateFont(TByteReader& r) {
    int16_t metrics[5];
    for (int16_t& v : metrics) v = r.I16();
    uint8_t flags[8];
    for (uint8_t& b : flags) b = r.U8();
    const int32_t handle = NewObject(true);
    objects_[static_cast<size_t>(handle - 1)].font = true;
    objects_[static_cast<size_t>(handle - 1)].charset = flags[3];
    const size_t start = out_.Begin(EMR_EXTCREATEFONTINDIRECTW);
    TByteWriter& w = out_.Out();
    w.I32(handle);
    for (int16_t v : metrics) w.I32(v);
    for (uint8_t b : flags) w.U8(b);
    const std::span<const uint8_t> face = r.Bytes(std::min<size_t>(32, r.Remaining()));
    size_t n = 0;
    for (; n < face.size() && n < 31 && face[n]; ++n) w.U16(AnsiByteToChar(face[n]));
    w.Zeros((32 - n) * 2);
    out_.End(start);
  }

  void WriteDibBrush(uint32_t usage, std::span<const uint8_t> dib) {
    const TDibParts parts = SplitPackedDib(dib);
    const size_t start = out_.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
    TByteWriter& w = out_.Out();
    w.I32(NewObject(true));
    w.U32(usage);
    w.U32(32);
    w.U32(static_cast<uint32_t>(parts.info.size()));
    w.U32(static_cast<uint32_t>(32 + parts.info.size()));
    w.U32(static_cast<uint32_t>(parts.bits.size()));
    w.Append(parts.info);
    w.Append(parts.bits);
    out_.End(start);
  }

  // The pattern is a packed bitmap whatever the style; a plain pattern's colours are RGB.
  void PatternBrush(TByteReader& r) {
    const uint16_t style = r.U16(), usage = r.U16();
    try {
      WriteDibBrush(style == kBrushPattern ? 0 : usage, r.Bytes(r.Remaining()));
    } catch (const EInvalidGraphic&) {
      NewObject(false);
    }
  }

  // EMR_BITBLT, with a source bitmap or (empty `dib`) with the brush alone.
  void BitBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop, int32_t xSrc, int32_t ySrc, int32_t cxSrc,
              int32_t cySrc, std::span<const uint8_t> dib) {
    const bool stretch = !dib.empty() && (cxSrc != cx || cySrc != cy);
    const TDibParts parts = dib.empty() ? TDibParts{} : SplitPackedDib(dib);
    const size_t start = out_.Begin(stretch ? EMR_STRETCHBLT : EMR_BITBLT);
    TByteWriter& w = out_.Out();
    w.Zeros(16);
    for (int32_t v : {x, y, cx, cy}) w.I32(v);
    w.U32(rop);
    w.I32(xSrc);
    w.I32(ySrc);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) w.F32(f);
    w.U32(0);  // background colour
    w.U32(0);  // colours of the table: RGB
    const uint32_t fixed = stretch ? 108 : 100;
    w.U32(dib.empty() ? 0 : fixed);
    w.U32(static_cast<uint32_t>(parts.info.size()));
    w.U32(dib.empty() ? 0 : static_cast<uint32_t>(fixed + parts.info.size()));
    w.U32(static_cast<uint32_t>(parts.bits.size()));
    if (stretch) {
      w.I32(cxSrc);
      w.I32(cySrc);
    }
    w.Append(parts.info);
    w.Append(parts.bits);
    out_.End(start);
  }

  // A record without a bitmap has no words beyond its fixed fields.
  static bool HasBitmap(const TWmfRecord& rec) { return rec.words != static_cast<uint32_t>((rec.function >> 8) + 3); }

  void DibBitBlt(TByteReader& r, const TWmfRecord& rec) {
    const uint32_t rop = r.U32();
    const int16_t ySrc = r.I16(), xSrc = r.I16();
    if (!HasBitmap(rec)) r.I16();
    const int16_t height = r.I16(), width = r.I16(), yDest = r.I16(), xDest = r.I16();
    const std::span<const uint8_t> dib = HasBitmap(rec) ? r.Bytes(r.Remaining()) : std::span<const uint8_t>{};
    BitBlt(xDest, yDest, width, height, rop, xSrc, ySrc, width, height, dib);
  }

  void DibStretchBlt(TByteReader& r, const TWmfRecord& rec) {
    const uint32_t rop = r.U32();
    const int16_t srcH = r.I16(), srcW = r.I16(), ySrc = r.I16(), xSrc = r.I16();
    if (!HasBitmap(rec)) r.I16();
    const int16_t destH = r.I16(), destW = r.I16(), yDest = r.I16(), xDest = r.I16();
    const std::span<const uint8_t> dib = HasBitmap(rec) ? r.Bytes(r.Remaining()) : std::span<const uint8_t>{};
    BitBlt(xDest, yDest, destW, destH, rop, xSrc, ySrc, srcW, srcH, dib);
  }

  void StretchDib(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc, int32_t ySrc, int32_t cxSrc,
                  int32_t cySrc, uint32_t usage, uint32_t rop, std::span<const uint8_t> dib) {
    const TDibParts parts = SplitPackedDib(dib);
    const size_t start = out_.Begin(EMR_STRETCHDIBITS);
    TByteWriter& w = out_.Out();
    w.Zeros(16);
    for (int32_t v : {x, y, xSrc, ySrc, cxSrc, cySrc}) w.I32(v);
    w.U32(80);
    w.U32(static_cast<uint32_t>(parts.info.size()));
    w.U32(static_cast<uint32_t>(80 + parts.info.size()));
    w.U32(static_cast<uint32_t>(parts.bits.size()));
    w.U32(usage);
    w.U32(rop);
    w.I32(cx);
    w.I32(cy);
    w.Append(parts.info);
    w.Append(parts.bits);
    out_.End(start);
  }

  TEmfWriter& out_;
  Window window_;
  std::vector<Window> saved_;
  std::vector<WmfObject> objects_;
  uint8_t charset_ = 0;
};

}  // namespace

std::vector<uint8_t> WmfToEmf(std::span<const uint8_t> records, const TRect& window, int32_t mmWidth,
                              int32_t mmHeight) {
  TEmfWriter out;
  Translator t(out, window);
  out.Simple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
  out.Simple(EMR_SETWINDOWORGEX, {window.Left, window.Top});
  out.Simple(EMR_SETWINDOWEXTEX, {window.Right - window.Left ? window.Right - window.Left : 1,
                                  window.Bottom - window.Top ? window.Bottom - window.Top : 1});
  out.Simple(EMR_SETVIEWPORTORGEX, {0, 0});
  out.Simple(EMR_SETVIEWPORTEXTEX, {mmWidth, mmHeight});
  for (const TWmfRecord& rec : WmfRecords(records)) {
    const size_t before = out.Out().Size();
    try {
      t.Record(rec);
    } catch (const EInvalidGraphic&) {
      // A record too short for its kind draws nothing; what it began to write is taken back.
      out.Out().Bytes().resize(before);
    }
  }
  // One device unit is a hundredth of a millimetre.
  TEmfHeader h;
  h.bounds[2] = h.frame[2] = mmWidth - 1;
  h.bounds[3] = h.frame[3] = mmHeight - 1;
  h.device[0] = h.device[1] = 100000;
  h.millimetres[0] = h.millimetres[1] = 1000;
  return out.Finish(h);
}

}  // namespace zortf
