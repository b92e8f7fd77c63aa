// The limits of a run: each setting stops a template, fragment or picture that goes beyond it with
// ELimitExceeded (EInvalidGraphic for pictures) naming the limit and the setting, while the
// defaults leave ordinary and even unusually deep documents alone. The settings are streamed with
// the other published properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "picture_samples.h"
#include "platform/component_stream.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

std::string Doc(const std::string& body) { return "{\\rtf1\\ansi " + body + "\\par}"; }

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// n IF blocks, each inside the one before.
std::string NestedIfs(int n) { return Repeat("\\\\IF(1=1)\\\\", n) + "x" + Repeat("\\\\ENDIF\\\\", n); }
// n calls of INT, each in the argument of the one before.
std::string NestedCalls(int n) { return "\\\\" + Repeat("INT(", n) + "1" + std::string(static_cast<size_t>(n), ')') + "\\\\"; }

TEST(Limits, EachLimitStopsTheRunNamingItsSetting) {
  struct Case {
    const char* what;
    std::function<void(TZoRTF&)> set;
    std::string body;
    const char16_t* message;
  };
  const Case cases[] = {
      {"template", [](TZoRTF& r) { r.SetMaxTemplateSize(20); }, "abcdefghijklmnopqrstuvwxyz",
       u"Template of 43 bytes: beyond the limit of 20 (setting MaxTemplateSize)"},
      {"blocks", [](TZoRTF& r) { r.SetMaxBlockDepth(3); }, NestedIfs(4),
       u"Blocks nested 4 deep: beyond the limit of 3 (setting MaxBlockDepth)"},
      {"calls", [](TZoRTF& r) { r.SetMaxCallDepth(5); }, NestedCalls(6),
       u"Function calls nested 6 deep: beyond the limit of 5 (setting MaxCallDepth)"},
      {"while-scan", [](TZoRTF& r) { r.SetMaxWhileScanRepetitions(3); },
       "\\\\SCAN(), while(1=1)\\\\x\\\\ENDSCAN\\\\",
       u"Repetitions of the scan with while(1=1): beyond the limit of 3 (setting MaxWhileScanRepetitions)"},
      {"fragment", [](TZoRTF& r) { r.SetMaxFragmentSize(8); }, "\\\\FRTF(Fragment)\\\\",
       u"RTF fragment of 9 bytes: beyond the limit of 8 (setting MaxFragmentSize)"},
      {"STR width", [](TZoRTF& r) { r.SetMaxStrWidth(100); }, "\\\\STR(1,101)\\\\",
       u"STR width 101: beyond the limit of 100 (setting MaxStrWidth)"},
      {"STR decimals", [](TZoRTF& r) { r.SetMaxStrWidth(100); }, "\\\\STR(1,2,101)\\\\",
       u"STR decimals 101: beyond the limit of 100 (setting MaxStrWidth)"},
      {"output", [](TZoRTF& r) { r.SetMaxOutputSize(1000); }, "\\\\SCAN(), while(1=1)\\\\x\\\\ENDSCAN\\\\",
       u"Output of 1001 bytes: beyond the limit of 1000 (setting MaxOutputSize)"},
      {"replayed records", [](TZoRTF& r) { r.SetMaxReplayedRecords(1000); },
       "\\\\SCAN(), while(1=1)\\\\\\\\ENDSCAN\\\\",
       u"Replay of 1001 records: beyond the limit of 1000 (setting MaxReplayedRecords)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZoRTF r;
    r.CreateVar(u"Fragment", String(u"{\\b bold}"));
    c.set(r);
    EXPECT_THROW_MSG(Render(r, Doc(c.body)), ELimitExceeded, c.message);
    EXPECT_EQ(r.LastErrMsg(), c.message);
  }
}

TEST(Limits, AtTheLimitTheRunSucceeds) {
  TZoRTF r;
  r.SetMaxBlockDepth(4);
  r.SetMaxCallDepth(6);
  r.SetMaxWhileScanRepetitions(3);
  r.SetMaxStrWidth(5);
  r.CreateVar(u"N", 0.0);
  std::string doc = Render(r, Doc(NestedIfs(4) + NestedCalls(6) +
                                  "\\\\SCAN(), while(N<3)\\\\\\\\N:=N+1\\\\\\\\N\\\\;\\\\ENDSCAN\\\\" +
                                  "[\\\\STR(1.5,5,5)\\\\]"));
  for (size_t at; (at = doc.find("\\lang0 ")) != std::string::npos;) doc.erase(at, 7);
  EXPECT_NE(doc.find("x1"), std::string::npos) << doc;
  EXPECT_NE(doc.find("1;2;3;"), std::string::npos) << doc;
  EXPECT_NE(doc.find("[1.50000]"), std::string::npos) << doc;
}

TEST(Limits, DefaultsAllowDeepDocumentsButNotGiganticStrings) {
  TZoRTF r;
  const std::string doc = Render(r, Doc(NestedIfs(500) + "|" + NestedCalls(900)));
  EXPECT_NE(doc.find("x|"), std::string::npos);
  EXPECT_THROW_MSG(Render(r, Doc("\\\\STR(1,2000000000)\\\\")), ELimitExceeded,
                   u"STR width 2000000000: beyond the limit of 1000000 (setting MaxStrWidth)");
  EXPECT_THROW_MSG(Render(r, Doc("\\\\STR(1,1,2000000000)\\\\")), ELimitExceeded,
                   u"STR decimals 2000000000: beyond the limit of 1000000 (setting MaxStrWidth)");
}

// Two while-scans, one inside the other, that never end: the run and the check stop at the output
// limit, and neither a temporary file nor an output file is left.
TEST(Limits, EndlessScansStopAtTheOutputLimitLeavingNothing) {
  TempDir out;
  TempDirAsTmp tmp;
  const std::string rtf =
      Doc("\\\\SCAN(), while(1=1)\\\\\\\\SCAN(), while(1=1)\\\\x\\\\ENDSCAN\\\\\\\\ENDSCAN\\\\");
  TZoRTF r;
  r.SetMaxOutputSize(1 << 20);
  r.SetTemplateBuffer(ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
  r.SetOutFile(Utf8ToString(out / "out.rtf"));
  EXPECT_THROW_MSG(r.Execute({}), ELimitExceeded,
                   u"Output of 1048577 bytes: beyond the limit of 1048576 (setting MaxOutputSize)");
  // A check counts the bytes it would write without keeping them, and stops at the same limit.
  const TZoCheckResult checked = r.CheckTemplate({});
  ASSERT_EQ(checked.errors.size(), 1u);
  EXPECT_EQ(checked.errors[0].message, u"Output of 1048577 bytes: beyond the limit of 1048576 (setting MaxOutputSize)");
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The same scans writing nothing never reach the output limit: the number of records replayed
// stops them, in a run and in a check alike.
TEST(Limits, EndlessScansWritingNothingStopAtTheReplayLimitLeavingNothing) {
  TempDir out;
  TempDirAsTmp tmp;
  const std::string rtf =
      Doc("\\\\SCAN(), while(1=1)\\\\\\\\SCAN(), while(1=1)\\\\\\\\ENDSCAN\\\\\\\\ENDSCAN\\\\");
  const char16_t* message = u"Replay of 100001 records: beyond the limit of 100000 (setting MaxReplayedRecords)";
  TZoRTF r;
  r.SetMaxReplayedRecords(100000);
  r.SetTemplateBuffer(ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
  r.SetOutFile(Utf8ToString(out / "out.rtf"));
  EXPECT_THROW_MSG(r.Execute({}), ELimitExceeded, message);
  const TZoCheckResult checked = r.CheckTemplate({});
  ASSERT_EQ(checked.errors.size(), 1u);
  EXPECT_EQ(checked.errors[0].message, message);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST(Limits, SixtyFiveThousandBlocksAreTheMostATemplateHolds) {
  TZoRTF r;
  EXPECT_THROW_MSG(Render(r, Doc(Repeat("\\\\IF(1=1)\\\\\\\\ENDIF\\\\", 65536))), ELimitExceeded,
                   u"More than 65535 blocks in one template");
}

TEST(Limits, PictureBeyondTheSettingsIsRefusedBeforeDecoding) {
  TMemDataSet qr(u"Qr", {{u"Pic", TFieldType::ftGraphic}});
  const Bytes bmp = Bmp24(40, 30, [](int x, int y) { return RedBlue(x, y, 40); });
  qr.AppendRecord({TBlobBytes(bmp.begin(), bmp.end())});
  struct Case {
    int64_t side, pixels;
    const char16_t* message;
  };
  const Case cases[] = {
      {39, 1 << 20, u"Picture of 40 x 30 pixels: beyond the limit of 39 (setting MaxPictureSide)"},
      {1000, 1199, u"Picture of 40 x 30 pixels: beyond the limit of 1199 (setting MaxPicturePixels)"},
  };
  for (const Case& c : cases) {
    TZoRTF r;
    r.SetMaxPictureSide(c.side);
    r.SetMaxPicturePixels(c.pixels);
    EXPECT_THROW_MSG(Render(r, Doc("\\\\FIMG(Qr:Pic)\\\\"), {&qr}), EInvalidGraphic, c.message);
  }
  TZoRTF exact;
  exact.SetMaxPictureSide(40);
  exact.SetMaxPicturePixels(1200);
  EXPECT_NE(Render(exact, Doc("\\\\FIMG(Qr:Pic)\\\\"), {&qr}).find("{\\pict"), std::string::npos);
  // The run's limits end with the run.
  TPicture after;
  after.LoadFromBytes(bmp);
  EXPECT_EQ(after.Width(), 40);
}

TEST(Limits, SettingsAreStreamedWithTheComponent) {
  TZoRTF r;
  r.SetName(u"ZoRTF1");
  r.SetMaxTemplateSize(1000);
  r.SetMaxBlockDepth(7);
  r.SetMaxCallDepth(8);
  r.SetMaxWhileScanRepetitions(9);
  r.SetMaxPictureSide(10);
  r.SetMaxPicturePixels(11);
  r.SetMaxFragmentSize(12);
  r.SetMaxStrWidth(13);
  r.SetMaxOutputSize(14);
  r.SetMaxReplayedRecords(15);
  r.SetPictureDir(u"/srv/pictures");
  TMemoryStream s;
  SaveComponent(s, r, "TZoRTF");
  s.SetPosition(0);
  TZoRTF back;
  LoadComponent(s, back, "TZoRTF");
  EXPECT_EQ(back.MaxTemplateSize(), 1000);
  EXPECT_EQ(back.MaxBlockDepth(), 7);
  EXPECT_EQ(back.MaxCallDepth(), 8);
  EXPECT_EQ(back.MaxWhileScanRepetitions(), 9);
  EXPECT_EQ(back.MaxPictureSide(), 10);
  EXPECT_EQ(back.MaxPicturePixels(), 11);
  EXPECT_EQ(back.MaxFragmentSize(), 12);
  EXPECT_EQ(back.MaxStrWidth(), 13);
  EXPECT_EQ(back.MaxOutputSize(), 14);
  EXPECT_EQ(back.MaxReplayedRecords(), 15);
  EXPECT_EQ(back.PictureDir(), u"/srv/pictures");
}

}  // namespace
