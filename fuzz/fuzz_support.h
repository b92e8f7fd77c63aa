// What the libFuzzer targets share: the small fixed datasets a template can name, and the limits
// that keep one input from running for minutes. Every failure the engine reports through its own
// exception classes is an accepted end of a run; anything else (a crash, a sanitizer report, a
// foreign exception escaping) is a finding.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/mem_dataset.h"
#include "report/zortf.h"

namespace zortf_fuzz {

// Qr: one order with fields of every kind of value; Qr2: three lines of it.
inline std::vector<std::unique_ptr<zortf::TMemDataSet>> FixedDataSets() {
  using namespace zortf;
  std::vector<std::unique_ptr<TMemDataSet>> sets;
  auto qr = std::make_unique<TMemDataSet>(
      u"Qr", std::vector<TColumnDef>{{u"OrderID", TFieldType::ftInteger},
                                     {u"CompanyName", TFieldType::ftString},
                                     {u"OrderDate", TFieldType::ftDateTime},
                                     {u"Freight", TFieldType::ftCurrency},
                                     {u"Shipped", TFieldType::ftBoolean},
                                     {u"Notes", TFieldType::ftMemo},
                                     {u"Empty", TFieldType::ftString}});
  qr->AppendRecord({int64_t{10248}, String(u"Vins et alcools {Chevalier}\\"), TDateTimeValue{35250.5}, 32.38, true,
                    String(u"{\\rtf1\\ansi \\b bold\\b0 text}"), std::monostate{}});
  sets.push_back(std::move(qr));
  auto qr2 = std::make_unique<TMemDataSet>(
      u"Qr2", std::vector<TColumnDef>{{u"ProductName", TFieldType::ftString},
                                      {u"Quantity", TFieldType::ftSmallint},
                                      {u"UnitPrice", TFieldType::ftFloat},
                                      {u"Discount", TFieldType::ftFloat}});
  qr2->AppendRecord({String(u"Queso Cabrales"), int64_t{12}, 14.0, 0.0});
  qr2->AppendRecord({String(u"Singaporean Hokkien Fried Mee \u00E9"), int64_t{10}, 9.8, 0.15});
  qr2->AppendRecord({String(u"Mozzarella di Giovanni"), int64_t{5}, 34.8, 0.0});
  sets.push_back(std::move(qr2));
  return sets;
}

// Limits far below the defaults, so that no single input runs long or takes much memory.
inline void SetFuzzLimits(zortf::TZoRTF& report) {
  report.SetMaxTemplateSize(1 << 20);
  report.SetMaxBlockDepth(64);
  report.SetMaxCallDepth(64);
  report.SetMaxWhileScanRepetitions(1000);
  report.SetMaxPictureSide(2048);
  report.SetMaxPicturePixels(1 << 20);
  report.SetMaxFragmentSize(1 << 20);
  report.SetMaxStrWidth(4096);
}

// Prepares `report` for one input: the fuzzing limits, a few report variables of each type, and
// `bytes` as its template.
inline void PrepareReport(zortf::TZoRTF& report, std::string_view bytes) {
  SetFuzzLimits(report);
  report.CreateVar(u"Total", 0.0);
  report.CreateVar(u"Title", zortf::String(u"Invoice \\ {1}"));
  report.CreateVar(u"Paid", true);
  report.CreateVarDate(u"Due", 41305.25, false);
  report.SetTemplateBuffer(zortf::ByteArray(bytes), static_cast<int>(bytes.size()));
}

}  // namespace zortf_fuzz
