#include "app/scripted_run.h"

#include <QFileInfo>

#include "app/invoice_form.h"
#include "app/qt_text.h"

namespace zortf {

int RunScripted(const TInvoiceCommandLine& options, QTextStream& out, QTextStream& err) {
  TForm1 form;
  form.ShowMessage = [&err](const QString& message) { err << "invoice-report: " << message << Qt::endl; };
  form.DBDialog.SetAnswerer([&err](const TOpenDialog&) {
    err << "invoice-report: neither NWind.sqlite nor NWind.mdb is in the current directory; name the database with --db FILE"
        << Qt::endl;
    return std::optional<QString>();
  });
  form.RTFDialog.SetAnswerer([&err, &form](const TOpenDialog&) {
    err << "invoice-report: the template " << ToQString(form.ZoRTF1.InFile())
        << " is not in the current directory; name it with --template FILE" << Qt::endl;
    return std::optional<QString>();
  });

  if (!options.db.isEmpty()) {
    if (!form.RunHandler([&] { form.Connect(options.db); })) return 1;
  } else {
    form.Button1.click();
    if (!form.cn.Connected()) return 1;
  }
  if (!options.templateFile.isEmpty()) form.ZoRTF1.SetInFile(FromQString(options.templateFile));
  if (!form.RunHandler([&] { form.SelectOrder(*options.order); })) return 1;

  form.Button2.click();
  if (!form.ZoRTF1.ExecuteSuccessful()) return 1;
  // The document shows "#Can't load file NAME" where a picture could not be loaded, as the window's
  // run does; an invoice made by a script with its logo missing is a failure to be told.
  const auto& notLoaded = form.ZoRTF1.PictureFilesNotLoaded();
  for (const auto& [file, reason] : notLoaded)
    err << "invoice-report: the picture " << ToQString(file) << " that the template " << ToQString(form.ZoRTF1.InFile())
        << " shows cannot be loaded: " << ToQString(reason) << Qt::endl;
  if (!notLoaded.empty()) return 1;
  out << QFileInfo(ToQString(form.ZoRTF1.OutFile())).absoluteFilePath() << Qt::endl;
  return 0;
}

}  // namespace zortf
