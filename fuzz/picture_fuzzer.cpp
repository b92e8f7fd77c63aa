// libFuzzer target: any bytes as a picture, recognised by its first bytes (BMP, icon, PNG, JPEG,
// GIF, TIFF, Windows and enhanced metafiles). A picture that loads is then written into a
// document from a blob field, as an enhanced metafile and as a Windows one. A picture is either
// written or refused with the engine's exceptions; anything else is a finding.
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_support.h"
#include "platform/picture.h"

using namespace zortf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPicture picture;
  try {
    picture.LoadFromBytes(std::span(data, size));
  } catch (const Exception&) {
    return 0;
  }
  TMemDataSet set(u"P", {{u"Pic", TFieldType::ftGraphic}});
  set.AppendRecord({TBlobBytes(data, data + size)});
  constexpr std::string_view kDocument = "{\\rtf1\\ansi \\\\FIMG(P:Pic)\\\\ \\\\FIMG(P:Pic,40:30)\\\\\\par}";
  for (bool wmf : {false, true}) {
    TZoRTF report;
    zortf_fuzz::SetFuzzLimits(report);
    if (wmf) report.SetOptions(report.Options().With(zoGraphicsWmfCompatible));
    report.SetTemplateBuffer(ByteArray(kDocument), static_cast<int>(kDocument.size()));
    TMemoryStream out;
    try {
      report.ExecuteStream({&set}, out);
    } catch (const Exception&) {
    }
  }
  return 0;
}
