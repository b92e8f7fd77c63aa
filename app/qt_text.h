// Text between the engine (UTF-16 String) and Qt (QString, also UTF-16).
#pragma once

#include <QString>

#include "platform/ustring.h"

namespace zortf {

inline QString ToQString(StringView s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

inline String FromQString(const QString& s) { return s.toStdU16String(); }

}  // namespace zortf
