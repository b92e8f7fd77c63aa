#include "app/command_line.h"

#include "app/qt_text.h"

namespace zortf {

namespace {

[[noreturn]] void Usage(const QString& why) { throw EUsageError(FromQString(why)); }

}  // namespace

TInvoiceCommandLine ParseInvoiceCommandLine(const QStringList& arguments) {
  TInvoiceCommandLine c;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == u"--help" || a == u"-h") {
      c.help = true;
      continue;
    }
    if (a != u"--order" && a != u"--db" && a != u"--template") Usage(QStringLiteral("unknown argument '%1'").arg(a));
    if (i + 1 == arguments.size()) Usage(QStringLiteral("%1 needs a value").arg(a));
    const QString& value = arguments[++i];
    if (a == u"--order") {
      bool ok = false;
      qlonglong n = value.toLongLong(&ok);
      if (!ok || n <= 0) Usage(QStringLiteral("--order needs an order number, not '%1'").arg(value));
      c.order = n;
    } else if (value.isEmpty()) {
      Usage(QStringLiteral("%1 needs a file name").arg(a));
    } else if (a == u"--db") {
      c.db = value;
    } else {
      c.templateFile = value;
    }
  }
  if (!c.order && !c.help && (!c.db.isEmpty() || !c.templateFile.isEmpty()))
    Usage(QStringLiteral("--db and --template go with --order"));
  return c;
}

}  // namespace zortf
