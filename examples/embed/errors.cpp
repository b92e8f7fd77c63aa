// errors: what a failed run looks like to the program. Every error of the engine is an exception
// of a class derived from zortf::Exception, whose Message() is the text (UTF-16) and what() the
// same text in UTF-8; the component also keeps the outcome of its last run in ExecuteSuccessful
// and LastErrMsg. One component runs several templates with mistakes, then a good one.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/mem_dataset.h"
#include "report/zortf.h"

using namespace std::string_literals;
using namespace zortf;

namespace {

// The engine's own exception classes, most of them for mistakes in a template; the platform's
// classes (EConvertError, EDatabaseError, EFCreateError, ...) and Exception itself for the rest.
const char* ClassName(const Exception& e) {
  if (dynamic_cast<const EBadRtfFormat*>(&e)) return "EBadRtfFormat";
  if (dynamic_cast<const EIOError*>(&e)) return "EIOError";
  if (dynamic_cast<const EIllegalScanUse*>(&e)) return "EIllegalScanUse";
  if (dynamic_cast<const EIllegalIFUse*>(&e)) return "EIllegalIFUse";
  if (dynamic_cast<const EIllegalFunctionUse*>(&e)) return "EIllegalFunctionUse";
  if (dynamic_cast<const ELimitExceeded*>(&e)) return "ELimitExceeded";
  if (dynamic_cast<const EFCreateError*>(&e)) return "EFCreateError";
  return "Exception";
}

void PrintOutcome(const TZoRTF& report) {
  std::printf("  ExecuteSuccessful: %s, LastErrMsg: %s\n", report.ExecuteSuccessful() ? "true" : "false",
              StringToUtf8(report.LastErrMsg()).c_str());
  // Where the run failed, when a tag failed: its place in the template, and the record of the
  // scan it stood in.
  const TZoErrorPlace& where = report.LastErrorPlace();
  if (!where.known) return;
  std::printf("  LastErrorPlace: line %d, column %d, tag %s", where.place.line, where.place.column,
              StringToUtf8(where.tagText).c_str());
  if (where.inScan)
    std::printf(", record %lld of %s", static_cast<long long>(where.record), StringToUtf8(where.alias).c_str());
  std::printf("\n");
}

// Runs `rtf` into memory and prints the document, or the exception and the outcome.
void Render(TZoRTF& report, const std::string& rtf, const TDataSetArray& data) {
  std::printf("%s\n", rtf.c_str());
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  TMemoryStream document;
  try {
    report.ExecuteStream(data, document);
    std::printf("  document: %s\n", std::string(document.View()).c_str());
  } catch (const Exception& e) {
    std::printf("  %s: %s\n", ClassName(e), e.what());
  }
  PrintOutcome(report);
}

}  // namespace

int main() {
  TMemDataSet orders(u"Orders", {{u"OrderID", TFieldType::ftInteger}, {u"Freight", TFieldType::ftCurrency}});
  orders.AppendRecord({int64_t{10248}, 32.38});
  orders.AppendRecord({int64_t{10249}, 0.0});
  TZoRTF report;

  // Mistakes that the compile of the template finds, before anything is written.
  Render(report, R"(Dear customer,\par)", {&orders});
  Render(report, R"({\rtf1 \\SCAN(Orders)\\\\Orders:OrderID\\ })", {&orders});
  Render(report, R"({\rtf1 \\SCAN(Order)\\\\ENDSCAN\\})", {&orders});
  Render(report, R"({\rtf1 \\ELSE\\})", {&orders});
  // Mistakes found while the values are computed.
  Render(report, R"({\rtf1 \\Orders:Freight+Orders:Weight\\})", {&orders});
  Render(report, R"({\rtf1 \\'Freight: '+Orders:Freight\\})", {&orders});
  Render(report, R"({\rtf1 \\SCAN(Orders)\\\\FFIX(100/Orders:Freight,2)\\ \\ENDSCAN\\})", {&orders});
  orders.First();  // the failed scan left the dataset on the record it failed on
  // A field or variable that a simple tag names but does not exist is no error: the tag stays.
  Render(report, R"({\rtf1 \\Orders:Weight\\ \\Orders:Freight\\})", {&orders});
  // A limit of the run, here set low: IF blocks inside one another.
  report.SetMaxBlockDepth(2);
  Render(report, R"({\rtf1 \\IF(1=1)\\\\IF(2=2)\\\\IF(3=3)\\deep\\ENDIF\\\\ENDIF\\\\ENDIF\\})", {});
  report.SetMaxBlockDepth(1000);

  // A file run that fails leaves no part of OutFile behind.
  const std::string rtf = R"({\rtf1 \\Orders:OrderID\\ \\'Freight: '+Orders:Freight\\})";
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  report.SetOutFile(u"errors-example.rtf");
  try {
    report.Execute({&orders});
  } catch (const Exception& e) {
    std::printf("Execute to errors-example.rtf\n  %s: %s\n", ClassName(e), e.what());
  }
  PrintOutcome(report);
  std::printf("  errors-example.rtf exists: %s\n", std::filesystem::exists("errors-example.rtf") ? "yes" : "no");

  // A template file that cannot be read.
  report.SetInFile(u"no-such-template.rtf");
  try {
    report.Execute({&orders});
  } catch (const Exception& e) {
    std::printf("Execute with no-such-template.rtf\n  %s: %s\n", ClassName(e), e.what());
  }
  PrintOutcome(report);

  // The next good run sets the outcome back.
  Render(report, R"({\rtf1 \\Orders:OrderID\\})", {&orders});
  return 0;
}
