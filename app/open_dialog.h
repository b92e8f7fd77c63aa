// A file-open dialog as the form keeps it: the proposed file name, the filter and the title. Execute
// asks the user with a file dialog, or asks the answerer set in its place (tests, scripted runs).
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zortf {

class TOpenDialog {
 public:
  // filter is in Qt's form: "Text (*.rtf);;Other (*.x *.y)".
  TOpenDialog(QString fileName, QString filter, QString title);

  const QString& FileName() const { return fileName_; }
  const QString& Filter() const { return filter_; }
  const QString& Title() const { return title_; }

  // Decides in place of the user: returns the chosen file, or nothing for a cancelled dialog.
  using Answerer = std::function<std::optional<QString>(const TOpenDialog& dialog)>;
  void SetAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

  // Asks for a file, with parent as the dialog's window. True when one was chosen; FileName is
  // then its name. A cancelled dialog changes nothing.
  bool Execute(QWidget* parent);

 private:
  QString fileName_;
  QString filter_;
  QString title_;
  Answerer answerer_;
};

}  // namespace zortf
