// The picture format an application adjusts in OnImageFormat: its creation, the scale and size
// setters with their rounding (halves to the even neighbour), and the border.
#include <gtest/gtest.h>

#include <functional>

#include "rtfout/image_format.h"

using namespace zortf;

namespace {

struct Fields {
  uint16_t sizeX, sizeY, scaleX, scaleY;
  double mmX, mmY;
  bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << f.sizeX << 'x' << f.sizeY << " at " << f.scaleX << '/' << f.scaleY << "%, " << f.mmX << " x " << f.mmY
            << " mm";
}

Fields Of(const TZoImageFormat& f) { return {f.SizeX(), f.SizeY(), f.ScaleX(), f.ScaleY(), f.SizeXmm(), f.SizeYmm()}; }

constexpr double kMm = 0.264596930676;

TEST(ImageFormat, CreateMeasuresPixelsInMillimetres) {
  TZoImageFormat f(100, 50);
  EXPECT_EQ(Of(f), (Fields{100, 50, 100, 100, 100 * kMm, 50 * kMm}));
  EXPECT_TRUE(f.Proportional());
  EXPECT_EQ(f.Border().BrType, 0);
  EXPECT_EQ(f.Border().Width, 0);
  EXPECT_EQ(f.Border().ColorIndex, 0);
  EXPECT_EQ(f.BorderTwips(), 0);
}

struct ScaleCase {
  const char* what;
  uint16_t x, y;
  std::function<void(TZoImageFormat&)> change;
  Fields expected;
};

TEST(ImageFormat, SettersScaleRelativelyAndRoundHalvesToEven) {
  const ScaleCase cases[] = {
      {"ScaleX 50, proportional: everything halves",
       100,
       50,
       [](TZoImageFormat& f) { f.SetScaleX(50); },
       {50, 25, 50, 50, 50 * kMm, 25 * kMm}},
      {"101 at 50 percent: 50.5 goes down to 50",
       101,
       11,
       [](TZoImageFormat& f) { f.SetScaleX(50); },
       {50, 6, 50, 50, 50.5 * kMm, 5.5 * kMm}},
      {"103 at 50 percent: 51.5 goes up to 52",
       103,
       13,
       [](TZoImageFormat& f) { f.SetScaleX(50); },
       {52, 6, 50, 50, 51.5 * kMm, 6.5 * kMm}},
      {"ScaleY 200, not proportional",
       100,
       50,
       [](TZoImageFormat& f) {
         f.SetProportional(false);
         f.SetScaleY(200);
       },
       {100, 100, 100, 200, 100 * kMm, 100 * kMm}},
      {"relative to the current scale",
       100,
       50,
       [](TZoImageFormat& f) {
         f.SetScaleX(50);
         f.SetScaleX(100);
       },
       {100, 50, 100, 100, 100 * kMm, 50 * kMm}},
      {"a scale of 0 counts as 1",
       100,
       50,
       [](TZoImageFormat& f) { f.SetScaleX(0); },
       {1, 0, 1, 1, 1 * kMm, 0.5 * kMm}},
      {"a scale rounded to 0 counts as 1 when scaled again",
       100,
       100,
       [](TZoImageFormat& f) {
         f.SetProportional(false);
         f.SetScaleY(1);
         f.SetProportional(true);
         f.SetScaleX(40);  // ScaleY: 1 x 0.4 rounds to 0
         f.SetProportional(false);
         f.SetScaleY(30);
       },
       {40, 0, 40, 30, 40 * kMm, 12 * kMm}},
      {"SizeXmm doubled: the other side in whole millimetres",
       100,
       50,
       [](TZoImageFormat& f) { f.SetSizeXmm(200 * kMm); },
       {200, 100, 200, 200, 200 * kMm, 26}},
      {"SizeYmm not above 0 changes nothing",
       100,
       50,
       [](TZoImageFormat& f) {
         f.SetSizeYmm(0);
         f.SetSizeYmm(-3);
       },
       {100, 50, 100, 100, 100 * kMm, 50 * kMm}},
      {"FitScaleToX at 100 percent",
       100,
       50,
       [](TZoImageFormat& f) { f.FitScaleToX(30); },
       {30, 15, 30, 30, 30 * kMm, 15 * kMm}},
      {"FitScaleToX after a scale works relatively",
       100,
       50,
       [](TZoImageFormat& f) {
         f.SetScaleX(50);
         f.FitScaleToX(100);  // 100 x 100 / 50 = 200 percent of the current 50
       },
       {200, 100, 200, 200, 200 * kMm, 100 * kMm}},
      {"FitScaleToY of 0 counts as 1, and so does the scale it rounds to",
       100,
       200,
       [](TZoImageFormat& f) { f.FitScaleToY(0); },
       {1, 2, 1, 1, 1 * kMm, 2 * kMm}},
      {"FitScaleToX on a width of 0 does not divide by it",
       0,
       10,
       [](TZoImageFormat& f) { f.FitScaleToX(5); },
       {0, 50, 500, 500, 0, 50 * kMm}},
      {"SetSizeXY starts again at 100 percent",
       100,
       50,
       [](TZoImageFormat& f) {
         f.SetScaleX(50);
         f.SetSizeXY(30, 20);
       },
       {30, 20, 100, 100, 30 * kMm, 20 * kMm}},
      {"a scale beyond a word stops at 65535",
       1000,
       10,
       [](TZoImageFormat& f) { f.SetScaleX(60000); },
       {65535, 6000, 60000, 60000, 600000 * kMm, 6000 * kMm}},
  };
  for (const ScaleCase& c : cases) {
    TZoImageFormat f(c.x, c.y);
    c.change(f);
    const Fields got = Of(f);
    EXPECT_EQ(got.sizeX, c.expected.sizeX) << c.what;
    EXPECT_EQ(got.sizeY, c.expected.sizeY) << c.what;
    EXPECT_EQ(got.scaleX, c.expected.scaleX) << c.what;
    EXPECT_EQ(got.scaleY, c.expected.scaleY) << c.what;
    EXPECT_NEAR(got.mmX, c.expected.mmX, 1e-9) << c.what;
    EXPECT_NEAR(got.mmY, c.expected.mmY, 1e-9) << c.what;
  }
}

struct BorderCase {
  TZoImageBorderType type;
  float width;
  uint16_t colour;
  TZoImageBorderType typeAfter;
  uint8_t twips;
};

TEST(ImageFormat, BorderWidthIsLimitedAndTooThinMeansNone) {
  const BorderCase cases[] = {
      {1, 0.5f, 5, 1, 10},                        // half a point: 10 twips
      {1, 10, 0, 1, 70},                          // at most 3.5 points
      {3, 3.5f, 2, 3, 70},  {1, 0.02f, 0, 0, 0},  // 0.4 twips round to none
      {2, 0.125f, 0, 2, 2},                       // 2.5 twips: the even neighbour
      {6, 0.375f, 1, 6, 8},                       // 7.5 twips: the even neighbour
      {4, -1, 0, 0, 0},                           // a negative width is no border
      {7, 1, 0, 0, 20},                           // there is no type 7
  };
  for (const BorderCase& c : cases) {
    TZoImageFormat f(10, 10);
    f.SetBorderType(c.type, c.width, c.colour);
    EXPECT_EQ(f.Border().BrType, c.typeAfter) << int{c.type} << " " << c.width;
    EXPECT_EQ(f.Border().Width, c.width) << int{c.type} << " " << c.width;
    EXPECT_EQ(f.Border().ColorIndex, c.colour) << int{c.type} << " " << c.width;
    EXPECT_EQ(f.BorderTwips(), c.twips) << int{c.type} << " " << c.width;
  }
}

TEST(ImageFormat, NearestWordRoundsHalvesToEvenWithinAWord) {
  const std::pair<double, uint16_t> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2},         {50.5, 50},
                                               {51.5, 52}, {-3, 0},  {65535.4, 65535}, {70000, 65535}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(NearestWord(v), expected) << v;
}

}  // namespace
