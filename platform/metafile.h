// Metafiles: Windows metafiles (with or without the placeable header) and enhanced metafiles as
// pictures, and the enhanced metafile a picture is drawn into before it goes into a document,
// with its conversion to a Windows metafile.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphic.h"
#include "platform/metafile_records.h"

namespace zortf {

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TMetafile : public TGraphic {
 public:
  // Reads a Windows metafile or an enhanced metafile, telling them apart by their headers; raises
  // EInvalidGraphic "Invalid metafile" for anything else. A Windows metafile without the
  // placeable header takes its size from its window extent, at 1440 units an inch.
  static std::unique_ptr<TMetafile> Load(std::span<const uint8_t> data);

  bool Enhanced() const { return enhanced_; }
  // The size in pixels of the screen: a Windows metafile at the screen's pixels per inch as it
  // is now, an enhanced metafile at 96 pixels an inch.
  int Width() const override;
  int Height() const override;
  bool Empty() const override { return Width() <= 0 || Height() <= 0; }
  // The physical size in hundredths of a millimetre.
  int MMWidth() const { return mmWidth_; }
  int MMHeight() const { return mmHeight_; }
  // The bytes as loaded.
  const std::vector<uint8_t>& Data() const { return data_; }
  // The picture as an enhanced metafile: the metafile itself, or a Windows metafile's records
  // translated into their enhanced forms.
  std::vector<uint8_t> EnhancedData() const;

 private:
  TMetafile() = default;

  bool enhanced_ = false;
  std::vector<uint8_t> data_;
  int32_t mmWidth_ = 0, mmHeight_ = 0;
  // Windows metafiles: where the records start, the logical window the picture covers, and the
  // logical units an inch.
  size_t recordsOffset_ = 0;
  TRect window_;
  int32_t unitsPerInch_ = 1440;
};

// An enhanced metafile being drawn, of a size in pixels of the screen (its reference device).
class TEnhMetafileCanvas {
 public:
  // Raises EInvalidGraphic "Metafile of <w> x <h> pixels has no area" for a side below 1, "... is
  // too large (at most 32767 on a side)" above that.
  TEnhMetafileCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws the graphic at its own size with its top left corner at (x, y).
  void Draw(int x, int y, const TGraphic& graphic);
  // Draws the graphic stretched to fill the rectangle from (Left, Top) to (Right, Bottom).
  void StretchDraw(const TRect& rect, const TGraphic& graphic);
  // The physical size in hundredths of a millimetre; until set, the pixels at the screen's
  // resolution. The drawing is scaled to fill it.
  void SetMMSize(int32_t mmWidth, int32_t mmHeight);
  int32_t MMWidth() const { return mmWidth_; }
  int32_t MMHeight() const { return mmHeight_; }

  // The enhanced metafile's bytes.
  std::vector<uint8_t> Bytes() const;

 private:
  int width_, height_;
  int32_t mmWidth_, mmHeight_;
  TEmfWriter records_;
};

// The Windows-metafile form of an enhanced metafile, as the anisotropic mapping mode plays it:
// its window is the enhanced metafile's bounds, and every record is converted into the Windows
// records that draw the same (world transforms applied to the coordinates, paths flattened into
// polygons). Records without a Windows form are left out. Raises EInvalidGraphic for bytes that
// are no enhanced metafile.
std::vector<uint8_t> WindowsMetafileBits(std::span<const uint8_t> emf);

}  // namespace zortf
