// A report whose document pass the tests drive step by step: a run over a template in memory with
// its datasets, compiled (optionally with its tags inside an open scan block), its records listed in
// a compact form, and replayed as often as a test wants, each replay's output returned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/function_table.h"
#include "program/record_kinds.h"
#include "report/zortf.h"

class PassHarness : public zortf::TZoRTF {
 public:
  using zortf::TZoRTF::EndCompile;
  using zortf::TZoRTF::FMachine;
  using zortf::TZoRTF::Pass;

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
    BeginRun(data);
    Pass().ctx.langText = zortf::IntToStr(FLang);
    BeginCompile();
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
    if (scan) Scans()->EnterScan(FCm.pos, Fpnt, scan, false, false, false, zortf::String(), zortf::bkScan);
    CompileTemplate();
    if (scan) Scans()->ExitScan();
    EndCompile();
  }

  // Replays the stream from its start; returns what this replay wrote.
  std::string Replay() {
    const int64_t from = FTmpStream->Position();
    Fpnt = 0;
    CmRewind();
    ReplayCommands();
    auto* tmp = dynamic_cast<zortf::TMemoryStream*>(FTmpStream.get());
    return std::string(tmp->View().substr(static_cast<size_t>(from)));
  }

  // One line per record: "text", "operand(<kind>) <field>" (fields as alias:field), "head <text>
  // <function>" ("cond <text> <function> @<block>" for a condition), any other record as its name
  // in the record table and its block number ("block-open 2 then", "scan-entry 1", "rtf 0"),
  // "apply <function> <count> <iif> <position> <enclosing>", "end".
  std::vector<std::string> Records() const {
    std::vector<std::string> lines;
    zortf::TZoRecordReader in(*CmStream());
    zortf::TZoRecord r;
    for (;;) {
      in.ReadRecord(r);
      const int32_t id = r.header.id;
      const zortf::TZoRowContent& c = r.operand;
      if (id == zortf::rkEnd) break;
      if (id == zortf::rkStart) continue;
      if (id == zortf::rkText) {
        lines.push_back("text");
      } else if (zortf::IsOperandRecord(id)) {
        std::string field = zortf::StringToUtf8(c.Dalias.empty() ? c.Field : c.Dalias + u":" + c.Field);
        lines.push_back("operand(" + std::to_string(id) + ") " + field);
      } else if (id == zortf::rkExprHead) {
        // A condition shows the block it belongs to.
        lines.push_back((r.manage ? "cond " : "head ") + zortf::StringToUtf8(c.Field) + " " + Name(c.NField) +
                        (r.manage ? " @" + std::to_string(r.number) : ""));
      } else if (id == zortf::rkFuncApply) {
        lines.push_back("apply " + Name(r.apply[0]) + " " + std::to_string(r.apply[1]) + " " +
                        std::to_string(r.apply[2]) + " " + std::to_string(r.apply[3]) + " " + Name(r.apply[4]));
      } else if (id == zortf::rkExprEnd) {
        lines.push_back("end");
      } else if (const zortf::TZoRecordKindInfo* kind = zortf::FindRecordKind(id)) {
        lines.push_back(std::string(kind->name) + " " + std::to_string(r.number) +
                        (id == zortf::rkBlockOpen ? (r.flag ? " else" : " then") : ""));
      } else {
        lines.push_back("kind(" + std::to_string(id) + ")");
      }
    }
    return lines;
  }


 private:
  // A built-in's name, a user function's id, or 0.
  static std::string Name(int32_t id) {
    if (const auto* row = zortf::BaseFunctionById(id)) return zortf::StringToUtf8(row->name);
    return std::to_string(id);
  }

  zortf::TMemoryStream out_;
  bool begun_ = false;
};
