// GIF pictures through giflib: the first picture of the file, placed on the file's logical
// screen. The lines are read one at a time, after the sizes have been checked, so a file that
// claims a huge picture is refused before anything is allocated for it.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picture_codecs.h"
#include "platform/ustring.h"

namespace zortf {

namespace {

struct GifInput {
  std::span<const uint8_t> data;
  size_t pos = 0;
};

int GifRead(GifFileType* gif, GifByteType* out, int count) {
  auto* in = static_cast<GifInput*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(count < 0 ? 0 : count), in->data.size() - in->pos);
  std::memcpy(out, in->data.data() + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void Fail(int error) {
  const char* reason = GifErrorString(error);
  throw EInvalidGraphic(u"Invalid GIF picture: " + Utf8ToString(reason ? reason : "unknown error"));
}

// The transparent colour index of a graphic control extension, or -1.
int TransparentIndex(const GifByteType* ext) { return ext[0] >= 4 && (ext[1] & 1) ? ext[4] : -1; }

}  // namespace

std::unique_ptr<TBitmap> DecodeGif(std::span<const uint8_t> data) {
  GifInput input{data, 0};
  int error = 0;
  GifHandle gif(DGifOpen(&input, GifRead, &error));
  if (!gif) Fail(error);
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) Fail(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) throw EInvalidGraphic(u"Invalid GIF picture: the file holds no picture");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) Fail(gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && ext) transparent = TransparentIndex(ext);
      while (ext)
        if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) Fail(gif->Error);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail(gif->Error);
    const GifImageDesc& d = gif->Image;
    const int64_t frameRight = int64_t{d.Left} + d.Width, frameBottom = int64_t{d.Top} + d.Height;
    const int64_t width = std::max<int64_t>(gif->SWidth, frameRight);
    const int64_t height = std::max<int64_t>(gif->SHeight, frameBottom);
    CheckPictureSize(d.Width, d.Height);
    CheckPictureSize(width, height);
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map) throw EInvalidGraphic(u"Invalid GIF picture: the picture has no colours");
    auto bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height));
    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    // Interlaced pictures send every 8th row from 0, every 8th from 4, every 4th from 2, then
    // every 2nd from 1.
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
      for (int y = start; y < d.Height; y += step) {
        if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) Fail(gif->Error);
        for (int x = 0; x < d.Width; ++x) {
          const int index = line[static_cast<size_t>(x)];
          if (index == transparent || index >= map->ColorCount) continue;
          const GifColorType& c = map->Colors[index];
          bitmap->SetPixel(d.Left + x, d.Top + y, {c.Red, c.Green, c.Blue});
        }
      }
    }
    return bitmap;
  }
}

}  // namespace zortf
