// The extension _zortf of the package zortf: render, check and inspect a template with the
// component TZoRTF, over datasets, variables, functions and scan events given from Python. The
// package's __init__.py turns the caller's keyword arguments into the plain lists taken here.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <sstream>

#include "core/option_names.h"
#include "data/data_error.h"
#include "data/template_report.h"
#include "expr/udf_list.h"
#include "platform/codepage.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "python/callbacks.h"
#include "python/datasets.h"
#include "python/values.h"
#include "report/zortf.h"

namespace zortf_python {

using namespace zortf;

namespace {

// The settings of a run, as render and check take them.
struct TSettings {
  // Option names, applied in this order by TRun::Prepare on top of the component's default
  // options.
  std::vector<std::string> options;
  // An unset value leaves the component's own setting as it is, while an empty string counts as
  // given and is passed on.
  std::optional<std::string> locale, trueText, falseText, pictureDir;
  std::optional<int> lang, charset;
  bool unicode = false;
};

// Looks the class up at each call, so loading the extension does not need a finished import of
// zortf. The caller must hold the GIL.
py::object PackageClass(const char* name) { return py::module_::import("zortf").attr(name); }

// Raises the exception `error` of the package with `cause` (None: no cause) as its __cause__.
[[noreturn]] void Raise(py::object error, py::object cause) {
  if (!cause.is_none()) error.attr("__cause__") = cause;
  // The interpreter takes its own reference, so `error` may be released while the stack unwinds.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  // The constructor of error_already_set collects the pending Python error, so PyErr_SetObject has
  // to come first.
  throw py::error_already_set();
}

// Makes `locale`, when one is given, the calling thread's locale and the process's format settings
// for the life of the object, as the command's --locale does; the engine writes the values of
// fields and report variables with the process's settings.
class TLocaleScope {
 public:
  explicit TLocaleScope(const std::optional<std::string>& locale) {
    // With no locale saved_ stays empty, which also tells the destructor to restore nothing.
    if (!locale) return;
    // Both settings are copied before either setter below overwrites them.
    saved_ = {ThreadLocale(), FormatSettings()};
    SetFormatSettingsFromLocale(*locale);
    SetThreadLocale(*locale);
  }
  ~TLocaleScope() {
    if (!saved_) return;
    SetThreadLocale(saved_->first);
    FormatSettings() = saved_->second;
  }
  // A copy would restore the saved settings a second time, at a moment of its own.
  TLocaleScope(const TLocaleScope&) = delete;
  TLocaleScope& operator=(const TLocaleScope&) = delete;

 private:
  std::optional<std::pair<std::string, TFormatSettings>> saved_;
};

// Picks the variable's type from the Python type. Int, float and Decimal all go through a double,
// so an int beyond 2^53 is rounded: 9007199254740993 becomes 9007199254740992.
void CreateVariable(TZoRTF& report, const String& name, py::handle value) {
  switch (KindOf(value)) {
    case TValueKind::kBool: report.CreateVar(name, value.cast<bool>()); break;
    case TValueKind::kInt:
    case TValueKind::kFloat:
    case TValueKind::kDecimal: report.CreateVar(name, Number(value)); break;
    case TValueKind::kText: report.CreateVar(name, Text(value)); break;
    // A variable has no null here, so None becomes an empty string, as it does in SetVariable.
    case TValueKind::kNull: report.CreateVar(name, String()); break;
    case TValueKind::kDate:
    case TValueKind::kDateTime:
      // The last argument is true for a date without a time of day and false for a datetime.
      report.CreateVarDate(name, std::get<TDateTimeValue>(FieldValueOf(value, KindOf(value))).value,
                           KindOf(value) == TValueKind::kDate);
      break;
    // time and bytes end here: KindOf accepts them as field values, but they have no variable
    // form. A type unknown to KindOf has already raised its own TypeError.
    default:
      throw py::type_error("variable " + Utf8(name) + ": a " + KindName(KindOf(value)) +
                           " cannot be a report variable's value");
  }
}

// One run of the component, with what it reads from Python. The members are destroyed in reverse
// order, the component first, with the GIL held.
struct TRun {
  std::string templateFile;
  // Declared ahead of the component, so the locale is in force when the component is constructed
  // and is restored only after it is destroyed.
  TLocaleScope locale;
  // Must precede datasets, which keeps a reference to it.
  TPythonCallbacks callbacks;
  TRunDataSets datasets{callbacks};
  std::vector<TFunction> functions;
  // The component is given a pointer to this list, so the list has to outlive it and stay declared
  // above it.
  TZoUDFList udfs;
  TZoRTF report;

  TRun(const std::string& file, const TSettings& settings) : templateFile(file), locale(settings.locale) {}

  // Loads everything the run needs into the component, with the GIL held. It is called outside the
  // try blocks of Render and Check, so its exceptions bypass Failed: Python errors go out as they
  // are and engine errors through the module's translator.
  void Prepare(const TSettings& settings, const std::vector<std::pair<std::string, py::object>>& data,
               const std::vector<std::pair<std::string, py::object>>& variables, std::vector<TFunction> calls,
               py::handle before, py::handle record, py::handle eof) {
    // Reads the thread locale that the member `locale` set during construction, which is why the
    // scope must already exist.
    if (settings.locale) report.FormatSettings() = report.RtfFormatSettings() = ThreadLocaleFormatSettings();
    if (settings.trueText) report.SetTrueValue(Utf8ToString(*settings.trueText));
    if (settings.falseText) report.SetFalseValue(Utf8ToString(*settings.falseText));
    if (settings.lang) report.SetLang(static_cast<uint16_t>(*settings.lang));
    if (settings.charset) report.SetCharset(static_cast<uint8_t>(*settings.charset));
    if (settings.unicode) report.SetUnicodeByDefault(true);
    if (settings.pictureDir) report.SetPictureDir(Utf8ToString(*settings.pictureDir));
    // Starts from the component's defaults, so each name changes the set left by the names before
    // it.
    TZoRTFOptions options = report.Options();
    for (const std::string& name : settings.options) {
      auto with = WithOptionName(options, name);
      // An unknown name raises before SetOptions is reached, so no partly changed set is applied.
      if (!with) throw py::value_error("unknown option " + name + "; the options are " + OptionNames());
      options = *with;
    }
    report.SetOptions(options);
    for (const auto& [name, value] : variables) CreateVariable(report, Utf8ToString(name), value);
    // Moved into the member first, because the parameter ends with this call while the functions
    // are needed until the run is over.
    functions = std::move(calls);
    AddFunctions(udfs, functions, callbacks);
    report.SetUDFList(&udfs);
    SetScanEvents(report, before, record, eof, callbacks);
    // Added in the order given, because a detail must find its master among the datasets already
    // there.
    for (const auto& [alias, source] : data) datasets.Add(alias, source);
    report.SetInFile(Utf8ToString(templateFile));
  }

  // Raises the failure `e` of the run as the package's exception, with the Python exception that
  // caused it, if any.
  [[noreturn]] void Failed(const Exception& e) {
    // Failed is called from a catch clause, by which time the gil_scoped_release of the try block
    // is destroyed and the GIL is held again, as the Python calls here require.
    py::object cause = callbacks.TakeError();
    // A data error carries just its message and cause; the place in the template and the record go
    // with ReportError alone.
    if (dynamic_cast<const EDataSourceError*>(&e)) Raise(PackageClass("DataError")(e.what()), cause);
    const TZoErrorPlace& where = report.LastErrorPlace();
    // Turns an empty text into None, so that Python code can tell an unknown place or record from
    // a known one.
    auto optional = [](const std::string& text) -> py::object {
      return text.empty() ? py::object(py::none()) : py::object(py::str(text));
    };
    Raise(PackageClass("ReportError")(FailureMessage(e.Message(), where), optional(ErrorPlaceText(templateFile, where)),
                                      optional(ErrorRecordText(where))),
          cause);
  }
};

using TNamedValues = std::vector<std::pair<std::string, py::object>>;

void Render(const std::string& templateFile, const std::string& output, const TNamedValues& data,
            const TNamedValues& variables, const TSettings& settings, std::vector<TFunction> functions,
            py::handle before, py::handle record, py::handle eof) {
  // Declared outside the try block, because Failed still reads the component's last error place
  // and the callbacks after Execute has thrown.
  TRun run(templateFile, settings);
  run.Prepare(settings, data, variables, std::move(functions), before, record, eof);
  run.report.SetOutFile(Utf8ToString(output));
  const TDataSetArray sets = run.datasets.DataSets();
  try {
    // Lets other Python threads run during the report. Code reached from Execute must take the GIL
    // again before it touches a Python object.
    py::gil_scoped_release released;
    run.report.Execute(sets);
  } catch (const Exception& e) {
    run.Failed(e);
  }
}

// The mistakes as (line, column, message, hint, record, text) with None for what is not known.
py::list Check(const std::string& templateFile, const TNamedValues& data, const TNamedValues& variables,
               const TSettings& settings, std::vector<TFunction> functions) {
  TRun run(templateFile, settings);
  // The three None values stand for the scan events, so a check runs without the before, record
  // and eof handlers.
  run.Prepare(settings, data, variables, std::move(functions), py::none(), py::none(), py::none());
  const TDataSetArray sets = run.datasets.DataSets();
  // Filled without the GIL and turned into Python objects only after the inner block has taken it
  // back.
  TZoCheckResult result;
  try {
    py::gil_scoped_release released;
    result = run.report.CheckTemplate(sets);
  } catch (const Exception& e) {
    // Mistakes found in the template are returned in result.errors; an exception means that the
    // check itself could not go on.
    run.Failed(e);
  }
  py::list problems;
  for (const TZoTemplateError& e : result.errors) {
    const std::string record = ErrorRecordText(e.where);
    // Line and column are known or unknown together: a mistake without a place starts with (None,
    // None, message).
    problems.append(py::make_tuple(
        e.where.known ? py::object(py::int_(e.where.place.line)) : py::object(py::none()),
        e.where.known ? py::object(py::int_(e.where.place.column)) : py::object(py::none()),
        FailureMessage(e.message, e.where), e.hint.empty() ? py::object(py::none()) : py::object(py::str(Utf8(e.hint))),
        record.empty() ? py::object(py::none()) : py::object(py::str(record)), CheckErrorLine(templateFile, e)));
  }
  return problems;
}

// The map of the template as the JSON text of `zortf inspect --json`.
std::string Inspect(const std::string& templateFile) {
  // A bare component is enough, as no datasets, callbacks or locale take part.
  TZoRTF report;
  report.SetInFile(Utf8ToString(templateFile));
  std::ostringstream json;
  try {
    py::gil_scoped_release released;
    PrintInspectionJson(json, report, templateFile, InspectTemplate(report));
  } catch (const Exception& e) {
    // There are no callbacks that could have failed, so place, record and cause are all None.
    Raise(PackageClass("ReportError")(e.what(), py::none(), py::none()), py::none());
  }
  return json.str();
}

// Common part of Query, Csv and Json; an omitted master is stored as an empty string, which means
// that there is none.
TSource MakeSource(TSource::Kind kind, std::string file, std::optional<std::string> master,
                   std::optional<py::dict> link) {
  TSource source;
  source.kind = kind;
  source.file = std::move(file);
  source.master = master.value_or("");
  // Keys and values both pass through str(), so link={"order_id": "id"} gives the single pair
  // ("order_id", "id").
  if (link)
    for (auto [detail, of] : *link) source.link.emplace_back(py::str(detail), py::str(of));
  // Tests the collected pairs, not the argument, so an empty dict without a master is accepted as
  // no link.
  if (!source.link.empty() && source.master.empty())
    throw py::value_error("link= needs master=, the dataset whose fields it names");
  return source;
}

}  // namespace

}  // namespace zortf_python

// The name must match the file name of the extension, since Python derives the init function's
// name from it.
PYBIND11_MODULE(_zortf, m) {
  using namespace zortf_python;
  namespace zo = zortf;
  m.doc() = "The engine of the package zortf; use the package.";

  // Serves engine exceptions that were not already converted by Failed or Inspect, such as those
  // from Prepare. Other types leave the lambda by the rethrow, and pybind11 then tries its next
  // translator. The data error is caught first because catch clauses are tried in order.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const zo::EDataSourceError& e) {
      PyErr_SetString(PackageClass("DataError").ptr(), e.what());
    } catch (const zo::Exception& e) {
      PyErr_SetString(PackageClass("Error").ptr(), e.what());
    }
  });

  // Has no constructor for Python: sources come from Query, Csv and Json, which check the
  // arguments, and the attributes are read-only.
  py::class_<TSource>(m, "Source")
      .def_property_readonly("kind", [](const TSource& s) {
        return s.kind == TSource::Kind::kQuery ? "query" : s.kind == TSource::Kind::kCSV ? "csv" : "json";
      })
      .def_readonly("file", &TSource::file)
      .def_readonly("sql", &TSource::sql)
      .def_readonly("stream", &TSource::stream)
      .def_readonly("master", &TSource::master)
      .def("__repr__", [](const TSource& s) {
        // Quotes and escapes the path by Python's own rules, giving for example
        // zortf.Csv('a.csv').
        return std::string(s.kind == TSource::Kind::kQuery ? "zortf.Query(" : s.kind == TSource::Kind::kCSV ? "zortf.Csv("
                                                                                                          : "zortf.Json(") +
               py::repr(py::str(s.file)).cast<std::string>() + ")";
      });

  m.def(
      "Query",
      [](const std::string& db, const std::string& sql, std::optional<py::dict> params, bool stream,
         std::optional<std::string> master, std::optional<py::dict> link) {
        TSource s = MakeSource(TSource::Kind::kQuery, db, std::move(master), std::move(link));
        s.sql = sql;
        // Keeps a reference to the caller's dict, not a copy, so a later change to the dict shows
        // in the source.
        s.params = params.value_or(py::dict());
        s.stream = stream;
        // stream=True with master="orders" alone passes; adding link={"order_id": "id"} raises
        // ValueError.
        if (stream && !s.link.empty()) throw py::value_error("a streamed query cannot be linked by fields: give master= alone");
        return s;
      },
      py::arg("db"), py::arg("sql"), py::arg("params") = py::none(), py::kw_only(), py::arg("stream") = false,
      py::arg("master") = py::none(), py::arg("link") = py::none(),
      "The rows of the SQLite query `sql` on the database file `db` (opened read-only), its :NAME "
      "parameters bound from `params`.");
  m.def(
      "Csv",
      [](const std::string& path, std::optional<std::string> master, std::optional<py::dict> link,
         std::optional<int64_t> maxFieldSize) {
        TSource s = MakeSource(TSource::Kind::kCSV, path, std::move(master), std::move(link));
        s.maxSize = maxFieldSize;
        return s;
      },
      py::arg("path"), py::kw_only(), py::arg("master") = py::none(), py::arg("link") = py::none(),
      py::arg("max_field_size") = py::none(), "The records of a CSV file whose first line names the fields.");
  m.def(
      "Json",
      [](const std::string& path, std::optional<std::string> master, std::optional<py::dict> link,
         std::optional<int64_t> maxSize) {
        TSource s = MakeSource(TSource::Kind::kJSON, path, std::move(master), std::move(link));
        s.maxSize = maxSize;
        return s;
      },
      py::arg("path"), py::kw_only(), py::arg("master") = py::none(), py::arg("link") = py::none(),
      py::arg("max_size") = py::none(), "The records of a JSON file: an array of objects.");

  // Python handlers receive these objects but cannot create them, and `completed` is the one
  // attribute they can assign.
  py::class_<TScanInfo>(m, "ScanInfo")
      .def_readonly("number", &TScanInfo::number)
      .def_readonly("level", &TScanInfo::level)
      .def_readonly("dataset", &TScanInfo::dataset)
      .def_readonly("recno", &TScanInfo::recno)
      .def_readonly("record", &TScanInfo::record)
      .def_readwrite("completed", &TScanInfo::completed)
      .def("variable", &TScanInfo::Variable, py::arg("name"))
      .def("set_variable", &TScanInfo::SetVariable, py::arg("name"), py::arg("value"));

  // Assigning None to an optional attribute clears it. Reading `options` yields a new list, so
  // appending to that list changes nothing here; assign a whole list instead.
  py::class_<TSettings>(m, "_Settings")
      .def(py::init<>())
      .def_readwrite("options", &TSettings::options)
      .def_readwrite("locale", &TSettings::locale)
      .def_readwrite("true_text", &TSettings::trueText)
      .def_readwrite("false_text", &TSettings::falseText)
      .def_readwrite("picture_dir", &TSettings::pictureDir)
      .def_readwrite("lang", &TSettings::lang)
      .def_readwrite("charset", &TSettings::charset)
      .def_readwrite("unicode", &TSettings::unicode);

  // The initializer follows the field order of TFunction and must change along with it.
  py::class_<TFunction>(m, "_Function")
      .def(py::init([](std::string name, py::object callable, int minArgs, int maxArgs, std::string result) {
        return TFunction{std::move(name), std::move(callable), minArgs, maxArgs, std::move(result)};
      }));

  // No argument names are registered for these three, so the package has to pass the arguments by
  // position, in the order of the C++ parameters.
  m.def("_render", &Render);
  m.def("_check", &Check);
  m.def("_inspect", &Inspect);
  m.def(
      "set_code_page",
      [](int codePage) {
        // Converted here to ValueError, as the translator above would otherwise raise the
        // package's Error.
        try {
          zo::SetAnsiCodePage(codePage);
        } catch (const zo::Exception& e) {
          throw py::value_error(e.what());
        }
      },
      py::arg("code_page"),
      "Sets the Windows code page of templates and documents for the whole process (1252 unless set).");
  m.def("option_names", [] { return zo::OptionNames(); });
}
