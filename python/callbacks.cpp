/*
 * Connects the engine to Python code while a report runs: application functions and scan events
 * become engine handlers that convert their arguments, call a Python callable and hand the outcome
 * back. Each handler works inside TPythonCallbacks::Call, so it holds the GIL and a Python
 * exception leaves as EPythonError. The exception object stays in the shared TPythonCallbacks
 * until TakeError collects it. Handlers keep bare pointers to the callables and a reference to
 * that object, so both must live as long as the handlers can fire.
 */
#include "python/callbacks.h"

#include "platform/stream.h"
#include "python/values.h"

namespace zortf_python {

using namespace zortf;

TPythonCallbacks::~TPythonCallbacks() = default;

// Runs inside Call with the GIL still held, which reading the exception needs. ValueError("bad")
// gives "ValueError: bad"; an exception with empty text gives its type name alone.
void TPythonCallbacks::Fail(py::error_already_set& e) {
  const std::string type = py::str(e.type().attr("__name__")).cast<std::string>();
  const std::string text = py::str(e.value()).cast<std::string>();
  error_ = e.value();
  throw EPythonError(Utf8ToString(text.empty() ? type : type + ": " + text));
}

py::object TPythonCallbacks::TakeError() {
  py::object error = error_ ? std::move(error_) : py::none();
  error_ = py::object();
  return error;
}

namespace {

void RequireReport(const TZoRTF* report) {
  if (!report) throw std::runtime_error("the scan event has returned: its ScanInfo reaches the report no more");
}

}  // namespace

py::object TScanInfo::Variable(const std::string& name) const {
  RequireReport(report);
  return ArgumentToPython(&report->VarByName(Utf8ToString(name)));
}

void TScanInfo::SetVariable(const std::string& name, py::handle value) const {
  RequireReport(report);
  // The qualifier is needed: inside this member the plain name finds the member itself, not the
  // namespace's function.
  zortf_python::SetVariable(report->VarByName(Utf8ToString(name)), value);
}

void AddFunctions(TZoUDFList& list, const std::vector<TFunction>& functions, TPythonCallbacks& callbacks) {
  for (const TFunction& f : functions) {
    TZoUDF* udf = list.Functions().Add();
    udf->SetName(Utf8ToString(f.name));
    udf->SetArgMinCount(static_cast<uint16_t>(f.minArgs));
    udf->SetArgMaxCount(static_cast<uint16_t>(f.maxArgs));
    udf->SetResultType(f.result == "rtf" ? udfrTMemoryStream : f.result == "none" ? udfrNil : udfrTZoReportVariable);
    // The callable is the caller's, which holds it for the run.
    PyObject* callable = f.callable.ptr();
    udf->SetOnCalculate([callable, &callbacks](TObject*, const TZoUDFArgs& args, int32_t count, TObject* result) {
      callbacks.Call([&] {
        py::tuple values(count);
        for (int32_t i = 0; i < count; ++i) values[i] = ArgumentToPython(args[static_cast<size_t>(i)]);
        py::object value = py::reinterpret_borrow<py::object>(callable)(*values);
        // The class of the result object picks the branch; when it is null or of another class,
        // the callable's value is dropped.
        if (auto* variable = dynamic_cast<TZoReportVariable*>(result)) {
          SetVariable(*variable, value);
        } else if (auto* stream = dynamic_cast<TMemoryStream*>(result)) {
          const std::string bytes =
              PyUnicode_Check(value.ptr()) ? value.cast<std::string>() : Bytes(value);
          stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        }
      });
    });
  }
}

namespace {

// The handler of one scan event, or none.
TZoOnScanBefore ScanEvent(py::handle handler, TPythonCallbacks& callbacks) {
  if (handler.is_none()) return nullptr;
  PyObject* callable = handler.ptr();
  return [callable, &callbacks](TZoScanInfo& block) {
    callbacks.Call([&] {
      TScanInfo info;
      info.number = block.Number();
      info.level = block.ScanLevel();
      info.completed = block.IsCompleted();
      info.dataset = py::none();
      if (TDataSet* data = block.DataSet()) {
        info.dataset = py::str(Utf8(data->Name()));
        // Eof and Bof together mean an empty dataset, which gets 0. At Eof the record dict stays
        // empty.
        info.recno = data->Eof() && data->Bof() ? 0 : data->RecNo();
        if (!data->Eof())
          for (int i = 0; i < data->FieldCount(); ++i)
            info.record[py::str(Utf8(data->Fields(i)->FieldName()))] = FieldToPython(*data->Fields(i));
      }
      info.report = block.OwnerReport();
      // The object is Python's: a handler may keep it, but it reaches the report only during the call.
      py::object held = py::cast(std::move(info));
      // A reference into the Python object, not a copy, so clearing report below also reaches an
      // object the handler kept.
      TScanInfo& own = held.cast<TScanInfo&>();
      try {
        py::reinterpret_borrow<py::object>(callable)(held);
      } catch (...) {
        own.report = nullptr;
        throw;
      }
      own.report = nullptr;
      // Reached only when the handler returns normally; an exception leaves the block's flag as it
      // was.
      block.SetIsCompleted(own.completed);
    });
  };
}

}  // namespace

void SetScanEvents(TZoRTF& report, py::handle before, py::handle record, py::handle eof, TPythonCallbacks& callbacks) {
  report.SetOnScanBefore(ScanEvent(before, callbacks));
  report.SetOnScanRecord(ScanEvent(record, callbacks));
  report.SetOnScanEof(ScanEvent(eof, callbacks));
}

}  // namespace zortf_python
