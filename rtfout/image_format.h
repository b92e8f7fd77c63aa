// How a picture goes into the document: its size in pixels and millimetres, its scale and its
// border. The engine makes one for every picture; the application may change it, or replace it,
// in the OnImageFormat event.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/object.h"

namespace zortf {

// 0 (no border) to 6; see kBorderControlWords.
using TZoImageBorderType = uint8_t;

// The control word of each border type; none for 0.
inline constexpr std::array<std::u16string_view, 7> kBorderControlWords{
    u"", u"\\brdrs", u"\\brdrdb", u"\\brdrth", u"\\brdrsh", u"\\brdrdot", u"\\brdrhair"};

struct TZoImageBorder {
  TZoImageBorderType BrType = 0;
  float Width = 0;          // points
  uint16_t ColorIndex = 0;  // into the component's 16-colour palette
};

class TZoImageFormat : public TObject {
 public:
  // A picture of x by y pixels at 100 percent, proportional, without border; its millimetres are
  // the pixels times 0.264596930676.
  TZoImageFormat(uint16_t x, uint16_t y);

  uint16_t SizeX() const { return FSizeX; }
  uint16_t SizeY() const { return FSizeY; }
  uint16_t ScaleX() const { return FScaleX; }
  uint16_t ScaleY() const { return FScaleY; }
  double SizeXmm() const { return FSizeXmm; }
  double SizeYmm() const { return FSizeYmm; }
  const TZoImageBorder& Border() const { return FBorder; }
  uint8_t BorderTwips() const { return FBorderTwips; }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value) { FProportional = value; }

  // A new scale in percent (0 counts as 1), relative to the current one: the size follows, and
  // with Proportional the other axis too. A current scale that rounding has brought to 0 counts
  // as 1.
  void SetScaleX(uint16_t value);
  void SetScaleY(uint16_t value);
  // A new width (height) in millimetres, when above 0 and different: pixels and scale follow,
  // and with Proportional the other axis, whose millimetres are rounded to whole ones.
  void SetSizeXmm(double value);
  void SetSizeYmm(double value);
  // Sets the scale that makes the picture x (y) pixels wide (high), relative to the current
  // scale: exact only while the scale is 100. 0 counts as 1, and so does a width of 0.
  void FitScaleToX(uint16_t x);
  void FitScaleToY(uint16_t y);
  // A new size in pixels at 100 percent; border and Proportional stay.
  void SetSizeXY(uint16_t x, uint16_t y);
  // The border: its width in points is limited to 3.5, and a border that rounds to 0 twips (a
  // width of at most 0.025 points, or a negative one) is no border. A type above 6 is no border.
  void SetBorderType(TZoImageBorderType BrType, float BrWidth, uint16_t ColorIndex);

 private:
  // The scale of one axis changed by r; `other` is applied when proportional.
  struct Axis {
    uint16_t& size;
    uint16_t& scale;
    double& mm;
  };
  void Rescale(Axis axis, Axis other, uint16_t value);
  void Resize(Axis axis, Axis other, double value);
  void Fit(Axis axis, Axis other, uint16_t pixels);

  double FSizeXmm;
  double FSizeYmm;
  uint16_t FSizeX;
  uint16_t FSizeY;
  uint16_t FScaleX = 100;
  uint16_t FScaleY = 100;
  TZoImageBorder FBorder;
  uint8_t FBorderTwips = 0;
  bool FProportional = true;
};

// The integer nearest to v, halves going to the even neighbour, kept within 0 to 65535.
uint16_t NearestWord(double v);

}  // namespace zortf
