// Components in several threads at once, each with its own datasets, write what one alone writes:
// a run keeps its state in its component and its thread. Built with ThreadSanitizer
// (scripts/thread-check.sh) this is where a shared state would show.
#include <gtest/gtest.h>

#include <thread>

#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using namespace zortf_test;

namespace {

const std::string kTemplate =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\\\SCAN(Qr)\\\\\\\\Qr:Name\\\\ \\\\FFIX(Qr:Price,2)\\\\ \\\\UPPER(Qr:Name)\\\\ \\\\FDTM(Qr:Day,'dd.mm.yyyy')\\\\\\par "
    "\\\\ENDSCAN\\\\\\par}";

std::string RenderInvoice() {
  TMemDataSet qr(u"Qr", {{u"Name", TFieldType::ftString}, {u"Price", TFieldType::ftFloat},
                         {u"Day", TFieldType::ftDateTime}});
  for (int i = 0; i < 200; ++i)
    qr.AppendRecord({String(u"Item ") + IntToStr(i), i * 1.25, 45000.0 + i});
  TZoRTF report;
  return Render(report, kTemplate, {&qr});
}

TEST(Threads, ComponentsInSeveralThreadsWriteWhatOneWrites) {
  const std::string alone = RenderInvoice();
  ASSERT_NE(alone.find("Item 199 \\lang0 248.75 \\lang0 ITEM 199"), std::string::npos) << alone.substr(0, 400);
  std::vector<std::string> written(4);
  std::vector<std::thread> threads;
  for (std::string& w : written) threads.emplace_back([&w] { w = RenderInvoice(); });
  for (std::thread& t : threads) t.join();
  for (const std::string& w : written) EXPECT_EQ(w, alone);
}

}  // namespace
