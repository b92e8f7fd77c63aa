// threads: documents made on several threads at once. Each thread has its own component and its
// own datasets; components share nothing. What is process-wide (the ANSI code page, the default
// format settings) is set before the threads start and left alone while they run.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/mem_dataset.h"
#include "report/zortf.h"

using namespace zortf;

namespace {

const std::string kTemplate =
    R"({\rtf1\ansi \\SCAN(Lines)\\\\Lines:Item\\ \\ENDSCAN, SUM(Lines:Price,Total)\\= \\Total\\})";

// One document: `count` lines priced 1, 2, ... count. Runs on its own thread.
std::string Statement(int count) {
  TMemDataSet lines(u"Lines", {{u"Item", TFieldType::ftInteger}, {u"Price", TFieldType::ftFloat}});
  for (int i = 1; i <= count; ++i) lines.AppendRecord({int64_t{i}, double(i)});
  TZoRTF report;
  report.SetTemplateBuffer(ByteArray(kTemplate), static_cast<int>(kTemplate.size()));
  TMemoryStream document;
  report.ExecuteStream({&lines}, document);
  return std::string(document.View());
}

}  // namespace

int main() {
  SetAnsiCodePage(1252);  // the default; shown because it is process-wide

  std::vector<std::string> documents(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < documents.size(); ++t)
    threads.emplace_back([&documents, t] { documents[t] = Statement(static_cast<int>(t) + 2); });
  for (auto& thread : threads) thread.join();

  for (const std::string& document : documents) std::printf("%s\n", document.c_str());
  return 0;
}
