// The SQL of the application's datasets: the two tables the user picks from, and the two queries
// of the invoice, Qr (the order's header) and Qr2 (its lines). The queries are built into the
// program from examples/Qr.sql and examples/Qr2.sql, byte for byte.
#pragma once

#include <string>

namespace zortf {

// All customers, in the table's own order.
inline constexpr char kCustomersSql[] = "SELECT * FROM Customers";
// The orders of one customer, the parameter :CustomerID.
inline constexpr char kOrdersSql[] = "SELECT * FROM Orders WHERE CustomerID = :CustomerID ORDER BY OrderID";

// Each has the parameter :OrderID.
std::string QrSql();
std::string Qr2Sql();

}  // namespace zortf
