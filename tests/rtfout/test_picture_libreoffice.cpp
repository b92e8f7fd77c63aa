// LibreOffice as the reader of our pictures: each kind of source (JPEG, PNG, bitmap, Windows
// metafile, enhanced metafile), written as an enhanced metafile and as a Windows metafile, in
// hexadecimal and after \bin, is converted to PDF; poppler's pdfimages then finds one image per
// picture and tells the size it is shown at, which must be the picture's stated size. Pictures
// from real documents must keep their text. Skipped where LibreOffice or poppler is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "libreoffice.h"
#include "corpus_files.h"
#include "picture_samples.h"
#include "platform/metafile.h"
#include "render_support.h"
#include "rtfout/image_format.h"

using namespace zortf;
using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

bool PopplerInstalled() {
  return std::system("command -v pdfimages >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

std::string Output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// One image of a PDF as pdfimages lists it: its pixels and the size it is shown at.
struct Shown {
  int width, height;
  double mmWidth, mmHeight;
};

std::vector<Shown> ImagesOf(const fs::path& pdf) {
  std::vector<Shown> images;
  std::istringstream lines(Output("pdfimages -list '" + pdf.string() + "'"));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string page, num, type, color, comp, bpc, enc, interp, object, id;
    int w = 0, h = 0;
    double xppi = 0, yppi = 0;
    f >> page >> num >> type >> w >> h >> color >> comp >> bpc >> enc >> interp >> object >> id >> xppi >> yppi;
    if (type == "image" && xppi > 0 && yppi > 0) images.push_back({w, h, w / xppi * 25.4, h / yppi * 25.4});
  }
  return images;
}

// A source picture: its file, the bitmap inside it, and the size it must be shown at.
struct Source {
  std::string file;
  Bytes bytes;
  int width, height;  // of the bitmap LibreOffice finds in the PDF
  double mmWidth, mmHeight;
};

Bytes WmfSource() {
  // An inch by half an inch (1440 units an inch) filled by a 30 x 20 bitmap, with an ellipse.
  const Bytes bmp = Bmp24(30, 20, [](int x, int y) { return RedBlue(x, y, 30); });
  TWmfWriter w;
  w.Simple(META_SETWINDOWORG, {0, 0});
  w.Simple(META_SETWINDOWEXT, {720, 1440});
  const size_t at = w.Begin(META_STRETCHDIB);
  w.Out().U32(0x00CC0020);
  for (int16_t v : {0, 20, 30, 0, 0, 720, 1440, 0, 0}) w.Out().I16(v);
  w.Out().Append(std::span(bmp).subspan(14));
  w.End(at);
  w.Simple(META_ELLIPSE, {600, 1300, 100, 100});
  return PlaceableWmf(0, 0, 1440, 720, 1440, w);
}

Bytes EmfSource() {
  // 30 x 20 millimetres on a device of 100 pixels a millimetre, filled by a 40 x 30 bitmap.
  TBitmap bitmap(40, 30);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 30; ++y) bitmap.SetPixel(x, y, {0, 128, 0});
  TEmfWriter w;
  const std::vector<uint8_t> info = bitmap.DibHeader();
  const size_t at = w.Begin(EMR_STRETCHDIBITS);
  for (int32_t v : {0, 0, 2999, 1999, 0, 0, 0, 0, 40, 30}) w.Out().I32(v);
  w.Out().U32(80);
  w.Out().U32(40);
  w.Out().U32(120);
  w.Out().U32(static_cast<uint32_t>(bitmap.DibBits().size()));
  w.Out().U32(0);
  w.Out().U32(0x00CC0020);
  w.Out().I32(3000);
  w.Out().I32(2000);
  w.Out().Append(info);
  w.Out().Append(bitmap.DibBits());
  w.End(at);
  w.Simple(EMR_RECTANGLE, {500, 500, 2500, 1500});
  TEmfHeader h;
  h.bounds[2] = h.frame[2] = 2999;
  h.bounds[3] = h.frame[3] = 1999;
  h.device[0] = 3000;
  h.device[1] = 2000;
  h.millimetres[0] = 30;
  h.millimetres[1] = 20;
  return w.Finish(h);
}

std::vector<Source> Sources() {
  auto px = [](int width) { return [width](int x, int y) { return RedBlue(x, y, width); }; };
  constexpr double kMmPerPixel = 25.4 / 96;
  return {
      {"photo.jpg", EncodeJpeg(120, 60, px(120)), 120, 60, 120 * kMmPerPixel, 60 * kMmPerPixel},
      {"mark.png", EncodePng(80, 40, px(80), [](int x, int) { return static_cast<uint8_t>(x < 40 ? 255 : 128); }), 80,
       40, 80 * kMmPerPixel, 40 * kMmPerPixel},
      {"logo.bmp", Bmp24(100, 50, px(100)), 100, 50, 100 * kMmPerPixel, 50 * kMmPerPixel},
      {"drawing.wmf", WmfSource(), 30, 20, 25.4, 12.7},
      {"drawing.emf", EmfSource(), 40, 30, 30, 20},
  };
}

class PictureInLibreOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LibreOfficeInstalled() || !PopplerInstalled()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
  }

  // A document with one picture a paragraph, rendered under the options.
  fs::path Write(const std::string& name, const std::vector<Source>& sources, TZoRTFOptions options,
                 const TZoOnImageFormat& handler = {}) {
    std::string body;
    for (const Source& s : sources) {
      WriteBytes(dir / s.file, s.bytes);
      body += "\\pard \\\\FIMG('" + (dir / s.file) + "')\\\\\\par\n";
    }
    TZoRTF report;
    report.SetOptions(options);
    report.SetOnImageFormat(handler);
    const std::string doc = Render(report, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + body + "}");
    std::ofstream(dir / name, std::ios::binary) << doc;
    return dir / name;
  }

  std::vector<fs::path> ToPdf(const std::vector<fs::path>& documents) {
    EXPECT_TRUE(ConvertToPdf(documents, dir.path(), dir.path() / "profile"));
    std::vector<fs::path> pdfs;
    for (const fs::path& d : documents) pdfs.push_back(dir.path() / (d.stem().string() + ".pdf"));
    return pdfs;
  }

  TempDir dir;
};

TEST_F(PictureInLibreOffice, EveryKindInEveryFormShowsAtItsStatedSize) {
  const std::vector<Source> sources = Sources();
  const TZoRTFOptions base = TZoRTFOptions{}.With(zoDotAsColon);
  const std::pair<const char*, TZoRTFOptions> forms[] = {
      {"emf-bin", base.With(zoGraphicsBinary)},
      {"emf-hex", base},
      {"wmf-bin", base.With(zoGraphicsBinary).With(zoGraphicsWmfCompatible)},
      {"wmf-hex", base.With(zoGraphicsWmfCompatible)},
  };
  std::vector<fs::path> documents;
  for (const auto& [name, options] : forms) documents.push_back(Write(std::string(name) + ".rtf", sources, options));
  const std::vector<fs::path> pdfs = ToPdf(documents);
  for (size_t f = 0; f < pdfs.size(); ++f) {
    SCOPED_TRACE(forms[f].first);
    const std::vector<Shown> images = ImagesOf(pdfs[f]);
    ASSERT_EQ(images.size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
      const Source& s = sources[i];
      SCOPED_TRACE(s.file);
      EXPECT_EQ(images[i].width, s.width);
      EXPECT_EQ(images[i].height, s.height);
      EXPECT_NEAR(images[i].mmWidth, s.mmWidth, s.mmWidth * 0.02);
      EXPECT_NEAR(images[i].mmHeight, s.mmHeight, s.mmHeight * 0.02);
    }
  }
}

TEST_F(PictureInLibreOffice, AScaleFromTheHandlerIsAppliedOnce) {
  const std::vector<Source> sources{Sources()[2]};
  const auto half = [](int, std::unique_ptr<TZoImageFormat>& f) { f->SetScaleX(50); };
  const TZoRTFOptions base = TZoRTFOptions{}.With(zoDotAsColon).With(zoGraphicsBinary);
  const std::vector<fs::path> pdfs = ToPdf({Write("half-emf.rtf", sources, base, half),
                                            Write("half-wmf.rtf", sources, base.With(zoGraphicsWmfCompatible), half)});
  for (const fs::path& pdf : pdfs) {
    SCOPED_TRACE(pdf.filename().string());
    const std::vector<Shown> images = ImagesOf(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].mmWidth, sources[0].mmWidth / 2, 0.3);
    EXPECT_NEAR(images[0].mmHeight, sources[0].mmHeight / 2, 0.3);
  }
}

TEST_F(PictureInLibreOffice, PicturesFromRealDocumentsKeepTheirText) {
  const fs::path shared = zortf_test::SharedPicturesDir();
  const std::pair<const char*, const char*> samples[] = {{"pict001.emf", "Sample Word Document Title"},
                                                         {"pict019.wmf", "edge cutoff frequency"}};
  std::vector<Source> sources;
  for (const auto& [file, text] : samples)
    if (fs::exists(shared / file)) sources.push_back({file, ReadBytes(shared / file), 0, 0, 0, 0});
  if (sources.empty()) GTEST_SKIP() << "no shared pictures";
  const TZoRTFOptions base = TZoRTFOptions{}.With(zoDotAsColon).With(zoGraphicsBinary);
  const std::vector<fs::path> pdfs =
      ToPdf({Write("real-emf.rtf", sources, base), Write("real-wmf.rtf", sources, base.With(zoGraphicsWmfCompatible))});
  // Letters may be placed one by one, so the text is compared without its blanks.
  auto letters = [](std::string s) {
    std::erase_if(s, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    return s;
  };
  for (const fs::path& pdf : pdfs) {
    const std::string text = letters(Output("pdftotext '" + pdf.string() + "' -"));
    for (const auto& [file, expected] : samples)
      if (fs::exists(shared / file)) {
        EXPECT_NE(text.find(letters(expected)), std::string::npos) << pdf.filename() << ": " << file;
      }
  }
}

}  // namespace
