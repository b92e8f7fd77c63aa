// Python values and the engine's: a Python value as a field value of a dataset or a query
// parameter, a function's argument (a field, a report variable, RTF bytes) as a Python value, and
// a Python value written into a report variable. Every function here needs the GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "data/sqlite_statement.h"
#include "expr/report_variables.h"
#include "platform/dataset.h"

namespace zortf_python {

namespace py = pybind11;

// The kinds of Python values a dataset field can hold.
enum class TValueKind { kNull, kBool, kInt, kFloat, kDecimal, kText, kDate, kTime, kDateTime, kBytes };

// The kind of `value`; raises TypeError for a value of another type.
TValueKind KindOf(py::handle value);
// Widens `a`, the kind of a field's values so far (kNull: none yet), to hold a value of kind `b`
// too: int and float make float, a number and Decimal Decimal, date and datetime datetime. False
// when no kind holds both.
bool MergeKinds(TValueKind& a, TValueKind b);
// Whether a value of kind `value` can be stored in a field of kind `field` without loss: the
// same kind, None, and a number or date that the field's kind widens.
bool KindFits(TValueKind field, TValueKind value);
// "int", "str", ...: the Python type a kind stands for, for messages.
const char* KindName(TValueKind kind);
zortf::TFieldType FieldTypeOf(TValueKind kind);
// `value`, of a kind that the field's kind holds, as the field's value.
zortf::TFieldValue FieldValueOf(py::handle value, TValueKind field);

// A query parameter: None, int, float, str and bytes as SQLite binds them; a bool as 0 or 1, a
// date or date-time as the text SQLite keeps them as ("1996-07-04", "1996-07-04 10:30:00").
zortf::TQueryParamValue QueryParamOf(py::handle value);

// The value of a field of the current record as Python holds it.
py::object FieldToPython(const zortf::TField& field);
// The value of a function's argument: a field, a report variable, RTF bytes; None for others.
py::object ArgumentToPython(zortf::TObject* argument);
// Writes `value` (None, bool, int, float, Decimal, str, date, date-time) into the variable.
void SetVariable(zortf::TZoReportVariable& variable, py::handle value);

// bytes, a bytearray or any object with a buffer, as its bytes.
std::string Bytes(py::handle value);
// A number (int, float, Decimal) as a double.
double Number(py::handle value);

std::string Utf8(const zortf::String& text);
zortf::String Text(py::handle str);

}  // namespace zortf_python
