#include "app/open_dialog.h"

#include <QFileDialog>

namespace zortf {

TOpenDialog::TOpenDialog(QString fileName, QString filter, QString title)
    : fileName_(std::move(fileName)), filter_(std::move(filter)), title_(std::move(title)) {}

bool TOpenDialog::Execute(QWidget* parent) {
  std::optional<QString> chosen;
  if (answerer_) {
    chosen = answerer_(*this);
  } else {
    QString name = QFileDialog::getOpenFileName(parent, title_, fileName_, filter_);
    if (!name.isEmpty()) chosen = name;
  }
  if (!chosen || chosen->isEmpty()) return false;
  fileName_ = *chosen;
  return true;
}

}  // namespace zortf
