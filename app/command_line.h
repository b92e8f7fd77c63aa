// The command line of invoice-report: no arguments start the window; --order N [--db FILE]
// [--template FILE] makes one invoice without showing it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/exception.h"

namespace zortf {

struct TInvoiceCommandLine {
  std::optional<int64_t> order;  // set: the scripted run
  QString db;                    // empty: the database in the current directory
  QString templateFile;          // empty: the window's template, NW_Invoice_2.rtf
  bool help = false;
};

// A command line that cannot be run; the message says why.
class EUsageError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr char kInvoiceUsage[] =
    "Usage: invoice-report                   start the invoice window\n"
    "       invoice-report --order N [--db FILE] [--template FILE]\n"
    "                                        make the invoice of order N and print its path\n";

// arguments without the program's name. Raises EUsageError.
TInvoiceCommandLine ParseInvoiceCommandLine(const QStringList& arguments);

}  // namespace zortf
