// Metafile pictures: telling the formats apart by their headers, their sizes, and the canvas
// that draws pictures into a new enhanced metafile.
#include "platform/metafile.h"

#include <cmath>
#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/metafile_convert.h"
#include "platform/screen.h"

namespace zortf {

namespace {

constexpr char16_t kInvalidMetafile[] = u"Invalid metafile";
constexpr int32_t kHundredthsOfMmPerInch = 2540;
constexpr int32_t kTwipsPerInch = 1440;

int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// The standard header of a Windows metafile at the reader's position: 18 bytes (type, header
// size 9, version), or raises.
void ReadWmfHeader(TByteReader& r) {
  const uint16_t type = r.U16(), words = r.U16(), version = r.U16();
  if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300)) r.Fail();
  r.Skip(12);
}

}  // namespace

std::unique_ptr<TMetafile> TMetafile::Load(std::span<const uint8_t> data) {
  std::unique_ptr<TMetafile> m(new TMetafile);
  m->data_.assign(data.begin(), data.end());
  TByteReader r(m->data_, kInvalidMetafile);
  const uint32_t first = r.U32();
  if (first == EMR_HEADER && data.size() >= 88) {
    const TEmfHeader h = ReadEmfHeader(EmfRecords(m->data_).front().bytes);
    m->enhanced_ = true;
    m->mmWidth_ = h.frame[2] - h.frame[0] + 1;
    m->mmHeight_ = h.frame[3] - h.frame[1] + 1;
    if ((h.frame[2] <= h.frame[0] || h.frame[3] <= h.frame[1]) && h.device[0] > 0 && h.device[1] > 0) {
      // No frame: the bounds of the drawing on the reference device.
      m->mmWidth_ = Nearest((h.bounds[2] - h.bounds[0] + 1.0) * h.millimetres[0] * 100 / h.device[0]);
      m->mmHeight_ = Nearest((h.bounds[3] - h.bounds[1] + 1.0) * h.millimetres[1] * 100 / h.device[1]);
    }
    return m;
  }
  if (first == kPlaceableKey) {
    r.U16();
    const int16_t left = r.I16(), top = r.I16(), right = r.I16(), bottom = r.I16();
    const uint16_t inch = r.U16();
    r.Skip(6);
    if (inch == 0) r.Fail();
    m->window_ = {left, top, right, bottom};
    m->unitsPerInch_ = inch;
    ReadWmfHeader(r);
    m->recordsOffset_ = r.Position();
  } else {
    r.Seek(0);
    ReadWmfHeader(r);
    m->recordsOffset_ = r.Position();
    // Without the placeable header the size is the window the records set, in twips as the
    // anisotropic metafiles of word processors mostly have it.
    m->unitsPerInch_ = kTwipsPerInch;
    bool hasExtent = false;
    for (const TWmfRecord& rec : WmfRecords(std::span(m->data_).subspan(m->recordsOffset_))) {
      TByteReader p(rec.params, kInvalidMetafile);
      if (rec.function == META_SETWINDOWORG && p.Remaining() >= 4) {
        const int16_t y = p.I16(), x = p.I16();
        const int32_t w = m->window_.Right - m->window_.Left, h = m->window_.Bottom - m->window_.Top;
        m->window_ = {x, y, x + w, y + h};
      } else if (rec.function == META_SETWINDOWEXT && p.Remaining() >= 4 && !hasExtent) {
        const int16_t y = p.I16(), x = p.I16();
        m->window_.Right = m->window_.Left + x;
        m->window_.Bottom = m->window_.Top + y;
        hasExtent = true;
      }
    }
    if (!hasExtent) r.Fail();
  }
  const int32_t w = std::abs(m->window_.Right - m->window_.Left), h = std::abs(m->window_.Bottom - m->window_.Top);
  m->mmWidth_ = Nearest(static_cast<double>(w) * kHundredthsOfMmPerInch / m->unitsPerInch_);
  m->mmHeight_ = Nearest(static_cast<double>(h) * kHundredthsOfMmPerInch / m->unitsPerInch_);
  return m;
}

int TMetafile::Width() const {
  if (enhanced_) return Nearest(mmWidth_ * 96.0 / kHundredthsOfMmPerInch);
  return Nearest(std::abs(window_.Right - window_.Left) * static_cast<double>(ScreenPixelsPerInch()) / unitsPerInch_);
}

int TMetafile::Height() const {
  if (enhanced_) return Nearest(mmHeight_ * 96.0 / kHundredthsOfMmPerInch);
  return Nearest(std::abs(window_.Bottom - window_.Top) * static_cast<double>(ScreenPixelsPerInch()) / unitsPerInch_);
}

std::vector<uint8_t> TMetafile::EnhancedData() const {
  if (enhanced_) return data_;
  return WmfToEmf(std::span(data_).subspan(recordsOffset_), window_, mmWidth_, mmHeight_);
}

TEnhMetafileCanvas::TEnhMetafileCanvas(int width, int height) : width_(width), height_(height) {
  // A metafile holds no pixels: only its coordinates are limited, to what a Windows metafile
  // can carry.
  const String size = IntToStr(width) + u" x " + IntToStr(height) + u" pixels";
  if (width < 1 || height < 1) throw EInvalidGraphic(u"Metafile of " + size + u" has no area");
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    throw EInvalidGraphic(u"Metafile of " + size + u" is too large (at most " + IntToStr(kMaxPictureSide) +
                          u" on a side)");
  mmWidth_ = Nearest(width * static_cast<double>(kHundredthsOfMmPerInch) / ScreenPixelsPerInch());
  mmHeight_ = Nearest(height * static_cast<double>(kHundredthsOfMmPerInch) / ScreenPixelsPerInch());
}

void TEnhMetafileCanvas::Draw(int x, int y, const TGraphic& graphic) {
  StretchDraw({x, y, x + graphic.Width(), y + graphic.Height()}, graphic);
}

void TEnhMetafileCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  if (graphic.Empty() || rect.Right == rect.Left || rect.Bottom == rect.Top) return;
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) {
    const std::vector<uint8_t> info = bitmap->DibHeader();
    const std::span<const uint8_t> bits = bitmap->DibBits();
    const size_t start = records_.Begin(EMR_STRETCHDIBITS);
    TByteWriter& w = records_.Out();
    for (int32_t v : {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1}) w.I32(v);
    for (int32_t v : {rect.Left, rect.Top, 0, 0, bitmap->Width(), bitmap->Height()}) w.I32(v);
    w.U32(80);
    w.U32(static_cast<uint32_t>(info.size()));
    w.U32(static_cast<uint32_t>(80 + info.size()));
    w.U32(static_cast<uint32_t>(bits.size()));
    w.U32(0);           // the colours are RGB values
    w.U32(0x00CC0020);  // copy the source
    w.I32(rect.Right - rect.Left);
    w.I32(rect.Bottom - rect.Top);
    w.Append(info);
    w.Append(bits);
    records_.End(start);
  } else if (const auto* metafile = dynamic_cast<const TMetafile*>(&graphic)) {
    AppendPlacedEmf(records_, metafile->EnhancedData(), rect.Left, rect.Top, rect.Right - rect.Left,
                    rect.Bottom - rect.Top);
  }
}

void TEnhMetafileCanvas::SetMMSize(int32_t mmWidth, int32_t mmHeight) {
  mmWidth_ = mmWidth;
  mmHeight_ = mmHeight;
}

std::vector<uint8_t> TEnhMetafileCanvas::Bytes() const {
  // The reference device is as many millimetres wide as the picture has hundredths of a
  // millimetre, at a hundred times its pixels: pixels and frame agree exactly.
  TEmfHeader h;
  h.bounds[2] = width_ - 1;
  h.bounds[3] = height_ - 1;
  h.frame[2] = mmWidth_ - 1;
  h.frame[3] = mmHeight_ - 1;
  h.device[0] = width_ * 100;
  h.device[1] = height_ * 100;
  h.millimetres[0] = std::max(1, mmWidth_);
  h.millimetres[1] = std::max(1, mmHeight_);
  return records_.Finish(h);
}

}  // namespace zortf
