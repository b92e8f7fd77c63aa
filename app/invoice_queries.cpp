#include "app/invoice_queries.h"

#include <QFile>

namespace zortf {

namespace {

// A file built into the program as a Qt resource; its absence is a fault of the build.
std::string BuiltIn(const char* resource) {
  QFile f(QString::fromLatin1(resource));
  if (!f.open(QIODevice::ReadOnly)) qFatal("resource %s is not built into the program", resource);
  QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

std::string QrSql() { return BuiltIn(":/queries/Qr.sql"); }

std::string Qr2Sql() { return BuiltIn(":/queries/Qr2.sql"); }

}  // namespace zortf
