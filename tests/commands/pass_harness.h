// A report whose document pass the tests drive step by step: a run over a template in memory with
// its datasets, compiled (optionally with its tags inside an open scan block), its records listed in
// a compact form, and replayed as often as a test wants, each replay's output returned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/function_table.h"
#include "expr/record_kinds.h"
#include "report/zortf.h"

class PassHarness : public zortf::TZoRTF {
 public:
  using zortf::TZoRTF::CompileFunctionUse;
  using zortf::TZoRTF::ComputeBlockBalance;
  using zortf::TZoRTF::EndCompile;
  using zortf::TZoRTF::FScs;

  PassHarness() = default;
  PassHarness(const PassHarness&) = delete;
  PassHarness& operator=(const PassHarness&) = delete;
  ~PassHarness() override {
    if (begun_) CleanUpPass();
    FUseStream = false;
  }

  // Starts a run over rtf, the datasets registered by name and position as a run registers them.
  void Begin(std::string_view rtf, const zortf::TDataSetArray& data = {}) {
    SetTemplateBuffer(zortf::ByteArray(rtf), static_cast<int>(rtf.size()));
    FOutStream = &out_;
    FUseStream = true;
    FExecute = true;
    FScs = std::make_unique<zortf::TZoScans>(this);
    FiifNumber = 0;
    ctx.langText = zortf::IntToStr(FLang);
    FDFiles = data;
    FInDList = std::make_unique<zortf::TStringList>();
    for (size_t i = 0; i < data.size(); ++i)
      FInDList->Add(zortf::UpperCaseAscii(data[i]->Name()) + u"=" + zortf::IntToStr(static_cast<int64_t>(i)));
    LoadTemplate();
    CreateTableLists();
    CmCreate();
    CmWriteStart();
    begun_ = true;
  }

  // Ends the run: the per-run objects go, the report keeps its variables for the next run.
  void End() {
    CleanUpPass();
    begun_ = false;
  }

  // Compiles the whole template and ends the compile phase. With `scan`, the tags stand inside a
  // scan block over it, numbered 1.
  void Compile(zortf::TDataSet* scan = nullptr) {
    if (scan) FScs->EnterScan(FCmPos, Fpnt, scan, false, false, false, zortf::String(), zortf::bkScan);
    CompileTemplate(ctx);
    if (scan) FScs->ExitScan();
    EndCompile();
  }

  // Replays the stream from its start; returns what this replay wrote.
  std::string Replay() {
    const int64_t from = FTmpStream->Position();
    Fpnt = 0;
    CmRewind();
    ReplayCommands(ctx);
    auto* tmp = dynamic_cast<zortf::TMemoryStream*>(FTmpStream.get());
    return std::string(tmp->View().substr(static_cast<size_t>(from)));
  }

  // One line per record: "text", "operand(<kind>) <field>" (fields as alias:field), "head <text>
  // <function>" ("cond <text> <function> @<block>" for a condition), a block record (below),
  // "apply <function> <count> <iif> <position> <enclosing>", "end".
  std::vector<std::string> Records() {
    std::vector<std::string> lines;
    const int64_t keep = FCmStream->Position();
    const int32_t cursor = Fpnt;
    FCmStream->SetPosition(0);
    zortf::TZoRowContent c;
    for (;;) {
      CmReadHeader();
      const int32_t id = FCmLastId;
      if (id == zortf::rkEnd) break;
      if (id == zortf::rkStart) {
        FCmStream->Seek(FCmSkip, zortf::TSeekOrigin::soCurrent);
      } else if (id == zortf::rkText) {
        CmGetText();
        lines.push_back("text");
      } else if (zortf::IsOperandRecord(id)) {
        CmGetOperand(c);
        std::string field = zortf::StringToUtf8(c.Dalias.empty() ? c.Field : c.Dalias + u":" + c.Field);
        lines.push_back("operand(" + std::to_string(id) + ") " + field);
      } else if (id == zortf::rkExprHead) {
        bool output = false, manage = false;
        uint16_t number = 0;
        CmGetExprHead(c, output, number, manage);
        // A condition shows the block it belongs to.
        lines.push_back((manage ? "cond " : "head ") + zortf::StringToUtf8(c.Field) + " " + Name(c.NField) +
                        (manage ? " @" + std::to_string(number) : ""));
      } else if (id == zortf::rkFuncApply) {
        int32_t f = 0, n = 0, iif = 0, pos = 0, enclosing = 0;
        CmGetFuncApply(f, n, iif, pos, enclosing);
        lines.push_back("apply " + Name(f) + " " + std::to_string(n) + " " + std::to_string(iif) + " " +
                        std::to_string(pos) + " " + Name(enclosing));
      } else if (id == zortf::rkExprEnd) {
        CmGetExprEnd();
        lines.push_back("end");
      } else if (const char* name = BlockRecordName(id)) {
        zortf::String t1, t2;
        uint16_t number = 0;
        bool flag = false;
        switch (id) {
          case zortf::rkScan: CmGetScan(t1, t2, number); break;
          case zortf::rkWhileScan: CmGetWhileScan(t1, t2, number); break;
          case zortf::rkScanEntry: CmGetScanEntry(t1, t2, number); break;
          case zortf::rkScanFooter: CmGetScanFooter(t1, t2, number); break;
          case zortf::rkEndScan: CmGetEndScan(t1, t2, number); break;
          case zortf::rkNextRecord: CmGetNextRecord(number); break;
          case zortf::rkBlockOpen: CmGetBlockOpen(t1, t2, flag, number); break;
          default: CmGetBlockEnd(t1, t2, number); break;
        }
        lines.push_back(std::string(name) + " " + std::to_string(number) +
                        (id == zortf::rkBlockOpen ? (flag ? " else" : " then") : ""));
      } else {
        FCmStream->Seek(FCmSkip, zortf::TSeekOrigin::soCurrent);
        lines.push_back("kind(" + std::to_string(id) + ")");
      }
    }
    FCmStream->SetPosition(keep);
    Fpnt = cursor;
    return lines;
  }

  zortf::TZoPassContext ctx;

 private:
  // The block records: "scan N", "while N", "entry N", "footer N", "endscan N", "next N",
  // "open N then|else", "close N".
  static const char* BlockRecordName(int32_t id) {
    switch (id) {
      case zortf::rkScan: return "scan";
      case zortf::rkWhileScan: return "while";
      case zortf::rkScanEntry: return "entry";
      case zortf::rkScanFooter: return "footer";
      case zortf::rkEndScan: return "endscan";
      case zortf::rkNextRecord: return "next";
      case zortf::rkBlockOpen: return "open";
      case zortf::rkBlockEnd: return "close";
      default: return nullptr;
    }
  }

  // A built-in's name, a user function's id, or 0.
  static std::string Name(int32_t id) {
    if (const auto* row = zortf::BaseFunctionById(id)) return zortf::StringToUtf8(row->name);
    return std::to_string(id);
  }

  zortf::TMemoryStream out_;
  bool begun_ = false;
};
