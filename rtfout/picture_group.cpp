#include "rtfout/picture_group.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zortf {

namespace {
// Hundredths of a millimetre in one pixel; 2540 / 96 would be 26.4583.
constexpr double kHmmPerPixel = 26.4596930676;
// Units of the enhanced form's size in one hundred millimetres: near twips (56.6929 a mm).
constexpr double kUnitsPer100Mm = 5669;

String Nearest(double v) { return IntToStr(static_cast<int64_t>(std::nearbyint(v))); }
}  // namespace

String PictureHeader(const TZoImageFormat& f, TZoPictureForm form, int colorNumber) {
  const bool wmf = form == TZoPictureForm::kWindowsMetafile;
  String h = u"{\\pict\\picscalex" + IntToStr(wmf ? 100 : f.ScaleX()) + u"\\picscaley" +
             IntToStr(wmf ? 100 : f.ScaleY()) + u"\\piccropl0\\piccropr0\\piccropt0\\piccropb0";
  if (wmf) {
    h +=
        u"\\picw" + Nearest(f.SizeX() * kHmmPerPixel) + u"\\pich" + Nearest(f.SizeY() * kHmmPerPixel) + u"\\wmetafile8";
  } else {
    h += u"\\picw" + Nearest(kUnitsPer100Mm * f.SizeXmm() / 100) + u"\\pich" +
         Nearest(kUnitsPer100Mm * f.SizeYmm() / 100) + u"\\emfblip";
  }
  const TZoImageBorder& b = f.Border();
  h += String(kBorderControlWords[b.BrType < kBorderControlWords.size() ? b.BrType : 0]);
  if (b.BrType != 0) h += u"\\brdrw" + IntToStr(f.BorderTwips()) + u"\\brdrcf" + IntToStr(colorNumber);
  if (!wmf) {
    // The goal is the size before the scale that readers apply to it.
    const double sx = f.ScaleX() ? f.ScaleX() : 100, sy = f.ScaleY() ? f.ScaleY() : 100;
    h += u"\\picwgoal" + Nearest(kUnitsPer100Mm * f.SizeXmm() / sx) + u"\\pichgoal" +
         Nearest(kUnitsPer100Mm * f.SizeYmm() / sy);
  }
  return h;
}

void WritePictureData(TStream& out, std::span<const uint8_t> data, bool binary) {
  if (binary) {
    out.WriteBytes("\\bin" + std::to_string(data.size()) + " ");
    out.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    return;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.WriteBytes(" ");
  constexpr size_t kChunk = size_t{1} << 16;
  std::string chunk;
  for (size_t i = 0; i < data.size(); i += kChunk) {
    const std::span<const uint8_t> part = data.subspan(i, std::min(kChunk, data.size() - i));
    chunk.resize(part.size() * 2);
    for (size_t j = 0; j < part.size(); ++j) {
      chunk[j * 2] = kDigits[part[j] >> 4];
      chunk[j * 2 + 1] = kDigits[part[j] & 0x0F];
    }
    out.WriteBytes(chunk);
  }
}

}  // namespace zortf
