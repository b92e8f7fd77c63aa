// sqlite_invoice: the invoice of one order of the sample database, made as scripts/demo.sh makes it
// with the zortf command: the two queries of the invoice run with the order number as their
// parameter, and the template examples/NW_Invoice_2.rtf filled with their rows into a file.
//
//   sqlite_invoice [DATABASE [ORDER]]
//
// Run it in the repository's folder: the template, the queries and the logo that the template
// shows are read from examples/. DATABASE is out/northwind_sample.sqlite unless given
// (scripts/demo.sh creates it), ORDER is 10248. Writes out/invoice_<ORDER>.rtf.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/source_file.h"
#include "data/sqlite_query.h"
#include "report/zortf.h"

using namespace zortf;

int main(int argc, char** argv) {
  const std::string database = argc > 1 ? argv[1] : "out/northwind_sample.sqlite";
  const std::string orderText = argc > 2 ? argv[2] : "10248";
  int64_t order = 0;
  const auto [end, error] = std::from_chars(orderText.data(), orderText.data() + orderText.size(), order);
  if (argc > 3 || error != std::errc() || end != orderText.data() + orderText.size()) {
    std::fprintf(stderr, "usage: sqlite_invoice [DATABASE [ORDER]]\n");
    return 2;
  }
  const std::string output = "out/invoice_" + orderText + ".rtf";

  try {
    // Opened read-only. The queries bind :OrderID to the number, never write it into the SQL.
    TSQLiteDatabase db(Utf8ToString(database));
    const TQueryParams params{{u"OrderID", order}};
    // The dataset's name is the alias the template uses: Qr for the order, Qr2 for its lines.
    TSQLiteQuery header(u"Qr", db, ReadSourceFile(u"examples/Qr.sql"), params);
    TSQLiteQuery lines(u"Qr2", db, ReadSourceFile(u"examples/Qr2.sql"), params);
    if (header.IsEmpty()) {
      std::fprintf(stderr, "sqlite_invoice: %s has no order %s\n", database.c_str(), orderText.c_str());
      return 1;
    }

    TZoRTF report;
    report.SetLang(1033);  // the language of the values: English (United States)
    report.SetInFile(u"examples/NW_Invoice_2.rtf");
    std::filesystem::create_directories("out");
    report.SetOutFile(Utf8ToString(output));
    report.Execute({&header, &lines});

    // SUM(Qr2:ExtPrice,Total) in the template's SCAN command left the sum of the lines in the
    // report variable Total.
    std::printf("%s: order %s for %s, %d lines, %.2Lf before freight\n", output.c_str(), orderText.c_str(),
                StringToUtf8(header.FieldByName(u"CompanyName")->AsString()).c_str(), lines.RecordCount(),
                report.VarByName(u"Total").AsFloat());
  } catch (const Exception& e) {
    // The data library's EDataSourceError (no such database, a query that fails) and the engine's
    // errors alike; what() is the message in UTF-8.
    std::fprintf(stderr, "sqlite_invoice: %s\n", e.what());
    return 1;
  }
  return 0;
}
