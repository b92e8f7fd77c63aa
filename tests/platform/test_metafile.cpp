// Metafiles: loading Windows and enhanced metafiles and their sizes, the enhanced metafile a
// picture is drawn into (its header and records), placing one metafile inside another under
// every mapping mode, and the conversion into a Windows metafile.
#include <gtest/gtest.h>

#include <filesystem>

#include "picture_samples.h"
#include "corpus_files.h"
#include "platform/metafile.h"
#include "platform/screen.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

// One record of a Windows metafile: its function and its parameters as 16-bit words.
struct WmfRec {
  uint16_t function;
  // Signed words let negative coordinates stand as they are in the expected lists. A word of
  // 0x8000 or more reads as negative too, so 0xFF00 appears as -256 and 0xFFFF as -1.
  std::vector<int16_t> words;
  bool operator==(const WmfRec&) const = default;
};

// Picked up by the EXPECT macros to print a failing record. The stream returns to decimal after
// the function number, so the words read as the tests write them.
std::ostream& operator<<(std::ostream& os, const WmfRec& r) {
  os << std::hex << "0x" << r.function << std::dec << " {";
  for (int16_t w : r.words) os << w << ' ';
  return os << '}';
}

// Skips the 18 bytes of the standard header, so the input must start with that header and not with
// a placeable one.
std::vector<WmfRec> ListWmf(const Bytes& wmf) {
  std::vector<WmfRec> list;
  for (const TWmfRecord& r : WmfRecords(std::span(wmf).subspan(18))) {
    WmfRec rec{r.function, {}};
    // Joins little-endian byte pairs; the bound i + 1 leaves out an odd last byte instead of
    // reading past the parameters.
    for (size_t i = 0; i + 1 < r.params.size(); i += 2)
      rec.words.push_back(static_cast<int16_t>(r.params[i] | r.params[i + 1] << 8));
    list.push_back(rec);
  }
  return list;
}

// The records of a converted metafile that draw, without the bitmaps' bytes.
std::vector<WmfRec> Drawing(const Bytes& wmf, std::initializer_list<uint16_t> functions) {
  std::vector<WmfRec> out;
  // Order and duplicates are those of the metafile, not of the filter list, so a comparison with
  // the result also checks the sequence of the records.
  for (WmfRec r : ListWmf(wmf))
    if (std::find(functions.begin(), functions.end(), r.function) != functions.end()) out.push_back(r);
  return out;
}

int32_t I32(std::span<const uint8_t> b, size_t at) {
  // The top byte becomes unsigned before the shift, since a byte of 0x80 or more would not fit a
  // signed int there. Stored negatives such as -2 come back intact. The caller must leave four
  // bytes from the offset on.
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Two different colours on one row: at 24 bits a pixel the row takes 6 bytes, padded to 8, which
// is the bitmap size the record test expects.
std::unique_ptr<TBitmap> TwoPixels() {
  auto b = std::make_unique<TBitmap>(2, 1);
  b->SetPixel(0, 0, {255, 0, 0});
  b->SetPixel(1, 0, {0, 0, 255});
  return b;
}

TEST(EnhMetafileCanvas, WritesABitmapAsOneDeviceIndependentBitmapRecord) {
  TEnhMetafileCanvas m(100, 50);
  m.StretchDraw({10, 5, 30, 15}, *TwoPixels());
  const Bytes emf = m.Bytes();
  const std::vector<TEmfRecord> records = EmfRecords(emf);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].type, EMR_HEADER);
  EXPECT_EQ(records[1].type, EMR_STRETCHDIBITS);
  EXPECT_EQ(records[2].type, EMR_EOF);

  const std::span<const uint8_t> h = records[0].bytes;
  // bounds, frame, signature, version, bytes, records, handles
  const std::vector<int32_t> header{I32(h, 8),  I32(h, 12), I32(h, 16), I32(h, 20), I32(h, 24), I32(h, 28),
                                    I32(h, 32), I32(h, 36), I32(h, 40), I32(h, 44), I32(h, 48), I32(h, 52)};
  // Bounds and frame are inclusive, hence 99 and 49. At 96 pixels an inch, 100 pixels are 2645.8
  // hundredths of a millimetre, rounded to 2646, and the last one inside is 2645. The final two
  // numbers are the byte count and the record count.
  EXPECT_EQ(header, (std::vector<int32_t>{0, 0, 99, 49, 0, 0, 2645, 1322, 0x464D4520, 0x10000,
                                          static_cast<int32_t>(emf.size()), 3}));
  // device pixels, millimetres, micrometres: the frame's hundredths of a millimetre on 100 x the pixels
  EXPECT_EQ((std::vector<int32_t>{I32(h, 72), I32(h, 76), I32(h, 80), I32(h, 84), I32(h, 100), I32(h, 104)}),
            (std::vector<int32_t>{10000, 5000, 2646, 1323, 2646000, 1323000}));

  const std::span<const uint8_t> s = records[1].bytes;
  // bounds, destination, source, offsets and sizes of the bitmap, usage, copy, destination size
  std::vector<int32_t> fields;
  for (size_t at = 8; at < 80; at += 4) fields.push_back(I32(s, at));
  // The destination 10, 5, 30, 15 gives inclusive bounds ending at 29, 14 and a size of 20 x 10.
  // The 40-byte bitmap header starts at offset 80, so the pixels start at 120, and their 8 bytes
  // end the record at 128.
  EXPECT_EQ(fields, (std::vector<int32_t>{10, 5, 29, 14, 10, 5, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 20, 10}));
  EXPECT_EQ(s.size(), 128u);
  // Pixels are stored blue, green, red, so red is the third byte.
  EXPECT_EQ(s[120 + 2], 255);  // the first pixel is red
}

TEST(EnhMetafileCanvas, PhysicalSizeRescalesTheReferenceDevice) {
  TEnhMetafileCanvas m(100, 50);
  // Half the default size in millimetres. The frame and the device's millimetres shrink with it
  // while the device's pixel count stays, so the same 100 pixels now cover half the length.
  m.SetMMSize(1323, 661);
  const Bytes emf = m.Bytes();
  const TEmfHeader h = ReadEmfHeader(EmfRecords(emf).front().bytes);
  EXPECT_EQ(
      (std::vector<int32_t>{h.frame[2], h.frame[3], h.device[0], h.device[1], h.millimetres[0], h.millimetres[1]}),
      (std::vector<int32_t>{1322, 660, 10000, 5000, 1323, 661}));
}

TEST(EnhMetafileCanvas, DefaultPhysicalSizeFollowsTheScreen) {
  // Twice the density with twice the pixels gives the size of the 100 x 50 default: 200 * 2540 /
  // 192 is 2645.8, rounded to 2646.
  SetScreenPixelsPerInch(192);
  TEnhMetafileCanvas m(200, 100);
  EXPECT_EQ(m.MMWidth(), 2646);
  EXPECT_EQ(m.MMHeight(), 1323);
  // The density is shared state, and other tests here count on 96, so it has to be put back.
  SetScreenPixelsPerInch(96);
}

TEST(EnhMetafileCanvas, RefusesSizesNoWindowsMetafileCanHold) {
  EXPECT_THROW_MSG(TEnhMetafileCanvas(0, 10), EInvalidGraphic, u"Metafile of 0 x 10 pixels has no area");
  // Coordinates in a Windows metafile are signed 16-bit words, which end at 32767. The constructor
  // itself throws, before anything is drawn.
  EXPECT_THROW_MSG(TEnhMetafileCanvas(40000, 10), EInvalidGraphic,
                   u"Metafile of 40000 x 10 pixels is too large (at most 32767 on a side)");
}

TEST(WindowsMetafileBits, IsAnAnisotropicMetafileOfTheFrame) {
  TEnhMetafileCanvas m(100, 50);
  m.Draw(0, 0, TBitmap(100, 50));
  const Bytes wmf = WindowsMetafileBits(m.Bytes());
  TByteReader r(wmf, u"");
  // A braced list is evaluated from left to right, so the three reads happen in file order: type,
  // header size in words (9 words are the 18 bytes ListWmf skips) and version.
  const std::vector<int> header{r.U16(), r.U16(), r.U16()};
  EXPECT_EQ(header, (std::vector<int>{1, 9, 0x300}));
  // The size field counts 16-bit words, not bytes.
  EXPECT_EQ(r.U32(), wmf.size() / 2);
  // 20 units a pixel: the window is 2000 x 1000; the bitmap fills it.
  const std::vector<WmfRec> list = ListWmf(wmf);
  // Has to be an ASSERT, because the lines below index up to list[3].
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (WmfRec{META_SETMAPMODE, {8}}));
  EXPECT_EQ(list[1], (WmfRec{META_SETWINDOWORG, {0, 0}}));
  // Parameters of Windows metafile records run backwards, y before x: 1000 is the height, 2000 the
  // width.
  EXPECT_EQ(list[2], (WmfRec{META_SETWINDOWEXT, {1000, 2000}}));
  EXPECT_EQ(list[3].function, META_STRETCHDIB);
  // raster operation (2 words), usage, source height, width, y, x, destination height, width, y, x
  const std::vector<int16_t> fields(list[3].words.begin(), list[3].words.begin() + 11);
  // The raster operation 0x00CC0020 is split with its low word first. The words after these eleven
  // belong to the bitmap.
  EXPECT_EQ(fields, (std::vector<int16_t>{0x0020, 0x00CC, 0, 50, 100, 0, 0, 1000, 2000, 0, 0}));
}

// A source enhanced metafile of 10 x 10 millimetres on a device of 10 pixels a millimetre,
// drawing one rectangle that covers its frame.
Bytes Source(const std::function<void(TEmfWriter&)>& records) {
  TEmfWriter w;
  records(w);
  TEmfHeader h;
  // Both rectangles are inclusive: 0 to 999 hundredths are 10 millimetres, and at 1000 pixels per
  // 100 millimetres that is 100 pixels, 0 to 99. In text mode a square of 100 units therefore
  // fills the frame.
  h.bounds[2] = h.bounds[3] = 99;
  h.frame[2] = h.frame[3] = 999;
  h.device[0] = h.device[1] = 1000;
  h.millimetres[0] = h.millimetres[1] = 100;
  return w.Finish(h);
}

struct MappingCase {
  const char* what;
  std::function<void(TEmfWriter&)> records;
};

TEST(EmfPlacement, EveryMappingModeLandsInTheDestination) {
  // Each case describes the same square of 100 x 100 source pixels in other units, which is why
  // one expected rectangle serves them all.
  const MappingCase cases[] = {
      {"text",
       [](TEmfWriter& w) {
         w.Simple(EMR_RECTANGLE, {0, 0, 100, 100});
       }},
      {"high metric, y up",
       [](TEmfWriter& w) {
         w.Simple(EMR_SETMAPMODE, {MM_HIMETRIC});
         // A unit is 0.01 millimetre, so 1000 units are 10 millimetres; y grows upwards, so the
         // lower edge is at -1000.
         w.Simple(EMR_RECTANGLE, {0, 0, 1000, -1000});
       }},
      {"low metric",
       [](TEmfWriter& w) {
         w.Simple(EMR_SETMAPMODE, {MM_LOMETRIC});
         // Units of 0.1 millimetre with y upwards: the first corner, -100, lands on the lower
         // edge. The expected record still has the upper edge as its top, so the corners must be
         // put in order.
         w.Simple(EMR_RECTANGLE, {0, -100, 100, 0});
       }},
      {"anisotropic",
       [](TEmfWriter& w) {
         w.Simple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
         w.Simple(EMR_SETWINDOWEXTEX, {10, 20});
         w.Simple(EMR_SETVIEWPORTEXTEX, {100, 100});
         // 100 pixels over 10 units make 10 pixels a unit across, and over 20 units 5 pixels a
         // unit down; both sides come to 100 pixels.
         w.Simple(EMR_RECTANGLE, {0, 0, 10, 20});
       }},
      {"isotropic keeps the smaller scale",
       [](TEmfWriter& w) {
         w.Simple(EMR_SETMAPMODE, {MM_ISOTROPIC});
         w.Simple(EMR_SETWINDOWEXTEX, {10, 20});
         w.Simple(EMR_SETVIEWPORTEXTEX, {100, 100});
         // The extents alone would give 10 pixels a unit across and 5 down. The smaller, 5,
         // applies to both axes, so 20 units are 100 pixels each way.
         w.Simple(EMR_RECTANGLE, {0, 0, 20, 20});
       }},
      {"window origin",
       [](TEmfWriter& w) {
         w.Simple(EMR_SETWINDOWORGEX, {50, -30});
         w.Simple(EMR_RECTANGLE, {50, -30, 150, 70});
       }},
      {"viewport origin and extents in text mode are ignored",
       [](TEmfWriter& w) {
         w.Simple(EMR_SETWINDOWEXTEX, {3, 3});
         w.Simple(EMR_SETVIEWPORTORGEX, {10, 10});
         // The viewport origin does count in text mode: it moves -10 to 0 and 90 to 100. The
         // extents of 3 have no effect without a mapping mode that scales.
         w.Simple(EMR_RECTANGLE, {-10, -10, 90, 90});
       }},
      {"world transform",
       [](TEmfWriter& w) {
         const size_t at = w.Begin(EMR_SETWORLDTRANSFORM);
         // The matrix doubles both axes and shifts nothing, so 50 units become 100 pixels. It
         // holds floats, so it is written field by field.
         for (float f : {2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f}) w.Out().F32(f);
         w.End(at);
         w.Simple(EMR_RECTANGLE, {0, 0, 50, 50});
       }},
      {"a mapping restored",
       [](TEmfWriter& w) {
         w.Simple(EMR_SAVEDC, {});
         w.Simple(EMR_SETMAPMODE, {MM_HIMETRIC});
         w.Simple(EMR_RESTOREDC, {-1});
         // Back in text mode, 100 units are 100 pixels. Had the metric mode stayed, the square
         // would be 1 millimetre, or 10 pixels, and upside down.
         w.Simple(EMR_RECTANGLE, {0, 0, 100, 100});
       }},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = TMetafile::Load(Source(c.records));
    TEnhMetafileCanvas m(200, 100);
    m.StretchDraw({100, 0, 200, 100}, *source);
    // 20 units a pixel: the right half of a 4000 x 2000 window.
    const std::vector<WmfRec> drawn = Drawing(WindowsMetafileBits(m.Bytes()), {META_RECTANGLE});
    ASSERT_EQ(drawn.size(), 1u);
    // The order is bottom, right, top, left: x from 100 to 200 pixels becomes 2000 to 4000, y from
    // 0 to 100 becomes 0 to 2000.
    EXPECT_EQ(drawn[0], (WmfRec{META_RECTANGLE, {2000, 4000, 0, 2000}}));
  }
}

TEST(EmfPlacement, KeepsNothingOfTheSourcesStateAndMovesItsHandles) {
  auto pen = [](TEmfWriter& w) {
    w.Simple(EMR_CREATEPEN, {1, 0, 1, 0, 0x0000FF});
    w.UseHandle(1);
    w.Simple(EMR_SELECTOBJECT, {1});
    w.Simple(EMR_SAVEDC, {});  // left open by the source
    w.Simple(EMR_RECTANGLE, {0, 0, 100, 100});
  };
  auto source = TMetafile::Load(Source(pen));
  TEnhMetafileCanvas m(100, 100);
  m.Draw(0, 0, *source);
  // The second drawing brings the source's handle 1 again, which must become 2 so as not to
  // collide with the first pen.
  m.Draw(0, 0, *source);
  const Bytes emf = m.Bytes();
  const std::vector<TEmfRecord> records = EmfRecords(emf);
  std::vector<uint32_t> handles, restores;
  for (const TEmfRecord& r : records) {
    if (r.type == EMR_CREATEPEN) handles.push_back(static_cast<uint32_t>(I32(r.bytes, 8)));
    if (r.type == EMR_RESTOREDC) restores.push_back(static_cast<uint32_t>(I32(r.bytes, 8)));
  }
  EXPECT_EQ(handles, (std::vector<uint32_t>{1, 2}));
  // Each drawing goes back two levels at once: the source's open save and the one placed around
  // the source.
  EXPECT_EQ(restores, (std::vector<uint32_t>{static_cast<uint32_t>(-2), static_cast<uint32_t>(-2)}));
  // The handle count is a 16-bit field; the mask drops the word after it.
  EXPECT_EQ(I32(records[0].bytes, 56) & 0xFFFF, 3);  // handles in the header: 0 and the two pens
}

TEST(WindowsMetafileBits, FlattensPathsAndCreatesStockObjects) {
  auto path = [](TEmfWriter& w) {
    w.Simple(EMR_SELECTOBJECT, {static_cast<int32_t>(kStockObject | 0)});  // the white brush
    w.Simple(EMR_BEGINPATH, {});
    w.Simple(EMR_MOVETOEX, {0, 0});
    w.Simple(EMR_LINETO, {100, 0});
    w.Simple(EMR_LINETO, {100, 100});
    w.Simple(EMR_CLOSEFIGURE, {});
    w.Simple(EMR_ENDPATH, {});
    w.Simple(EMR_FILLPATH, {0, 0, 0, 0});
  };
  TEnhMetafileCanvas m(100, 100);
  m.StretchDraw({0, 0, 100, 100}, *TMetafile::Load(Source(path)));
  const std::vector<WmfRec> drawn =
      Drawing(WindowsMetafileBits(m.Bytes()), {META_CREATEBRUSHINDIRECT, META_CREATEPENINDIRECT, META_SELECTOBJECT,
                                               META_POLYPOLYGON, META_MOVETO, META_LINETO});
  // The closed triangle arrives as one polygon of 3 points, scaled by 20. The filter also asks for
  // moves and lines, so their absence here shows that the path's own segments were not drawn.
  // White is split into the words 0xFFFF, shown as -1, and 0x00FF. Pen style 5 draws no outline.
  const std::vector<WmfRec> expected{
      {META_CREATEBRUSHINDIRECT, {0, -1, 0x00FF, 0}},  // slot 0: solid white
      {META_SELECTOBJECT, {0}},
      {META_CREATEPENINDIRECT, {5, 0, 0, 0, 0}},  // slot 1: the empty pen while filling
      {META_SELECTOBJECT, {1}},
      {META_POLYPOLYGON, {1, 3, 0, 0, 2000, 0, 2000, 2000}},
      {META_CREATEPENINDIRECT, {0, 0, 0, 0, 0}},  // slot 2: then the black pen again
      {META_SELECTOBJECT, {2}},
  };
  EXPECT_EQ(drawn, expected);
}

// A Windows metafile of one inch by half an inch (1000 units an inch) that draws with a pen,
// a brush and a font.
Bytes DrawingWmf() {
  TWmfWriter w;
  w.Simple(META_SETWINDOWORG, {0, 0});
  w.Simple(META_SETWINDOWEXT, {500, 1000});
  size_t at = w.Begin(META_CREATEPENINDIRECT);
  for (int16_t v : {0, 10, 0}) w.Out().I16(v);
  w.Out().U32(0x0000FF);
  w.End(at);
  w.Occupy();
  at = w.Begin(META_CREATEBRUSHINDIRECT);
  w.Out().U16(0);
  w.Out().U32(0x00FF00);
  w.Out().U16(0);
  w.End(at);
  w.Occupy();
  w.Simple(META_SELECTOBJECT, {0});
  w.Simple(META_SELECTOBJECT, {1});
  w.Simple(META_RECTANGLE, {200, 200, 100, 100});
  // A new object takes the lowest free slot. The pen held 0 and the brush 1, so this deletion
  // makes the font created next slot 0, and the following selection of 0 means the font.
  w.Simple(META_DELETEOBJECT, {0});
  at = w.Begin(META_CREATEFONTINDIRECT);
  for (int16_t v : {-100, 0, 0, 0, 700}) w.Out().I16(v);
  for (uint8_t b : {0, 0, 0, 0, 0, 0, 0, 0}) w.Out().U8(b);
  // The length of 6 includes the terminating zero and keeps the record at a whole number of words.
  for (char c : std::string("Arial", 6)) w.Out().U8(static_cast<uint8_t>(c));
  w.End(at);
  w.Occupy();
  w.Simple(META_SELECTOBJECT, {0});
  at = w.Begin(META_TEXTOUT);
  w.Out().I16(2);
  w.Out().U8('H');
  w.Out().U8('i');
  w.Out().I16(20);
  w.Out().I16(10);
  w.End(at);
  // Unlike the rectangle, the points after the count are stored x before y.
  w.Simple(META_POLYLINE, {3, 0, 0, 500, 250, 1000, 0});
  return PlaceableWmf(0, 0, 1000, 500, 1000, w);
}

TEST(WindowsMetafileBits, AWindowsMetafileComesBackWithItsRecords) {
  auto source = TMetafile::Load(DrawingWmf());
  ASSERT_FALSE(source->Enhanced());
  EXPECT_EQ(source->Width(), 96);
  EXPECT_EQ(source->Height(), 48);
  TEnhMetafileCanvas m(96, 48);
  m.Draw(0, 0, *source);
  // 20 units a pixel, 96 pixels an inch: one source unit is 1.92 units.
  const std::vector<WmfRec> drawn =
      Drawing(WindowsMetafileBits(m.Bytes()),
              {META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT, META_CREATEFONTINDIRECT, META_SELECTOBJECT,
               META_DELETEOBJECT, META_RECTANGLE, META_EXTTEXTOUT, META_POLYLINE});
  // Fractions are rounded: the pen's 10 becomes 19.2 and then 19, the text's y of 20 becomes 38.4
  // and then 38. The plain text record returns as its extended form, with a word of options after
  // the length. The font again takes the slot the pen left.
  const std::vector<WmfRec> expected{
      {META_CREATEPENINDIRECT, {0, 19, 0, 0x00FF, 0}},
      {META_CREATEBRUSHINDIRECT, {0, -256, 0, 0}},
      {META_SELECTOBJECT, {0}},
      {META_SELECTOBJECT, {1}},
      {META_RECTANGLE, {384, 384, 192, 192}},
      {META_DELETEOBJECT, {0}},
      {META_CREATEFONTINDIRECT, {-192, 0, 0, 0, 700, 0, 0, 0, 0, 'A' | 'r' << 8, 'i' | 'a' << 8, 'l'}},
      {META_SELECTOBJECT, {0}},
      {META_EXTTEXTOUT, {38, 19, 2, 0, 'H' | 'i' << 8}},
      {META_POLYLINE, {3, 0, 0, 960, 480, 1920, 0}},
  };
  EXPECT_EQ(drawn, expected);
}

TEST(Metafile, SizesFollowTheHeaders) {
  SetScreenPixelsPerInch(96);
  auto placeable = TMetafile::Load(DrawingWmf());
  EXPECT_EQ((std::vector<int>{placeable->MMWidth(), placeable->MMHeight(), placeable->Width(), placeable->Height()}),
            (std::vector<int>{2540, 1270, 96, 48}));
  SetScreenPixelsPerInch(192);
  // The same loaded object gives a new width, so pixels follow the density at the time of the call
  // while the physical size stays.
  EXPECT_EQ(placeable->Width(), 192);
  // An enhanced metafile's pixels are the screen's at 96 an inch whatever the screen.
  TEnhMetafileCanvas c(100, 50);
  auto enhanced = TMetafile::Load(c.Bytes());
  EXPECT_TRUE(enhanced->Enhanced());
  // The canvas was made at 192 pixels an inch, so 100 pixels are 1323 hundredths of a millimetre.
  // Counted back at 96 an inch, that is 50 pixels.
  EXPECT_EQ((std::vector<int>{enhanced->MMWidth(), enhanced->MMHeight(), enhanced->Width(), enhanced->Height()}),
            (std::vector<int>{1323, 661, 50, 25}));
  SetScreenPixelsPerInch(96);
  // Without the placeable header: the window in twips.
  TWmfWriter w;
  w.Simple(META_SETWINDOWORG, {-100, 50});
  // Height comes first: 720 twips are half an inch and 1440 one inch. The negative height turns
  // the axis round but must not make the size negative.
  w.Simple(META_SETWINDOWEXT, {-720, 1440});
  auto bare = TMetafile::Load(w.Finish());
  EXPECT_EQ((std::vector<int>{bare->MMWidth(), bare->MMHeight(), bare->Width(), bare->Height()}),
            (std::vector<int>{2540, 1270, 96, 48}));
}

TEST(Metafile, RefusesWhatIsNoMetafile) {
  TWmfWriter noWindow;
  noWindow.Simple(META_LINETO, {1, 1});
  Bytes badSignature = TEnhMetafileCanvas(10, 10).Bytes();
  // The signature occupies bytes 40 to 43, so this spoils one letter of it and leaves the rest of
  // a valid metafile as it was.
  badSignature[41] = 'X';
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!'}},
      {"a Windows metafile without a window", noWindow.Finish()},
      {"an enhanced metafile with a wrong signature", badSignature},
  };
  for (const auto& [what, data] : cases) {
    SCOPED_TRACE(what);
    EXPECT_THROW_MSG(TMetafile::Load(data), EInvalidGraphic, u"Invalid metafile");
  }
}

TEST(Metafile, SharedSamplesLoadAndConvertWherePresent) {
  const std::filesystem::path dir = zortf_test::SharedPicturesDir();
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no shared pictures";
  int converted = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    // The comparison is case-sensitive: a file ending in ".WMF" is passed over.
    if (ext != ".wmf" && ext != ".emf") continue;
    SCOPED_TRACE(e.path().filename().string());
    auto m = TMetafile::Load(ReadBytes(e.path()));
    EXPECT_EQ(m->Enhanced(), ext == ".emf");
    // A canvas refuses a size of zero, so an empty picture cannot go through the conversion.
    if (m->Empty()) continue;
    TEnhMetafileCanvas c(m->Width(), m->Height());
    c.Draw(0, 0, *m);
    const Bytes emf = c.Bytes();
    EXPECT_GT(EmfRecords(emf).size(), 3u);
    // The mapping mode, window origin and window extent make three records, so a fourth shows that
    // something of the picture came through.
    EXPECT_GT(ListWmf(WindowsMetafileBits(emf)).size(), 3u);
    ++converted;
  }
  // Keeps a folder that exists but holds few usable samples from passing unnoticed: at least 11
  // must convert.
  EXPECT_GT(converted, 10);
}

}  // namespace
