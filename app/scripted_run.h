// The scripted run of invoice-report: one invoice made by the window's own handlers while the
// window stays hidden.
#pragma once

#include <QTextStream>

#include "app/command_line.h"

namespace zortf {

// Connects (to options.db, else as "Connect to database" does), selects the order, and presses
// "Make RTF". Prints the invoice's full path to out and returns 0; prints the error to err and
// returns 1 when any step fails. A file dialog the window would show is an error here.
int RunScripted(const TInvoiceCommandLine& options, QTextStream& out, QTextStream& err);

}  // namespace zortf
