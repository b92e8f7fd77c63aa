// The expression machine over many records: one compiled expression tag of five operators,
// evaluated and written once per record of a dataset of 1,000,000 records, moved record by record
// as a scan block would move it. Reports the time per evaluation.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "program/record_kinds.h"
#include "report/zortf.h"

namespace {

constexpr int kRecords = 1'000'000;

// A dataset whose records are computed from their number, so a million of them take no memory.
class GeneratedOrderLines : public zortf::TDataSet {
 public:
  explicit GeneratedOrderLines(int count) : count_(count) {
    SetName(u"Qr");
    AddFieldDef(u"UnitPrice", zortf::TFieldType::ftFloat);
    AddFieldDef(u"Quantity", zortf::TFieldType::ftInteger);
    AddFieldDef(u"Discount", zortf::TFieldType::ftFloat);
    AddFieldDef(u"Freight", zortf::TFieldType::ftCurrency);
    First();
  }
  void First() override { MoveTo(0); }
  void Next() override { MoveTo(cur_ + 1); }
  void Prior() override { MoveTo(cur_ - 1); }
  void Last() override { MoveTo(count_ - 1); }
  int RecordCount() const override { return count_; }
  int RecNo() const override { return cur_ + 1; }
  zortf::TBookmark GetBookmark() const override { return zortf::TBookmark{cur_}; }
  void GotoBookmark(const zortf::TBookmark& b) override { MoveTo(static_cast<int>(b.value)); }
  bool BookmarkValid(const zortf::TBookmark& b) const override { return b.value >= 0 && b.value < count_; }
  const zortf::TFieldValue& FieldValue(int index) const override { return row_[static_cast<size_t>(index)]; }

 private:
  void MoveTo(int n) {
    SetBof(n < 0);
    SetEof(n >= count_);
    cur_ = n < 0 ? 0 : n >= count_ ? count_ - 1 : n;
    row_ = {1.25 + cur_ % 97, int64_t{1 + cur_ % 13}, (cur_ % 4) * 0.05, 0.5 * (cur_ % 31)};
    DataChanged();
  }

  int count_;
  int cur_ = 0;
  std::array<zortf::TFieldValue, 4> row_;
};

// A run held open after its compile phase, replaying one expression tag on demand.
class ExpressionRun : public zortf::TZoRTF {
 public:
  ExpressionRun(const std::string& tag, zortf::TDataSet& data) {
    std::string rtf = "{\\rtf1 \\\\";
    rtf.append(tag).append("\\\\}");
    SetTemplateBuffer(zortf::ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
    FOutStream = &out_;
    FUseStream = true;
    BeginRun({&data});
    Pass().ctx.langText = zortf::IntToStr(FLang);
    BeginCompile();
    CompileTemplate();
    EndCompile();
    do {
      head_ = CmReader().Position();
      CmReadHeader();
      CmReader().PassOver();
    } while (FCm.lastId != zortf::rkExprHead);
  }
  ~ExpressionRun() override {
    CleanUpPass();
    FUseStream = false;
  }

  // Evaluates the tag on the dataset's current record and writes its value.
  void Evaluate() {
    CmReader().JumpTo(head_);
    CmReadHeader();
    Pass().ReplayExpressionTag();
  }
  // Drops what the evaluations wrote so far.
  void ClearOutput() {
    FTmpStream->SetSize(0);
    FTmpStream->SetPosition(0);
  }

 private:
  zortf::TMemoryStream out_;
  int32_t head_ = 0;
};

// *, *, -, + and / over four fields and two literals.
void BM_FiveOperatorsPerRecord(benchmark::State& state) {
  GeneratedOrderLines data(kRecords);
  ExpressionRun run("Qr:UnitPrice*Qr:Quantity*(1-Qr:Discount)+Qr:Freight/2", data);
  int n = 0;
  for (auto _ : state) {
    run.Evaluate();
    data.Next();
    if (++n % 65536 == 0) run.ClearOutput();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FiveOperatorsPerRecord)->Iterations(kRecords)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
