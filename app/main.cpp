// invoice-report: the invoice window, or with --order one invoice made without it.
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "app/command_line.h"
#include "app/invoice_form.h"
#include "app/qt_text.h"
#include "app/scripted_run.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QTextStream out(stdout);
  QTextStream err(stderr);
  zortf::TInvoiceCommandLine options;
  try {
    options = zortf::ParseInvoiceCommandLine(arguments);
  } catch (const zortf::EUsageError& e) {
    err << "invoice-report: " << zortf::ToQString(e.Message()) << "\n" << zortf::kInvoiceUsage;
    return 2;
  }
  if (options.help) {
    out << zortf::kInvoiceUsage;
    return 0;
  }
  // The scripted run shows no window and needs no display.
  if (options.order && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (options.order) return zortf::RunScripted(options, out, err);
  zortf::TForm1 form;
  form.show();
  return QApplication::exec();
}
