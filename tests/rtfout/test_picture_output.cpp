// Pictures in the document, end to end: picture files named by a value, picture blobs, and
// pictures an application's function returns, written as one {\pict group for the options; the
// picture format the handler sees and changes; the failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "expr/udf_list.h"
#include "picture_samples.h"
#include "platform/mem_dataset.h"
#include "platform/metafile.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "render_support.h"
#include "rtfout/image_format.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

// Wraps a tag body in the smallest document the tests need: one font, an optional colour table
// with black as entry 1, and a closing paragraph. Expected values elsewhere depend on this frame:
// what follows a picture ends in \par}, and a border colour the handler adds becomes entry 2.
std::string Document(const std::string& body, bool colourTable = true) {
  return std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}") +
         (colourTable ? "{\\colortbl;\\red0\\green0\\blue0;}" : "") + "\\f0 " + body + "\\par}";
}

// The first {\pict group of a document: its header, its data decoded, the form of the data, and
// the rest of the document after the data.
struct Pict {
  // The text from {\pict up to \bin or, for hexadecimal data, up to the blank before the digits.
  // The \bin word itself is left out, so headers compare alike in both forms.
  std::string header;
  Bytes data;
  bool binary = false;
  std::string after;
};

// Relies on the header holding no blank: the first one after {\pict ends the control words and
// starts the data. Without a {\pict group the result is a default Pict, whose empty header and
// data fail the comparisons made on it.
Pict FirstPicture(const std::string& doc) {
  Pict p;
  const size_t start = doc.find("{\\pict");
  if (start == std::string::npos) return p;
  const size_t bin = doc.find("\\bin", start), blank = doc.find(' ', start);
  size_t end;
  // A \bin beyond the first blank lies in the data or in a later picture, so it says nothing about
  // this group, which is then read as hexadecimal.
  if (bin != std::string::npos && bin < blank) {
    p.binary = true;
    p.header = doc.substr(start, bin - start);
    // The count after \bin is the one reliable end of binary data, since the bytes may themselves
    // contain braces, backslashes or blanks.
    const size_t n = std::stoul(doc.substr(bin + 4, blank - bin - 4));
    p.data.assign(doc.begin() + static_cast<ptrdiff_t>(blank + 1), doc.begin() + static_cast<ptrdiff_t>(blank + 1 + n));
    end = blank + 1 + n;
  } else {
    p.header = doc.substr(start, blank - start);
    end = blank + 1;
    // Two digits make one byte. The carriage return the writer puts after the data is no
    // hexadecimal digit, so it stops the loop and stays at the front of the remaining text.
    while (end + 1 < doc.size() && std::isxdigit(static_cast<unsigned char>(doc[end]))) {
      p.data.push_back(static_cast<uint8_t>(std::stoi(doc.substr(end, 2), nullptr, 16)));
      end += 2;
    }
  }
  p.after = doc.substr(end);
  return p;
}

// Reads four bytes, lowest first, at any offset. The top byte is made unsigned before the shift so
// that a set high bit is not shifted into the sign of an int. The caller must ensure that at + 3
// is inside the data.
int32_t I32(std::span<const uint8_t> b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// The bounds and frame of an enhanced metafile.
std::vector<int32_t> BoundsAndFrame(const Bytes& emf) {
  std::vector<int32_t> v;
  // Offsets 8 to 39 of the header record hold two rectangles of four numbers: the bounds in device
  // pixels, then the frame in hundredths of a millimetre. Both include their last row and column,
  // so a width of 100 pixels shows as 0 to 99.
  for (size_t at = 8; at < 40; at += 4) v.push_back(I32(emf, at));
  return v;
}

class PictureOutput : public ::testing::Test {
 protected:
  // A file in the test's folder; its name as a template literal takes it.
  std::string File(const std::string& name, const Bytes& bytes) {
    WriteBytes(dir / name, bytes);
    return dir / name;
  }
  std::string Logo() {
    return File("logo.bmp", Bmp24(100, 50, [](int x, int y) { return RedBlue(x, y, 100); }));
  }
  // Hides the free function of the same name, hence the qualified call. The same report serves
  // every call in a test, so options and handlers set earlier stay in force until they are
  // replaced.
  std::string Render(const std::string& body, const TDataSetArray& data = {}) {
    return zortf_test::Render(report, Document(body), data);
  }

  TempDir dir;
  TZoRTF report;
};

TEST_F(PictureOutput, WithTheDefaultsAnEnhancedMetafileFollowsBin) {
  // Four backslashes in these literals are two in the template, the mark that opens and closes a
  // tag.
  const std::string doc = Render("A\\\\FIMG('" + Logo() + "')\\\\B");
  const Pict p = FirstPicture(doc);
  // At 96 pixels an inch a pixel is 1440 / 96 = 15 twips, so the 100 x 50 bitmap gives \picw1500
  // and \pich750. The goal sizes are the same because nothing is scaled.
  EXPECT_EQ(
      p.header,
      "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1500\\pich750\\emfblip"
      "\\picwgoal1500\\pichgoal750");
  EXPECT_TRUE(p.binary);
  EXPECT_EQ(p.after, "\r}B\\par}");
  EXPECT_NE(doc.find("\\f0 A{\\pict"), std::string::npos);
  const std::vector<TEmfRecord> records = EmfRecords(p.data);
  // The header record, one record that draws the bitmap, and the end record.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].type, EMR_STRETCHDIBITS);
  // 100 pixels at 96 an inch are 26.458 mm, rounded to 2646 hundredths; the last one included is
  // 2645. The height gives 1323 and so 1322.
  EXPECT_EQ(BoundsAndFrame(p.data), (std::vector<int32_t>{0, 0, 99, 49, 0, 0, 2645, 1322}));
  // The border colour, black, is the template's colour 1 already.
  EXPECT_NE(doc.find("{\\colortbl;\\red0\\green0\\blue0;}"), std::string::npos);
}

TEST_F(PictureOutput, WmfCompatibleInHexadecimal) {
  report.SetOptions(report.Options().With(zoGraphicsWmfCompatible).Without(zoGraphicsBinary));
  const Pict p = FirstPicture(Render("\\\\FIMG('" + Logo() + "')\\\\"));
  // For a Windows metafile the sizes are in hundredths of a millimetre, not twips: 100 pixels give
  // 2646 where the enhanced metafile's header has 1500. There are no goal sizes in this form.
  EXPECT_EQ(p.header,
            "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw2646\\pich1323"
            "\\wmetafile8");
  EXPECT_FALSE(p.binary);
  EXPECT_EQ(p.after, "\r}\\par}");
  // Stops the test before the reads below could run past the end of a short or missing picture.
  ASSERT_GT(p.data.size(), 18u);
  // The standard metafile header starts at once, with no placeable header in front: type 1, a
  // header of 9 words, version 0x0300, each with its low byte first.
  EXPECT_EQ(Bytes(p.data.begin(), p.data.begin() + 6), (Bytes{1, 0, 9, 0, 0, 3}));
  // The header gives the file's length in 16-bit words, so twice that number must equal the
  // decoded byte count.
  EXPECT_EQ(I32(p.data, 6) * 2, static_cast<int32_t>(p.data.size()));
}

TEST_F(PictureOutput, ATemplateWithoutColourTableGetsOneForTheBorderColour) {
  // Calls the free function because the fixture's Render builds its template with a colour table.
  const std::string doc = zortf_test::Render(report, Document("\\\\FIMG('" + Logo() + "')\\\\", false));
  EXPECT_NE(doc.find("{\\colortbl;\\red0\\green0\\blue0;}"), std::string::npos) << doc.substr(0, 120);
}

// Three ways to fail, a missing file, a JPEG cut off in its header and a file that is no picture,
// end alike: a message in place of the picture, after which the rest of the template is still
// written.
TEST_F(PictureOutput, AFileThatCannotBeLoadedLeavesItsNameAndTheRunGoesOn) {
  File("broken.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1});
  File("notes.txt", Bytes{'h', 'i'});
  report.CreateVar(u"Logo", String(u"C:\\dir\\logo.bmp"));
  report.CreateVar(u"Broken", Utf8ToString(dir / "broken.jpg"));
  report.CreateVar(u"Notes", Utf8ToString(dir / "notes.txt"));
  const std::string doc = Render("1\\\\FIMG(Logo{\\i})\\\\2\\\\FIMG(Broken)\\\\3\\\\FIMG(Notes)\\\\4");
  // The message is written as escaped text, so each backslash of the path is doubled, while the
  // tag's residual {\i} follows it as RTF.
  EXPECT_EQ(doc, Document("1#Can't load file C:\\\\dir\\\\logo.bmp{\\i}2#Can't load file " + (dir / "broken.jpg") +
                          "3#Can't load file " + (dir / "notes.txt") + "4"));
  EXPECT_TRUE(report.ExecuteSuccessful());
}

// The pictures a blob may hold and what the document shows for them.
struct BlobCase {
  const char* what;
  TFieldValue value;
  bool picture;  // a {\pict group, else only the residual RTF
};

// The 20 byte case is the start of a bitmap that renders when whole, so its length and not its
// signature must be what leaves it out. A longer blob that cannot be decoded raises an error
// instead, as the next test shows.
TEST_F(PictureOutput, BlobsOfTwentyBytesOrFewerWriteOnlyTheResidual) {
  const Bytes bmp = Bmp24(4, 2, [](int x, int y) { return RedBlue(x, y, 4); });
  const BlobCase cases[] = {
      {"null", std::monostate{}, false},
      {"empty", TBlobBytes{}, false},
      {"20 bytes", TBlobBytes(bmp.begin(), bmp.begin() + 20), false},
      {"a bitmap", TBlobBytes(bmp.begin(), bmp.end()), true},
      {"JFIF",
       EncodeJpeg(8, 8,
                  [](int, int) {
                    return TRgb{0, 128, 0};
                  }),
       true},
      {"GIF8", EncodeGif(4, 2, {{0, 0, 0}, {255, 255, 255}}, Bytes(8, 1)), true},
      {"PNG",
       EncodePng(
           4, 2, [](int, int) { return TRgb{}; }, [](int, int) { return uint8_t{255}; }),
       true},
      {"an enhanced metafile", TEnhMetafileCanvas(10, 10).Bytes(), true},
  };
  for (const BlobCase& c : cases) {
    TMemDataSet qr(u"Qr", {{u"Pic", TFieldType::ftBlob}});
    qr.AppendRecord({c.value});
    const std::string doc = Render("<\\\\FIMG(Qr:Pic{\\b})\\\\>", {&qr});
    if (c.picture) {
      // The residual comes after the brace that closes the picture group, so its formatting is not
      // part of the picture.
      EXPECT_EQ(FirstPicture(doc).after, "\r}{\\b}>\\par}") << c.what;
    } else {
      EXPECT_EQ(doc, Document("<{\\b}>")) << c.what;
    }
  }
}

// Unlike a file that cannot be loaded, which leaves a message in the document, a bad blob raises
// EInvalidGraphic out of the run. The samples have 30 bytes, more than the 20 up to which a blob
// counts as no picture.
TEST_F(PictureOutput, ABlobThatCannotBeDecodedEndsTheRun) {
  Bytes jpeg = EncodeJpeg(8, 8, [](int, int) { return TRgb{}; });
  jpeg.resize(30);  // JFIF in its first bytes, then nothing of a picture
  const std::pair<TBlobBytes, std::u16string_view> cases[] = {
      {jpeg, u"Invalid JPEG picture: JPEG datastream contains no image"},
      {TBlobBytes(30, 'x'), u"Unknown picture format"},
      {[] {
         TBlobBytes gif(30, 0);
         // The error names GIF although the data starts with zeros: the signature at offset 4 is
         // enough to choose the GIF decoder, which then rejects the data.
         std::memcpy(gif.data() + 4, "GIF8", 4);  // the signature not at the start
         return gif;
       }(),
       u"Invalid GIF picture: Data is not in GIF format"},
  };
  for (const auto& [bytes, message] : cases) {
    TMemDataSet qr(u"Qr", {{u"Pic", TFieldType::ftBlob}});
    qr.AppendRecord({bytes});
    EXPECT_THROW_MSG(Render("\\\\FIMG(Qr:Pic)\\\\", {&qr}), EInvalidGraphic, String(message));
    // The text of the error stays readable on the report after the exception has left the run.
    EXPECT_EQ(zortf_test::Utf8(report.LastErrMsg()), zortf_test::Utf8(String(message)));
  }
}

// The field's value looks like a file name, yet it is not loaded as one: a dataset field inside
// FIMG has to be a blob, while a variable's string is taken as a path.
TEST_F(PictureOutput, FimgOnAFieldThatIsNoBlobIsAnInvalidCast) {
  TMemDataSet qr(u"Qr", {{u"Name", TFieldType::ftString}});
  qr.AppendRecord({String(u"logo.bmp")});
  EXPECT_THROW_MSG(Render("\\\\FIMG(Qr:Name)\\\\", {&qr}), EInvalidCast, u"Invalid class typecast");
}

// Writes a picture for a format record the way a function result is written.
class DirectWriter : public TZoRTF {
 public:
  // Stands in for a run by giving the writer an output stream and a fresh colour list before the
  // call. The residual is empty, so the result holds just what the picture itself produces.
  std::string Write(TPicture& picture, const TZoFieldFormat& fmt) {
    TMemoryStream out;
    FOutf = &out;
    FRTFColor = std::make_unique<TZoColorStringList>();
    Writer().WritePictureObject(picture, fmt, u"");
    // The stream is local to this method, so the component must not keep its address.
    FOutf = nullptr;
    return std::string(out.View());
  }
};

TEST_F(PictureOutput, TheHandlerSeesTheTagsPictureFormatIndex) {
  const Bytes bmp = Bmp24(4, 2, [](int x, int y) { return RedBlue(x, y, 4); });
  const std::string file = File("a.bmp", bmp);
  struct IndexCase {
    const char* body;
    TFieldType type;
    int index;
  };
  // The number after the comma is the index. With two numbers the first counts unless it is zero:
  // 2:7 gives 2 and 0:7 gives 7. Without a number the index is 0.
  const IndexCase cases[] = {
      {"\\\\FIMG(Qr:Pic)\\\\", TFieldType::ftBlob, 0},      {"\\\\FIMG(Qr:Pic,4)\\\\", TFieldType::ftBlob, 4},
      {"\\\\FIMG(Qr:Pic, 2:7)\\\\", TFieldType::ftBlob, 2}, {"\\\\FIMG(Qr:Pic,0:7)\\\\", TFieldType::ftBlob, 7},
      {"\\\\Qr:Pic\\\\", TFieldType::ftGraphic, 0},  // a graphic field without FIMG
  };
  for (const IndexCase& c : cases) {
    TMemDataSet qr(u"Qr", {{u"Pic", c.type}});
    qr.AppendRecord({TBlobBytes(bmp.begin(), bmp.end())});
    std::vector<int> seen;
    // The handler refers to this round's list, so each round installs a new one before it renders.
    // Comparing with a list of one element also shows that the handler runs once per picture.
    report.SetOnImageFormat([&seen](int index, std::unique_ptr<TZoImageFormat>&) { seen.push_back(index); });
    Render(c.body, {&qr});
    EXPECT_EQ(seen, std::vector<int>{c.index}) << c.body;
  }
  std::vector<int> seen;
  report.SetOnImageFormat([&seen](int index, std::unique_ptr<TZoImageFormat>&) { seen.push_back(index); });
  Render("\\\\FIMG('" + file + "',3)\\\\");
  EXPECT_EQ(seen, std::vector<int>{3});
  // A function's picture in a tag without FIMG: the format record's index is its precision, 18.
  DirectWriter direct;
  seen.clear();
  direct.SetOnImageFormat([&seen](int index, std::unique_ptr<TZoImageFormat>&) { seen.push_back(index); });
  TPicture picture;
  picture.LoadFromBytes(bmp);
  EXPECT_NE(direct.Write(picture, TZoFieldFormat{}).find("{\\pict"), std::string::npos);
  EXPECT_EQ(seen, std::vector<int>{18});
}

TEST_F(PictureOutput, ABorderAddsItsColourToTheColourTableOnce) {
  // Type 1 is written as \brdrs, the width of 0.5 points as 10 twips in \brdrw10, and colour 5 is
  // red. Black already holds entry 1 of the colour table, so red becomes entry 2 and the header
  // says \brdrcf2.
  report.SetOnImageFormat([](int, std::unique_ptr<TZoImageFormat>& f) { f->SetBorderType(1, 0.5f, 5); });
  const std::string logo = Logo();
  const std::string doc = Render("\\\\FIMG('" + logo + "')\\\\\\\\FIMG('" + logo + "')\\\\");
  EXPECT_NE(doc.find("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"), std::string::npos);
  const Pict p = FirstPicture(doc);
  EXPECT_EQ(
      p.header,
      "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1500\\pich750\\emfblip"
      "\\brdrs\\brdrw10\\brdrcf2\\picwgoal1500\\pichgoal750");
  // The second picture refers to entry 2 as well, so the same colour is looked up and not appended
  // again.
  EXPECT_EQ(FirstPicture(p.after).header, p.header);
}

TEST_F(PictureOutput, ABorderColourOutsideThePaletteIsBlack) {
  // Index 16 has no colour and falls back to black, which the template already has as entry 1. The
  // width of 1 point becomes \brdrw20.
  report.SetOnImageFormat([](int, std::unique_ptr<TZoImageFormat>& f) { f->SetBorderType(2, 1, 16); });
  const Pict p = FirstPicture(Render("\\\\FIMG('" + Logo() + "')\\\\"));
  EXPECT_NE(p.header.find("\\emfblip\\brdrdb\\brdrw20\\brdrcf1\\"), std::string::npos) << p.header;
}

TEST_F(PictureOutput, TheHandlerScalesOrReplacesTheFormat) {
  const std::string logo = Logo();
  report.SetOnImageFormat([](int, std::unique_ptr<TZoImageFormat>& f) { f->SetScaleX(50); });
  Pict p = FirstPicture(Render("\\\\FIMG('" + logo + "')\\\\"));
  // Setting the horizontal scale alone changes the vertical one too. \picw and \pich carry the
  // scaled size, 1500 x 50% = 750, while the goal sizes keep the unscaled one.
  EXPECT_EQ(p.header,
            "{\\pict\\picscalex50\\picscaley50\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw750\\pich375\\emfblip"
            "\\picwgoal1500\\pichgoal750");
  // The metafile's physical size is the scaled one; its pixels stay.
  EXPECT_EQ(BoundsAndFrame(p.data), (std::vector<int32_t>{0, 0, 99, 49, 0, 0, 1322, 660}));

  // The handler may put its own object in place of the one it was given. The 10 x 5 pixels of the
  // new format decide the size, 10 x 15 = 150 twips by 75, whatever the bitmap measures.
  report.SetOnImageFormat([](int, std::unique_ptr<TZoImageFormat>& f) { f = std::make_unique<TZoImageFormat>(10, 5); });
  p = FirstPicture(Render("\\\\FIMG('" + logo + "')\\\\"));
  EXPECT_NE(p.header.find("\\picw150\\pich75\\emfblip"), std::string::npos) << p.header;
  EXPECT_EQ(BoundsAndFrame(p.data), (std::vector<int32_t>{0, 0, 99, 49, 0, 0, 264, 131}));

  // A handler that leaves no format is allowed: the picture is written at its own size, as without
  // a handler.
  report.SetOnImageFormat([](int, std::unique_ptr<TZoImageFormat>& f) { f.reset(); });
  p = FirstPicture(Render("\\\\FIMG('" + logo + "')\\\\"));
  EXPECT_NE(p.header.find("\\picw1500\\pich750\\emfblip"), std::string::npos) << p.header;
}

TEST_F(PictureOutput, TheScreensResolutionSizesTheMetafile) {
  // The resolution is shared by the whole process, so it is set back to 96 right after both
  // pictures are rendered; other tests compute their sizes from that value.
  SetScreenPixelsPerInch(192);
  const std::string logo = Logo();
  const std::string wmf = File("a.wmf", [] {
    TWmfWriter w;
    w.Simple(META_RECTANGLE, {100, 100, 0, 0});
    return PlaceableWmf(0, 0, 1440, 720, 1440, w);  // an inch by half an inch
  }());
  Pict bitmap = FirstPicture(Render("\\\\FIMG('" + logo + "')\\\\"));
  Pict metafile = FirstPicture(Render("\\\\FIMG('" + wmf + "')\\\\"));
  SetScreenPixelsPerInch(96);
  // The bitmap is drawn over twice its pixels; its size at 96 pixels an inch stays.
  EXPECT_NE(bitmap.header.find("\\picw1500\\pich750\\emfblip"), std::string::npos) << bitmap.header;
  // 100 pixels drawn at twice the resolution cover 0 to 199, but the frame still says 2645, the
  // physical size at 96 pixels an inch.
  EXPECT_EQ(BoundsAndFrame(bitmap.data), (std::vector<int32_t>{0, 0, 199, 99, 0, 0, 2645, 1322}));
  // The Windows metafile is 192 x 96 pixels on this screen, 96 x 48 at 96 an inch.
  EXPECT_NE(metafile.header.find("\\picw1440\\pich720\\emfblip"), std::string::npos) << metafile.header;
  // One inch is 2540 hundredths of a millimetre and half an inch 1270, each less one in the frame.
  EXPECT_EQ(BoundsAndFrame(metafile.data), (std::vector<int32_t>{0, 0, 191, 95, 0, 0, 2539, 1269}));
}

TEST_F(PictureOutput, AnEmptyPictureWritesNothingButTheResidual) {
  DirectWriter direct;
  TPicture empty;
  // Not even an empty {\pict group appears. The residual passed here is empty, so the whole output
  // is.
  EXPECT_EQ(direct.Write(empty, TZoFieldFormat{}), "");
}

// A picture an application's function returns: LOGO() loads the test's bitmap into the picture
// the engine hands it.
TEST_F(PictureOutput, AFunctionsPictureCarriesTheTagsFormatIndex) {
  const String logo = Utf8ToString(Logo());
  TZoUDFList list;
  TZoUDF* f = list.Functions().Add();
  f->SetName(u"LOGO");
  f->SetArgMinCount(0);
  f->SetArgMaxCount(0);
  f->SetResultType(udfrTPicture);
  f->SetOnCalculate([&logo](TObject*, const TZoUDFArgs&, int32_t, TObject* result) {
    // The cast relies on the declared result type, udfrTPicture, for which the engine passes a
    // picture. The function fills that object and does not create one.
    static_cast<TPicture*>(result)->LoadFromFile(logo);
  });
  report.SetUDFList(&list);
  struct IndexCase {
    const char* body;
    int index;
  };
  // Used alone, the function's tag takes its index from the format record, 18 by default. Inside
  // FIMG the tag's own number counts, and it is 0 when none is given.
  for (const IndexCase& c : {IndexCase{"\\\\LOGO()\\\\", 18}, IndexCase{"\\\\FIMG(LOGO())\\\\", 0},
                             IndexCase{"\\\\FIMG(LOGO(), 3)\\\\", 3}}) {
    std::vector<int> seen;
    report.SetOnImageFormat([&seen](int index, std::unique_ptr<TZoImageFormat>&) { seen.push_back(index); });
    const Pict p = FirstPicture(Render(c.body));
    EXPECT_EQ(seen, std::vector<int>{c.index}) << c.body;
    EXPECT_EQ(p.after, "\r}\\par}") << c.body;
  }
  // The list is a local variable and the report, a member of the fixture, outlives it, so the link
  // must be cut before the list is destroyed.
  report.SetUDFList(nullptr);
}

}  // namespace
