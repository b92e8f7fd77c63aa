#include "rtfout/image_format.h"

#include <algorithm>
#include <cmath>

namespace zortf {

namespace {
// Millimetres of one pixel.
constexpr double kMmPerPixel = 0.264596930676;
// The widest border, in points.
constexpr double kMaxBorderPoints = 3.5;
}  // namespace

uint16_t NearestWord(double v) { return static_cast<uint16_t>(std::clamp(std::nearbyint(v), 0.0, 65535.0)); }

TZoImageFormat::TZoImageFormat(uint16_t x, uint16_t y)
    : FSizeXmm(x * kMmPerPixel), FSizeYmm(y * kMmPerPixel), FSizeX(x), FSizeY(y) {}

void TZoImageFormat::SetSizeXY(uint16_t x, uint16_t y) {
  FSizeX = x;
  FSizeY = y;
  FScaleX = FScaleY = 100;
  FSizeXmm = x * kMmPerPixel;
  FSizeYmm = y * kMmPerPixel;
}

void TZoImageFormat::Rescale(Axis axis, Axis other, uint16_t value) {
  if (value == 0) value = 1;
  if (value == axis.scale) return;
  const double r = static_cast<double>(value) / (axis.scale ? axis.scale : 1);
  axis.scale = value;
  axis.size = NearestWord(axis.size * r);
  axis.mm *= r;
  if (!FProportional) return;
  other.scale = NearestWord(other.scale * r);
  other.size = NearestWord(other.size * r);
  other.mm *= r;
}

void TZoImageFormat::Resize(Axis axis, Axis other, double value) {
  if (!(value > 0) || value == axis.mm) return;
  const double r = axis.mm > 0 ? value / axis.mm : 1;
  axis.mm = value;
  axis.size = NearestWord(axis.size * r);
  axis.scale = NearestWord(axis.scale * r);
  if (!FProportional) return;
  other.mm = std::nearbyint(other.mm * r);
  other.size = NearestWord(other.size * r);
  other.scale = NearestWord(other.scale * r);
}

void TZoImageFormat::Fit(Axis axis, Axis other, uint16_t pixels) {
  if (pixels == 0) pixels = 1;
  Rescale(axis, other, NearestWord(100.0 * pixels / (axis.size ? axis.size : 1)));
}

void TZoImageFormat::SetScaleX(uint16_t value) {
  Rescale({FSizeX, FScaleX, FSizeXmm}, {FSizeY, FScaleY, FSizeYmm}, value);
}
void TZoImageFormat::SetScaleY(uint16_t value) {
  Rescale({FSizeY, FScaleY, FSizeYmm}, {FSizeX, FScaleX, FSizeXmm}, value);
}
void TZoImageFormat::SetSizeXmm(double value) {
  Resize({FSizeX, FScaleX, FSizeXmm}, {FSizeY, FScaleY, FSizeYmm}, value);
}
void TZoImageFormat::SetSizeYmm(double value) {
  Resize({FSizeY, FScaleY, FSizeYmm}, {FSizeX, FScaleX, FSizeXmm}, value);
}
void TZoImageFormat::FitScaleToX(uint16_t x) { Fit({FSizeX, FScaleX, FSizeXmm}, {FSizeY, FScaleY, FSizeYmm}, x); }
void TZoImageFormat::FitScaleToY(uint16_t y) { Fit({FSizeY, FScaleY, FSizeYmm}, {FSizeX, FScaleX, FSizeXmm}, y); }

void TZoImageFormat::SetBorderType(TZoImageBorderType BrType, float BrWidth, uint16_t ColorIndex) {
  FBorder.BrType = BrType < kBorderControlWords.size() ? BrType : 0;
  FBorder.Width = BrWidth;
  const double width = std::clamp(static_cast<double>(BrWidth), 0.0, kMaxBorderPoints);
  FBorderTwips = static_cast<uint8_t>(std::nearbyint(20 * width));
  if (FBorderTwips == 0) FBorder.BrType = 0;
  FBorder.ColorIndex = ColorIndex;
}

}  // namespace zortf
