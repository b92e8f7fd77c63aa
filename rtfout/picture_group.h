// The parts of a picture's {\pict group: the header text and the data after it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/stream.h"
#include "platform/ustring.h"
#include "rtfout/image_format.h"

namespace zortf {

enum class TZoPictureForm { kEnhancedMetafile, kWindowsMetafile };

// "{\pict\picscalex", the scales, the zero crops, "\picw" and "\pich", the blip word
// ("\emfblip" or "\wmetafile8"), the border's control word, and for a border "\brdrw" with its
// width in twips and "\brdrcf" with `colorNumber`. A Windows metafile is always at 100 percent,
// its size in hundredths of a millimetre from the pixels; an enhanced metafile carries the
// format's scales and its size as 56.69 units a millimetre. The enhanced form ends with the
// goal size in twips, which readers take for the picture's size before its scale; without it they
// read the size as hundredths of a millimetre and show the picture at 57 percent.
String PictureHeader(const TZoImageFormat& format, TZoPictureForm form, int colorNumber);

// The picture's bytes after the header: "\bin", their count and a blank, then the bytes as they
// are; or a blank, then two upper-case hexadecimal digits a byte, all on one line.
void WritePictureData(TStream& out, std::span<const uint8_t> data, bool binary);

}  // namespace zortf
