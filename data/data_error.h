// The error of a data source: a file, database or query that cannot be read, or data that does not
// fit the dataset it is loaded into. The message says what went wrong and where (the file and line,
// the JSON element, the query and row).
#pragma once

#include "platform/exception.h"

namespace zortf {

class EDataSourceError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace zortf
