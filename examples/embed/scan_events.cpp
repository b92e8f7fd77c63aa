// scan_events: the events of a scan block. Before the block starts, the program picks the records it
// repeats over (the orders not shipped yet); before each repetition it numbers the line; when the
// block ends it leaves the count for the text after the block. Each event also prints a line.
#include <cstdio>
#include <string>

#include "platform/mem_dataset.h"
#include "report/zortf.h"

using namespace std::string_literals;
using namespace zortf;

int main() {
  TMemDataSet orders(u"Orders", {{u"OrderID", TFieldType::ftInteger},
                                 {u"Customer", TFieldType::ftString},
                                 {u"Amount", TFieldType::ftCurrency},
                                 {u"Shipped", TFieldType::ftBoolean}});
  orders.AppendRecord({int64_t{10248}, u"Brasserie Éloïse"s, 440.0, true});
  orders.AppendRecord({int64_t{10249}, u"Tokyo Traders"s, 1863.4, false});
  orders.AppendRecord({int64_t{10250}, u"Hanari Carnes"s, 1552.6, true});
  orders.AppendRecord({int64_t{10251}, u"Victuailles en stock"s, 654.06, false});

  TZoRTF report;
  // The handlers write these variables; the template only reads them.
  report.CreateVar(u"Line", 0.0);
  report.CreateVar(u"Count", 0.0);

  // The rows a block repeats over when it uses a selection; it must outlive the run.
  TBookmarkList open(orders);

  // Once per start of a block, before its first repetition.
  report.SetOnScanBefore([&](TZoScanInfo& block) {
    TDataSet& data = *block.DataSet();
    std::printf("before block %d over %s\n", block.Number(), StringToUtf8(data.Name()).c_str());
    open.Clear();
    for (data.First(); !data.Eof(); data.Next())
      if (!data.FieldByName(u"Shipped")->AsBoolean()) open.SetCurrentRowSelected(true);
    block.SetSelectedRows(&open);
    block.SetUseSelectedRows(true);
    report.VarByName(u"Line").SetAsInteger(0);
  });
  // Before each repetition, on the record it shows.
  report.SetOnScanRecord([&](TZoScanInfo& block) {
    TZoReportVariable& line = report.VarByName(u"Line");
    line.SetAsInteger(line.AsInteger() + 1);
    std::printf("record %d: order %lld\n", block.DataSet()->RecNo(),
                static_cast<long long>(block.DataSet()->FieldByName(u"OrderID")->AsInteger()));
  });
  // Once when the block ends.
  report.SetOnScanEof([&](TZoScanInfo& block) {
    // VarByName hands out one accessor, re-targeted by every call: read a value before asking
    // for the next variable.
    const int64_t lines = report.VarByName(u"Line").AsInteger();
    report.VarByName(u"Count").SetAsInteger(lines);
    std::printf("end of block %d\n", block.Number());
  });

  const std::string rtf = R"({\rtf1\ansi
\pard Orders to ship:\par
\pard \\SCAN(Orders)\\\par
\pard \\Line\\. \\Orders:OrderID\\ \\Orders:Customer\\ \\FFIX(Orders:Amount,2)\\\par
\pard \\ENDSCAN\\\par
\pard \\Count\\ orders are waiting.\par
}
)";
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  TMemoryStream document;
  report.ExecuteStream({&orders}, document);

  std::fwrite(document.View().data(), 1, document.View().size(), stdout);
  return 0;
}
