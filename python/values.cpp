/*
 * Converts values between Python and the engine in both directions. KindOf sorts a Python value
 * into a TValueKind, and the conversions into fields, query parameters and report variables branch
 * on that kind. MergeKinds and KindFits decide which kinds can share a field, and FieldTypeOf
 * gives the field's engine type. On the way back, ArgumentToPython and FieldToPython branch on the
 * engine's own type. Dates travel as a TDateTime, a count of days with the time as a fraction,
 * kept to the millisecond. The functions use Python objects, so the GIL must be held.
 */
#include "python/values.h"

#include <cmath>

#include "platform/date_time.h"
#include "platform/picture.h"
#include "platform/stream.h"

namespace zortf_python {

using namespace zortf;

namespace {

// The classes of the standard library that values are told apart by; looked up once.
struct StandardTypes {
  py::object datetime, date, time, decimal;
};

const StandardTypes& Types() {
  // A plain pointer is never destroyed, so no Python reference is dropped during process exit,
  // when the interpreter may be gone. If an import throws, the next call tries again.
  static const StandardTypes* types = [] {
    py::module_ dt = py::module_::import("datetime");
    // Kept for the life of the process: the interpreter outlives every use.
    return new StandardTypes{dt.attr("datetime"), dt.attr("date"), dt.attr("time"),
                             py::module_::import("decimal").attr("Decimal")};
  }();
  return *types;
}

// Instances of subclasses match too, which makes the order of the tests in KindOf matter.
bool IsInstance(py::handle value, const py::object& type) { return PyObject_IsInstance(value.ptr(), type.ptr()) == 1; }

int Int(py::handle value, const char* name) { return value.attr(name).cast<int>(); }

TDateTime DaysOfDate(py::handle value) {
  return EncodeDate(Int(value, "year"), Int(value, "month"), Int(value, "day"));
}

TDateTime DaysOfTime(py::handle value) {
  // Integer division cuts microseconds down to milliseconds: 999999 gives 999, so the time cannot
  // round up into the next second. A tzinfo is not read; the clock time is taken as it stands.
  return EncodeTime(Int(value, "hour"), Int(value, "minute"), Int(value, "second"), Int(value, "microsecond") / 1000);
}

TDateTime DaysOf(py::handle value, TValueKind kind) {
  switch (kind) {
    case TValueKind::kDate: return DaysOfDate(value);
    case TValueKind::kTime: return DaysOfTime(value);
    default: {
      // A time of day before 1899-12-30 lies after the whole day, as the engine counts.
      const TDateTime day = DaysOfDate(value), time = DaysOfTime(value);
      // 1899-12-29 06:00 has day -1 and time 0.25 and gives -1.25; a plain sum of -0.75 would mean
      // 18:00 on 1899-12-30.
      return day < 0 ? day - time : day + time;
    }
  }
}

py::object DateToPython(TDateTime days, bool withTime) {
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(days, y, mo, d, h, mi, s, ms);
  if (!withTime) return Types().date(y, mo, d);
  // Python wants microseconds, so 123 ms becomes 123000; a value that came in with 123456
  // microseconds returns as 123000.
  return Types().datetime(y, mo, d, h, mi, s, ms * 1000);
}

py::object TimeToPython(TDateTime days) {
  int h, mi, s, ms;
  DecodeTime(days, h, mi, s, ms);
  return Types().time(h, mi, s, ms * 1000);
}

// For datetime only: the isoformat of a date takes no separator, and that of a time takes a
// precision in this position.
std::string IsoText(py::handle value, const char* separator) {
  return value.attr("isoformat")(separator).cast<std::string>();
}

}  // namespace

std::string Utf8(const String& text) { return StringToUtf8(text); }
String Text(py::handle str) { return Utf8ToString(str.cast<std::string>()); }

std::string Bytes(py::handle value) {
  return py::bytes(py::reinterpret_borrow<py::object>(value)).cast<std::string>();
}

double Number(py::handle value) {
  const double number = PyFloat_AsDouble(value.ptr());
  // -1.0 is both a legal result and the error mark, so only a pending Python error makes it a
  // failure. An int too large for a double raises OverflowError this way.
  if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

TValueKind KindOf(py::handle value) {
  if (value.is_none()) return TValueKind::kNull;
  // Must come before the int test, because bool is a subclass of int and True would otherwise
  // count as 1.
  if (PyBool_Check(value.ptr())) return TValueKind::kBool;
  if (PyLong_Check(value.ptr())) return TValueKind::kInt;
  if (PyFloat_Check(value.ptr())) return TValueKind::kFloat;
  if (PyUnicode_Check(value.ptr())) return TValueKind::kText;
  if (PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr())) return TValueKind::kBytes;
  const StandardTypes& t = Types();
  // Must come before the date test, because datetime is a subclass of date and would lose its time
  // of day there.
  if (IsInstance(value, t.datetime)) return TValueKind::kDateTime;
  if (IsInstance(value, t.date)) return TValueKind::kDate;
  if (IsInstance(value, t.time)) return TValueKind::kTime;
  if (IsInstance(value, t.decimal)) return TValueKind::kDecimal;
  throw py::type_error("a value of type " + py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>() +
                       " cannot be a field's value; give None, bool, int, float, Decimal, str, bytes, date, time "
                       "or datetime");
}

// Widens `a` to a kind that holds both, whichever comes first: int, Decimal and float in any order
// end as Decimal. None merges with everything. On false, as for str and int, `a` is unchanged.
bool MergeKinds(TValueKind& a, TValueKind b) {
  using K = TValueKind;
  if (b == K::kNull || a == b) return true;
  if (a == K::kNull) {
    a = b;
    return true;
  }
  auto either = [&](K x, K y) { return (a == x && b == y) || (a == y && b == x); };
  if (either(K::kInt, K::kFloat)) a = K::kFloat;
  else if (either(K::kInt, K::kDecimal) || either(K::kFloat, K::kDecimal)) a = K::kDecimal;
  else if (either(K::kDate, K::kDateTime)) a = K::kDateTime;
  else return false;
  return true;
}

// Accepts exactly the values that MergeKinds would merge without changing the field's kind: an int
// fits a float field, but a float does not fit an int field.
bool KindFits(TValueKind field, TValueKind value) {
  using K = TValueKind;
  return value == K::kNull || value == field || (field == K::kFloat && value == K::kInt) ||
         (field == K::kDecimal && (value == K::kInt || value == K::kFloat)) ||
         (field == K::kDateTime && value == K::kDate);
}

const char* KindName(TValueKind kind) {
  switch (kind) {
    case TValueKind::kNull: return "None";
    case TValueKind::kBool: return "bool";
    case TValueKind::kInt: return "int";
    case TValueKind::kFloat: return "float";
    case TValueKind::kDecimal: return "Decimal";
    case TValueKind::kText: return "str";
    case TValueKind::kDate: return "date";
    case TValueKind::kTime: return "time";
    case TValueKind::kDateTime: return "datetime";
    case TValueKind::kBytes: return "bytes";
  }
  return "?";
}

TFieldType FieldTypeOf(TValueKind kind) {
  switch (kind) {
    case TValueKind::kBool: return TFieldType::ftBoolean;
    case TValueKind::kInt: return TFieldType::ftLargeint;
    case TValueKind::kFloat: return TFieldType::ftFloat;
    // FieldValueOf delivers a Decimal as a double, so the field holds a number and not the
    // Decimal's exact digits.
    case TValueKind::kDecimal: return TFieldType::ftCurrency;
    case TValueKind::kDate: return TFieldType::ftDate;
    case TValueKind::kTime: return TFieldType::ftTime;
    case TValueKind::kDateTime: return TFieldType::ftDateTime;
    case TValueKind::kBytes: return TFieldType::ftBlob;
    // Takes str and also kNull, so a field for which only None was seen becomes a string field.
    default: return TFieldType::ftString;
  }
}

TFieldValue FieldValueOf(py::handle value, TValueKind field) {
  const TValueKind kind = KindOf(value);
  switch (kind) {
    case TValueKind::kNull: return std::monostate{};
    case TValueKind::kBool: return value.cast<bool>();
    case TValueKind::kInt:
      // The field's kind matters for ints alone: 3 stays an integer in an int field and becomes
      // 3.0 in a float or Decimal field. An int beyond 64 bits makes the cast throw.
      if (field == TValueKind::kInt) return value.cast<int64_t>();
      return value.cast<double>();
    case TValueKind::kFloat: return value.cast<double>();
    case TValueKind::kDecimal: return Number(value);
    case TValueKind::kText: return Text(value);
    case TValueKind::kBytes: {
      const std::string bytes = Bytes(value);
      return TBlobBytes(bytes.begin(), bytes.end());
    }
    // Uses the value's own kind, not the field's: a date in a datetime field has no hour to read
    // and so stands for midnight.
    default: return TDateTimeValue{DaysOf(value, kind)};
  }
}

TQueryParamValue QueryParamOf(py::handle value) {
  switch (KindOf(value)) {
    case TValueKind::kNull: return std::monostate{};
    // SQLite has no boolean type, so True and False are bound as 1 and 0.
    case TValueKind::kBool: return int64_t{value.cast<bool>() ? 1 : 0};
    case TValueKind::kInt: return value.cast<int64_t>();
    case TValueKind::kFloat:
    case TValueKind::kDecimal: return Number(value);
    case TValueKind::kText: return Text(value);
    case TValueKind::kBytes: {
      const std::string bytes = Bytes(value);
      return TBlobBytes(bytes.begin(), bytes.end());
    }
    // Gives text such as 2024-05-01 13:30:00, the form SQLite's own datetime() returns, so the two
    // compare correctly as text.
    case TValueKind::kDateTime: return Utf8ToString(IsoText(value, " "));
    default: return Utf8ToString(value.attr("isoformat")().cast<std::string>());
  }
}

py::object FieldToPython(const TField& field) {
  if (field.IsNull()) return py::none();
  // Blobs are handled before the switch, whose default would return them as text.
  if (field.IsBlob()) {
    const TBlobBytes bytes = field.AsBytes();
    return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  switch (field.DataType()) {
    case TFieldType::ftBoolean: return py::bool_(field.AsBoolean());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte: return py::int_(field.AsLargeInt());
    // Decimal-like types come back as float as well, so a Decimal given to a field is not a
    // Decimal when read again.
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle: return py::float_(field.AsFloat());
    case TFieldType::ftDate: return DateToPython(field.AsDateTime(), false);
    case TFieldType::ftTime: return TimeToPython(field.AsDateTime());
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return DateToPython(field.AsDateTime(), true);
    default: return py::str(Utf8(field.AsString()));
  }
}

// Tries the possible classes in turn; a null pointer fails every cast and ends as None.
py::object ArgumentToPython(TObject* argument) {
  if (auto* field = dynamic_cast<TField*>(argument)) return FieldToPython(*field);
  if (auto* stream = dynamic_cast<TMemoryStream*>(argument)) {
    const std::string_view bytes = stream->View();
    return py::bytes(bytes.data(), bytes.size());
  }
  auto* variable = dynamic_cast<TZoReportVariable*>(argument);
  if (!variable) return py::none();
  switch (variable->DataType()) {
    case zodtNumber:
      // A whole number arrives as int, so a Python function can use it directly as an index or a
      // count.
      if (auto whole = variable->IntegerValue()) return py::int_(*whole);
      return py::float_(static_cast<double>(variable->AsFloat()));
    case zodtBoolean: return py::bool_(variable->AsBoolean());
    case zodtDateTime: {
      const TDateTime days = variable->AsDateTime();
      // A variable without a time part becomes a date: 45413.0 gives date 2024-05-01, 45413.5
      // gives datetime 2024-05-01 12:00. A datetime at exactly midnight therefore also arrives as
      // a date.
      return DateToPython(days, days != std::trunc(days));
    }
    default: return py::str(Utf8(variable->AsString()));
  }
}

void SetVariable(TZoReportVariable& variable, py::handle value) {
  switch (KindOf(value)) {
    case TValueKind::kNull: variable.SetAsString(String()); break;
    case TValueKind::kBool: variable.SetAsBoolean(value.cast<bool>()); break;
    // Stays a 64-bit integer here, unlike in CreateVariable, where an int goes through a double.
    case TValueKind::kInt: variable.SetAsInteger(value.cast<int64_t>()); break;
    case TValueKind::kFloat:
    case TValueKind::kDecimal: variable.SetAsFloat(Number(value)); break;
    case TValueKind::kText: variable.SetAsString(Text(value)); break;
    case TValueKind::kDate: variable.SetAsDate(DaysOf(value, TValueKind::kDate)); break;
    case TValueKind::kDateTime: variable.SetAsDateTime(DaysOf(value, TValueKind::kDateTime)); break;
    default:
      throw py::type_error(std::string("a value of type ") + KindName(KindOf(value)) +
                           " cannot be a report variable's; give None, bool, int, float, Decimal, str, date or datetime");
  }
}

}  // namespace zortf_python
