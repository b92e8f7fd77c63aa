#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/exception.h"
#include "platform/file_descriptor.h"
#include "platform/metafile.h"
#include "platform/picture_codecs.h"

namespace zortf {

namespace {

using Loader = std::unique_ptr<TGraphic> (*)(std::span<const uint8_t>);

template <std::unique_ptr<TBitmap> (*Decode)(std::span<const uint8_t>)>
std::unique_ptr<TGraphic> Raster(std::span<const uint8_t> data) {
  return Decode(data);
}

std::unique_ptr<TGraphic> Metafile(std::span<const uint8_t> data) { return TMetafile::Load(data); }

struct Extension {
  std::u16string_view ext;
  Loader load;
};

// The picture files known by their extension.
constexpr std::array<Extension, 12> kExtensions{{
    {u"bmp", Raster<DecodeBmp>},
    {u"ico", Raster<DecodeIco>},
    {u"cur", Raster<DecodeIco>},
    {u"wmf", Metafile},
    {u"emf", Metafile},
    {u"tif", Raster<DecodeTiff>},
    {u"tiff", Raster<DecodeTiff>},
    {u"jpg", Raster<DecodeJpeg>},
    {u"jpeg", Raster<DecodeJpeg>},
    {u"jpe", Raster<DecodeJpeg>},
    {u"png", Raster<DecodePng>},
    {u"gif", Raster<DecodeGif>},
}};

struct Signature {
  size_t offset;
  std::string_view bytes;
  Loader load;
};

// The formats known by their first bytes (an enhanced metafile by its signature at offset 40).
constexpr std::array<Signature, 12> kSignatures{{
    {0, std::string_view("\xFF\xD8\xFF", 3), Raster<DecodeJpeg>},
    {0, std::string_view("\x89PNG", 4), Raster<DecodePng>},
    {0, std::string_view("GIF8", 4), Raster<DecodeGif>},
    {0, std::string_view("BM", 2), Raster<DecodeBmp>},
    {0, std::string_view("\0\0\1\0", 4), Raster<DecodeIco>},
    {0, std::string_view("\0\0\2\0", 4), Raster<DecodeIco>},
    {0, std::string_view("II*\0", 4), Raster<DecodeTiff>},
    {0, std::string_view("MM\0*", 4), Raster<DecodeTiff>},
    {0, std::string_view("\xD7\xCD\xC6\x9A", 4), Metafile},
    {40, std::string_view(" EMF", 4), Metafile},
    {0, std::string_view("\1\0\x09\0", 4), Metafile},
    {0, std::string_view("\2\0\x09\0", 4), Metafile},
}};

bool Matches(std::span<const uint8_t> data, const Signature& s) {
  return data.size() >= s.offset + s.bytes.size() &&
         std::equal(s.bytes.begin(), s.bytes.end(), data.begin() + static_cast<ptrdiff_t>(s.offset),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// A picture file larger than this is no picture the document could hold.
constexpr int64_t kMaxPictureFileBytes = int64_t{1} << 30;

// The decoder of a picture file, by its name's extension (ASCII case ignored).
Loader LoaderByExtension(const String& fileName) {
  const size_t dot = fileName.find_last_of(u'.');
  const size_t slash = fileName.find_last_of(u'/');
  const String ext = dot == String::npos || (slash != String::npos && dot < slash)
                         ? String()
                         : LowerCaseAscii(fileName.substr(dot + 1));
  const auto known =
      std::find_if(kExtensions.begin(), kExtensions.end(), [&](const Extension& e) { return e.ext == ext; });
  if (known == kExtensions.end())
    throw EInvalidGraphic(u"Unknown picture file extension (" + (ext.empty() ? String() : u"." + ext) + u")");
  return known->load;
}

}  // namespace

void TPicture::LoadFromFile(const String& fileName) {
  // An unknown extension is refused before the file is looked at.
  LoaderByExtension(fileName);
  // A device is not even opened: opening one can do more than reading it would.
  std::error_code error;
  const auto status = std::filesystem::status(StringToUtf8(fileName), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw EFOpenError(u"Cannot open file \"" + fileName + u"\". Not a regular file");
  LoadFromOpenFile(fileName, OpenFile(fileName));
}

void TPicture::LoadFromOpenFile(const String& fileName, const FileDescriptor& file) {
  const Loader load = LoaderByExtension(fileName);
  // Only a regular file: reading a pipe or a device could wait, or never end.
  const int64_t size = RegularFileSize(file, fileName);
  if (size > kMaxPictureFileBytes) throw EInvalidGraphic(u"Picture file is too large");
  const std::vector<uint8_t> bytes = ReadFileBytes(file, size);
  graphic_ = load(bytes);
}

void TPicture::LoadFromBytes(std::span<const uint8_t> data) {
  for (const Signature& s : kSignatures)
    if (Matches(data, s)) {
      graphic_ = s.load(data);
      return;
    }
  throw EInvalidGraphic(u"Unknown picture format");
}

bool TPicture::IsWindowsMetafile() const {
  const auto* m = dynamic_cast<const TMetafile*>(graphic_.get());
  return m && !m->Enhanced();
}

}  // namespace zortf
