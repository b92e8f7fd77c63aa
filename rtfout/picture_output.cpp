// Pictures in the document: a picture file named by a value, a picture blob, or a picture an
// application's function returned, redrawn into an enhanced metafile and written as one {\pict
// group, in the enhanced form or (zoGraphicsWmfCompatible) as a Windows metafile, its bytes in
// hexadecimal or (zoGraphicsBinary) after \bin.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/codepage.h"
#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "platform/metafile.h"
#include "platform/picture_codecs.h"
#include "platform/screen.h"
#include "rtfout/document_writer.h"
#include "rtfout/text_to_rtf.h"
#include "rtfout/image_format.h"
#include "rtfout/picture_group.h"

namespace zortf {

namespace {

// Blobs shorter than this hold no picture.
constexpr size_t kMinBlobBytes = 21;

int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// The colour definition of a palette entry, as the colour table writes it.
String ColorDefinition(const TZoColor& c) {
  return u"\\red" + IntToStr(c.r()) + u"\\green" + IntToStr(c.g()) + u"\\blue" + IntToStr(c.b()) + u";";
}

}  // namespace

// Redraws the picture into an enhanced metafile and writes its {\pict group.
void TZoDocumentWriter::WritePictureGroup(const TPicture& picture, const TZoFieldFormat& fmt, TZoPictureForm form) {
  if (picture.Empty()) return;
  const int ppi = ScreenPixelsPerInch();
  const int w = picture.Width(), h = picture.Height();
  const bool windowsMetafile = picture.IsWindowsMetafile();
  const bool ownSize = windowsMetafile && form == TZoPictureForm::kEnhancedMetafile;
  TEnhMetafileCanvas m(ownSize ? w : std::max(1, Nearest(w * ppi / 96.0)),
                       ownSize ? h : std::max(1, Nearest(h * ppi / 96.0)));
  if (ppi == kDefaultPixelsPerInch)
    m.Draw(0, 0, *picture.Graphic());
  else
    m.StretchDraw({0, 0, m.Width() - 1, m.Height() - 1}, *picture.Graphic());

  const int sx = windowsMetafile ? Nearest(w * 96.0 / ppi) : w, sy = windowsMetafile ? Nearest(h * 96.0 / ppi) : h;
  auto format = std::make_unique<TZoImageFormat>(NearestWord(sx), NearestWord(sy));
  if (settings_.onImageFormat) {
    settings_.onImageFormat(fmt.ImgFmt(), format);
    // A handler that took the format away leaves the picture as it came.
    if (!format) format = std::make_unique<TZoImageFormat>(NearestWord(sx), NearestWord(sy));
  }
  const TZoColorArray& palette = settings_.palette;
  if (format->Border().ColorIndex >= palette.size())
    format->SetBorderType(format->Border().BrType, format->Border().Width, 0);
  m.SetMMSize(std::max(1, Nearest(format->SizeXmm() * 100)), std::max(1, Nearest(format->SizeYmm() * 100)));

  const int colorNumber = targets_.colors->UseColor(ColorDefinition(*palette[format->Border().ColorIndex]));
  const String header = PictureHeader(*format, form, colorNumber);
  format.reset();

  std::vector<uint8_t> data = m.Bytes();
  if (form == TZoPictureForm::kWindowsMetafile) data = WindowsMetafileBits(data);
  WriteText(header);
  WritePictureData(Out(), data, settings_.options.Contains(zoGraphicsBinary));
  Out().WriteBytes("\r}");
}

void TZoDocumentWriter::WriteWmfPicture(const TPicture& picture, const TZoFieldFormat& fmt) {
  WritePictureGroup(picture, fmt, TZoPictureForm::kWindowsMetafile);
}

void TZoDocumentWriter::WriteEmfPicture(const TPicture& picture, const TZoFieldFormat& fmt) {
  WritePictureGroup(picture, fmt, TZoPictureForm::kEnhancedMetafile);
}

void TZoDocumentWriter::WritePictureObject(TPicture& picture, const TZoFieldFormat& fmt, const String& sout) {
  if (settings_.options.Contains(zoGraphicsWmfCompatible))
    WriteWmfPicture(picture, fmt);
  else
    WriteEmfPicture(picture, fmt);
  WriteText(sout);
}

// The value names a picture file, relative to the current folder or, when it is not there, to the
// template's. A file that cannot be loaded, for whatever reason, leaves "#Can't load file " and
// its name as written in the document, and the run goes on; the file is noted with the reason.
void TZoDocumentWriter::WritePictureFromFile(const String& named, const TZoFieldFormat& fmt, const String& sout) {
  auto picture = std::make_unique<TPicture>();
  const String fileName = FileBesideDocument(named, settings_.templateFile);
  try {
    // With a picture folder the file is opened from the folder, refused by the open itself when
    // it lies outside, and read through what was opened: a link changed between a check of the
    // name and the open has no moment to lead outside.
    if (settings_.pictureDir.empty())
      picture->LoadFromFile(fileName);
    else
      picture->LoadFromOpenFile(fileName, OpenFileBeneath(fileName, settings_.pictureDir));
  } catch (const std::exception& e) {
    const auto* known = dynamic_cast<const Exception*>(&e);
    pictureFilesNotLoaded_.emplace(fileName, known ? known->Message() : Utf8ToString(e.what()));
    String text;
    AppendRtfText(text, u"#Can't load file " + named, FormOf(settings_));
    WriteText(text + sout);
    return;
  }
  pictureFilesRead_.insert(fileName);
  WritePictureObject(*picture, fmt, sout);
}

// The field holds a picture. A field that is no blob ends the run (an invalid cast); one that is
// null or too short for a picture leaves only the residual RTF. JPEG data (JFIF in its first 20
// bytes) goes to the JPEG decoder and GIF data (GIF8) to the GIF decoder; anything else is told
// by its first bytes. A picture that cannot be decoded ends the run with the decoder's message.
void TZoDocumentWriter::WritePictureFromBlob(const TField& field, const TZoFieldFormat& fmt, const String& sout) {
  const TBlobBytes bytes = field.AsBytes();
  if (field.IsNull() || bytes.size() < kMinBlobBytes) {
    WriteText(sout);
    return;
  }
  const String head = AnsiToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), 20));
  auto picture = std::make_unique<TPicture>();
  if (head.find(u"GIF8") != String::npos)
    picture->SetGraphic(DecodeGif(bytes));
  else if (head.find(u"JFIF") != String::npos)
    picture->SetGraphic(DecodeJpeg(bytes));
  else
    picture->LoadFromBytes(bytes);
  WritePictureObject(*picture, fmt, sout);
}

}  // namespace zortf
