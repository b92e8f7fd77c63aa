// Python called during a run: the application's functions, the scan events and the iterables that
// datasets read. The run goes on without the GIL; each call takes it, and a Python exception ends
// the run as an engine exception whose message is "Type: text", the Python exception kept for the
// caller.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <utility>

#include "expr/udf_list.h"
#include "report/zortf.h"

namespace zortf_python {

namespace py = pybind11;

// The failure of Python code during a run.
class EPythonError : public zortf::Exception {
 public:
  using Exception::Exception;
};

class TPythonCallbacks {
 public:
  ~TPythonCallbacks();
  // Runs `code` with the GIL. A Python exception it raises (or a pybind11 one: a value of the wrong
  // type) is kept, and EPythonError raised in its place.
  template <class Code>
  auto Call(Code&& code) -> decltype(code()) {
    py::gil_scoped_acquire gil;
    try {
      return code();
    } catch (py::error_already_set& e) {
      Fail(e);
    } catch (py::builtin_exception& e) {
      e.set_error();
      py::error_already_set fetched;
      Fail(fetched);
    }
  }
  // The Python exception that ended the run, or None; forgets it. Needs the GIL.
  py::object TakeError();

 private:
  [[noreturn]] void Fail(py::error_already_set& e);

  py::object error_;
};

// The block a scan event is called for, as the handler sees it. Valid during the call only: the
// methods that reach the report raise RuntimeError afterwards.
struct TScanInfo {
  int number = 0;
  int level = 0;
  py::object dataset;  // the alias, or None for a block without dataset
  int64_t recno = 0;   // the dataset's current record, from 1; 0 for none
  py::dict record;     // the current record's fields
  bool completed = false;
  zortf::TZoRTF* report = nullptr;

  py::object Variable(const std::string& name) const;
  void SetVariable(const std::string& name, py::handle value) const;
};

// One function of the application: its name, the callable, the smallest and largest number of
// arguments and what its result is ("value", "rtf" or "none").
struct TFunction {
  std::string name;
  py::object callable;
  int minArgs = 0;
  int maxArgs = 0;
  std::string result;
};

// Adds the functions to `list`, each calling its callable through `callbacks`.
void AddFunctions(zortf::TZoUDFList& list, const std::vector<TFunction>& functions, TPythonCallbacks& callbacks);

// The scan events of `report`, each calling its handler (None: no handler) through `callbacks`.
void SetScanEvents(zortf::TZoRTF& report, py::handle before, py::handle record, py::handle eof,
                   TPythonCallbacks& callbacks);

}  // namespace zortf_python
