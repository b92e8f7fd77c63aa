// The parts of a picture's {\pict group: the header text of both forms, and the data in
// hexadecimal or after \bin.
#include <gtest/gtest.h>

#include "platform/stream.h"
#include "rtfout/picture_group.h"
#include "test_support.h"

using namespace zortf;

namespace {

struct HeaderCase {
  const char* what;
  std::function<void(TZoImageFormat&)> change;
  TZoPictureForm form;
  int colour;
  std::u16string_view header;
};

TEST(PictureHeader, TellsScaleSizeFormAndBorder) {
  const auto none = [](TZoImageFormat&) {};
  const HeaderCase cases[] = {
      {"100 x 50 with the defaults", none, TZoPictureForm::kEnhancedMetafile, 1,
       u"{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1500\\pich750\\emfblip"
       u"\\picwgoal1500\\pichgoal750"},
      {"as a Windows metafile: hundredths of a millimetre", none, TZoPictureForm::kWindowsMetafile, 1,
       u"{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw2646\\pich1323"
       u"\\wmetafile8"},
      {"halved: the enhanced form keeps its scale, its goal is the size before it",
       [](TZoImageFormat& f) { f.SetScaleX(50); }, TZoPictureForm::kEnhancedMetafile, 1,
       u"{\\pict\\picscalex50\\picscaley50\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw750\\pich375\\emfblip"
       u"\\picwgoal1500\\pichgoal750"},
      {"halved as a Windows metafile: at 100 percent, half the size", [](TZoImageFormat& f) { f.SetScaleX(50); },
       TZoPictureForm::kWindowsMetafile, 1,
       u"{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1323\\pich661"
       u"\\wmetafile8"},
      {"a single border in colour 2", [](TZoImageFormat& f) { f.SetBorderType(1, 0.5f, 5); },
       TZoPictureForm::kEnhancedMetafile, 2,
       u"{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1500\\pich750\\emfblip"
       u"\\brdrs\\brdrw10\\brdrcf2\\picwgoal1500\\pichgoal750"},
      {"a hairline border, Windows metafile", [](TZoImageFormat& f) { f.SetBorderType(6, 10, 0); },
       TZoPictureForm::kWindowsMetafile, 7,
       u"{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw2646\\pich1323"
       u"\\wmetafile8\\brdrhair\\brdrw70\\brdrcf7"},
      {"a border too thin is none", [](TZoImageFormat& f) { f.SetBorderType(1, 0.02f, 0); },
       TZoPictureForm::kWindowsMetafile, 1,
       u"{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw2646\\pich1323"
       u"\\wmetafile8"},
  };
  for (const HeaderCase& c : cases) {
    TZoImageFormat f(100, 50);
    c.change(f);
    EXPECT_EQ(zortf_test::Utf8(PictureHeader(f, c.form, c.colour)), zortf_test::Utf8(String(c.header))) << c.what;
  }
}

TEST(PictureHeader, EachBorderTypeHasItsWord) {
  const std::u16string_view words[] = {u"\\brdrs", u"\\brdrdb", u"\\brdrth", u"\\brdrsh", u"\\brdrdot", u"\\brdrhair"};
  for (uint8_t type = 1; type <= 6; ++type) {
    TZoImageFormat f(10, 10);
    f.SetBorderType(type, 1, 0);
    const String h = PictureHeader(f, TZoPictureForm::kWindowsMetafile, 0);
    EXPECT_EQ(zortf_test::Utf8(h.substr(h.find(u"\\wmetafile8") + 11)),
              zortf_test::Utf8(String(words[type - 1]) + u"\\brdrw20\\brdrcf0"));
  }
}

TEST(PictureData, HexadecimalOnOneLineOrRawAfterBin) {
  const uint8_t bytes[] = {0x0A, 0x1B, 0xFF};
  TMemoryStream hex, bin, none;
  WritePictureData(hex, bytes, false);
  WritePictureData(bin, bytes, true);
  WritePictureData(none, {}, false);
  EXPECT_EQ(hex.View(), " 0A1BFF");
  EXPECT_EQ(bin.View(), std::string_view("\\bin3 \x0A\x1B\xFF", 9));
  EXPECT_EQ(none.View(), " ");
}

TEST(PictureData, LongDataStaysOnOneLine) {
  std::vector<uint8_t> bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  TMemoryStream hex;
  WritePictureData(hex, bytes, false);
  ASSERT_EQ(hex.View().size(), 1 + 2 * bytes.size());
  EXPECT_EQ(hex.View().find_first_of("\r\n"), std::string_view::npos);
  EXPECT_EQ(hex.View().substr(1 + 2 * 65535, 4), "FF00");
}

}  // namespace
