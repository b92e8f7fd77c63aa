// The datasets of a run from what Python gives: a list of mappings held in memory, any other
// iterable of mappings read as the template scans it, and the sources of the data library (an
// SQLite query, a CSV or JSON file), each described by a source object of the module.
#pragma once

#include <pybind11/pybind11.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/linked_dataset.h"
#include "data/sqlite_database.h"
#include "python/callbacks.h"
#include "report/zortf.h"

namespace zortf_python {

namespace py = pybind11;

// What zortf.Query, zortf.Csv and zortf.Json describe; a detail names its master, given before it
// in the run's datasets, and the fields it is linked by (none: a query bound to the master's
// record through its parameters).
struct TSource {
  enum class Kind { kQuery, kCSV, kJSON };
  Kind kind = Kind::kQuery;
  std::string file;  // the database of a query, or the CSV or JSON file
  std::string sql;
  py::dict params;
  bool stream = false;
  std::string master;
  std::vector<std::pair<std::string, std::string>> link;  // (detail field, master field)
  std::optional<int64_t> maxSize;  // a CSV field's or a JSON file's size limit
};

// The datasets of one run and what they are read from; destroyed with the GIL held.
class TRunDataSets {
 public:
  explicit TRunDataSets(TPythonCallbacks& callbacks) : callbacks_(callbacks) {}
  ~TRunDataSets();

  // Adds the dataset `alias` from `source` (a TSource, a list or tuple of mappings, None for a
  // dataset without fields, or any iterable of mappings). Raises TypeError and ValueError for a
  // source that is none of these, and the data library's EDataSourceError.
  void Add(const std::string& alias, py::handle source);
  // The datasets in the order added, then the details of nested JSON records.
  zortf::TDataSetArray DataSets() const;

 private:
  zortf::TDataSet* Find(const std::string& alias) const;
  std::unique_ptr<zortf::TDataSet> FromSource(const zortf::String& alias, const TSource& source);
  zortf::TSQLiteDatabase& Database(const std::string& file);

  TPythonCallbacks& callbacks_;
  std::map<std::string, std::unique_ptr<zortf::TSQLiteDatabase>> databases_;
  std::vector<std::unique_ptr<zortf::TDataSet>> owned_;  // masters before their details
  std::vector<zortf::TDataSet*> given_, nested_;
};

}  // namespace zortf_python
