// master_detail: customers, their orders and each order's lines in one document. The application
// holds its customers in memory, and the sample database holds the orders and lines: a detail
// follows its master's current record, by the fields it names (TLinkedDataSet) or by the
// parameters the master's fields bind (a TSQLiteQuery given its master). Runs in a folder with the
// sample database out/northwind_sample.sqlite, or another given as its first argument.
#include <cstdio>
#include <memory>
#include <string>

#include "data/data_error.h"
#include "data/linked_dataset.h"
#include "data/sqlite_query.h"
#include "platform/mem_dataset.h"
#include "report/zortf.h"

using namespace std::string_literals;
using namespace zortf;

int main(int argc, char** argv) {
  const std::string database = argc > 1 ? argv[1] : "out/northwind_sample.sqlite";
  try {
    // The application's own customers; the new one has no orders yet.
    TMemDataSet customers(u"C", {{u"CustomerID", TFieldType::ftString}, {u"Name", TFieldType::ftString}});
    customers.AppendRecord({u"ALFRE"s, u"Alfredsson Delikatesser"s});
    customers.AppendRecord({u"NEWCO"s, u"New Customer Ltd"s});
    customers.AppendRecord({u"FJORD"s, u"Fjordkøkken A/S"s});

    TSQLiteDatabase db(Utf8ToString(database));
    // The orders of every customer, loaded once and linked by CustomerID: the detail shows those
    // of the customer that is current, from an index built here. It owns the loaded query.
    TLinkedDataSet orders(
        std::make_unique<TSQLiteQuery>(u"O", db, "SELECT OrderID, CustomerID FROM Orders WHERE OrderID < 10300",
                                       TQueryParams{}),
        customers, {{u"CustomerID", u"CustomerID"}});
    // The lines of the current order: :OrderID names a field of the orders, so the query is bound
    // to the current order's number and runs again whenever the orders move to another one.
    TSQLiteQuery lines(u"L", db, "SELECT ProductID, Quantity FROM [Order Details] WHERE OrderID = :OrderID",
                       TQueryParams{}, orders);

    const std::string rtf = R"({\rtf1\ansi
\pard \\SCAN(C)\\\\C:Name\\:\\SCAN(O), noeof\\ \\O:OrderID\\ (\\SCAN(L)\\\\L:Quantity\\ \\ENDSCAN\\)\\ENDSCAN\\\par
\\ENDSCAN\\}
)";
    TZoRTF report;
    report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
    TMemoryStream document;
    report.ExecuteStream({&customers, &orders, &lines}, document);
    std::fwrite(document.View().data(), 1, document.View().size(), stdout);
    return 0;
  } catch (const EDataSourceError& e) {
    std::fprintf(stderr, "master_detail: %s\n", e.what());
    return 1;
  }
}
