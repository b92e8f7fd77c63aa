// The translations between the two metafile formats and the placing of one enhanced metafile
// inside another, which the metafile pictures and the canvas build on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/metafile.h"
#include "platform/metafile_records.h"

namespace zortf {

// Appends the drawing of an enhanced metafile to `out`, placed so that its frame fills the
// rectangle (left, top, width, height) of out's device. The records keep their own world
// transforms; their mapping mode is rewritten to include the placing, their object handles are
// moved past those `out` already uses, and the whole goes between SaveDC and RestoreDC so that
// nothing of its state remains. EMF+ comments are left out: readers that prefer them would not
// see the placing.
void AppendPlacedEmf(TEmfWriter& out, std::span<const uint8_t> emf, double left, double top, double width,
                     double height);

// A Windows metafile's records (after its header) as an enhanced metafile whose frame is
// mmWidth x mmHeight hundredths of a millimetre and onto which the logical `window` is mapped
// (the metafile's own window records still change it, as a player lets them).
std::vector<uint8_t> WmfToEmf(std::span<const uint8_t> records, const TRect& window, int32_t mmWidth, int32_t mmHeight);

}  // namespace zortf
