// A report component opened on a template in memory, ready for the scanner to walk it.
#pragma once

#include <string>
#include <vector>

#include "program/listing.h"
#include "report/zortf.h"

class ScannerHarness : public zortf::TZoRTF {
 public:
  explicit ScannerHarness(std::string_view bytes, zortf::TZoRTFOptions options = {zortf::zoGraphicsBinary, zortf::zoDotAsColon}) {
    SetOptions(options);
    SetTemplateBuffer(zortf::ByteArray(bytes), static_cast<int>(bytes.size()));
    LoadTemplate();
    CreateTableLists();
    CmCreate();
    CmWriteStart();
  }
  // Every tag body up to the end of the template, in UTF-8.
  std::vector<std::string> Pieces() {
    std::vector<std::string> r;
    while (!AtTemplateEnd()) {
      zortf::String p = ReadPiece();
      if (!p.empty()) r.push_back(zortf::StringToUtf8(p));
    }
    return r;
  }
  // Replays what was scanned and returns the final document.
  std::string FinishIntoMemory() {
    zortf::TMemoryStream out;
    FOutStream = &out;
    FUseStream = true;
    EndCompile();
    zortf::TZoPassContext ctx;
    ReplayCommands(ctx);
    FinalCopy();
    CleanUpPass();
    FUseStream = false;
    FOutStream = nullptr;
    return std::string(out.View());
  }
  std::string Listing() const { return zortf::CmListing(*CmStream()); }
  using zortf::TZoRTF::FInTable;
  using zortf::TZoRTF::FLastBoundaryPnt;
  using zortf::TZoRTF::FUnicodeSkipCount;
  using zortf::TZoRTF::FKwdPnt;
  using zortf::TZoRTF::FDocColorCount;
  using zortf::TZoRTF::FUcStack;
};
