// One RGB colour of a colour table, and the default 16-colour palette.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/object.h"

namespace zortf {

class TZoColor : public TObject {
 public:
  TZoColor() = default;
  TZoColor(uint8_t r, uint8_t g, uint8_t b) : fr(r), fg(g), fb(b) {}

  uint8_t r() const { return fr; }
  uint8_t g() const { return fg; }
  uint8_t b() const { return fb; }
  void SetR(uint8_t v) { fr = v; }
  void SetG(uint8_t v) { fg = v; }
  void SetB(uint8_t v) { fb = v; }
  // A Windows colour value: blue * 65536 + green * 256 + red. Writing ignores the bits above 24.
  uint32_t color() const { return static_cast<uint32_t>(fb) << 16 | static_cast<uint32_t>(fg) << 8 | fr; }
  void SetColor(uint32_t value) {
    fr = static_cast<uint8_t>(value & 0xFF);
    fg = static_cast<uint8_t>((value >> 8) & 0xFF);
    fb = static_cast<uint8_t>((value >> 16) & 0xFF);
  }

  uint8_t fr = 0;
  uint8_t fg = 0;
  uint8_t fb = 0;
};

using TZoColorArray = std::vector<std::unique_ptr<TZoColor>>;

struct TZoRGB {
  uint8_t r, g, b;
};

inline constexpr std::array<TZoRGB, 16> kDefaultPalette{{
    {0, 0, 0},     {0, 0, 255},   {0, 255, 255}, {0, 255, 0},     {255, 0, 255},   {255, 0, 0},
    {255, 255, 0}, {255, 255, 255}, {0, 0, 128}, {0, 128, 128},   {0, 128, 0},     {128, 0, 128},
    {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192},
}};

}  // namespace zortf
