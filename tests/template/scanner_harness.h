// A report component opened on a template in memory, scanned piece by piece as the compile phase
// scans it, but with the tags returned instead of compiled: for what the scanner does to the
// component (the records it writes, the header tables, the paragraph a command takes along).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/listing.h"
#include "report/zortf.h"
#include "template/template_scanner.h"

class ScannerHarness : public zortf::TZoRTF {
 public:
  explicit ScannerHarness(std::string_view bytes, zortf::TZoRTFOptions options = {zortf::zoGraphicsBinary, zortf::zoDotAsColon})
      : handler_{*this, {}} {
    SetOptions(options);
    SetTemplateBuffer(zortf::ByteArray(bytes), static_cast<int>(bytes.size()));
    BeginCompile();
    scanner_.emplace(Cursor(), FUnicodeSkip, zortf::TemplateScanOptions{options.Contains(zortf::zoProcessFormFields)},
                     handler_);
  }
  // Records literal RTF up to and past the next complete tag and returns the tag's body; the empty
  // text at the end of the template and for an abandoned tag.
  zortf::String ReadPiece() {
    FKwdPnt = -1;
    handler_.body.clear();
    scanner_->ReadPiece();
    return handler_.body;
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
    ReplayCommands();
    FinalCopy();
    CleanUpPass();
    FUseStream = false;
    FOutStream = nullptr;
    return std::string(out.View());
  }
  std::string Listing() const { return zortf::CmListing(*CmStream()); }
  using zortf::TZoRTF::FDocColorCount;
  using zortf::TZoRTF::FKwdPnt;
  using zortf::TZoRTF::FUnicodeSkip;

 private:
  // Writes the records the compile phase writes around tags, and keeps the tag's body.
  struct PieceHandler {
    ScannerHarness& r;
    zortf::String body;
    void Text(int32_t) { r.CmPutText(); }
    void Group(int32_t) { r.CmPutGroup(); }
    void TableStart(int32_t) { r.CmPutTableStart(); }
    void TableEnd(int32_t) { r.CmPutTableEnd(); }
    bool HeaderTable(zortf::rtf::HeaderTable table) { return r.CaptureHeaderTable(table); }
    void Boundary(int32_t at) { r.FLastBoundaryPnt = at; }
    void Tag(int32_t open, const zortf::String& b) {
      r.FKwdPnt = open;
      body = b;
    }
    void AbandonedTag(int32_t open, zortf::Char) { r.FKwdPnt = open; }
    void RowStart(int32_t) {}
    bool RowTaken() { return false; }
    void End() {}
  };
  PieceHandler handler_;
  std::optional<zortf::TemplateScanner<PieceHandler>> scanner_;
};
