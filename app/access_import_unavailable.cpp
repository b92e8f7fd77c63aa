// The Access copy in a build without mdbtools: Access files are refused with a reason.
#include "app/access_import.h"

#include "data/data_error.h"

namespace zortf {

bool AccessImportAvailable() { return false; }

std::string CopyAccessDatabase(const String& fileName) {
  throw EDataSourceError(u"cannot open Access database " + fileName +
                         u": this build of the application reads no Access files (it was built without mdbtools)");
}

}  // namespace zortf
