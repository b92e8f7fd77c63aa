/*
 * Wraps one prepared SQLite statement and turns its rows into typed field values. The constructor
 * takes a kept statement or prepares one, binds the parameters and describes the columns; the
 * destructor hands the statement back to the database. Where values decide a column's type,
 * callers step through the rows with NoteValues and then call SettleTypes, before Convert or
 * ReadRow is used on that column. StoredValue gives what SQLite holds, and Convert brings it to
 * the settled type or raises an error naming row and column.
 */
#include "data/sqlite_statement.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/boolean_text.h"
#include "data/data_error.h"
#include "data/iso_datetime.h"
#include "data/sql_field_types.h"

namespace zortf {

namespace {

bool DecidedByValues(TFieldType declared) {
  return declared == TFieldType::ftUnknown || declared == TFieldType::ftInteger ||
         declared == TFieldType::ftLargeint;
}

// A real as SQLite writes it as text: 15 significant digits, ".0" after a whole number.
String RealText(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s = buf;
  // 2.0 prints as "2" and becomes "2.0". Text with a point or an exponent, and "inf" or "nan", is
  // left as it is.
  if (s.find_first_of(".eEni") == std::string::npos) s += ".0";
  return Ascii(s);
}

// The ASCII text of s, or false when it holds anything else.
bool Narrow(const String& s, std::string& out) {
  out.clear();
  out.reserve(s.size());
  for (Char c : s) {
    if (c > 127) return false;
    out += static_cast<char>(c);
  }
  return true;
}

// The whole text must be a number that fits 64 bits: "12 " and "12x" fail because parsing stops
// before the end, and too many digits fail through r.ec. std::from_chars takes no leading '+', so
// it is skipped first.
bool TextToInteger(const String& s, int64_t& value) {
  std::string t;
  if (!Narrow(s, t) || t.empty()) return false;
  size_t start = t[0] == '+' ? 1 : 0;
  auto r = std::from_chars(t.data() + start, t.data() + t.size(), value);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool TextToReal(const String& s, double& value) {
  std::string t;
  if (!Narrow(s, t) || t.empty()) return false;
  size_t start = t[0] == '+' ? 1 : 0;
  auto r = std::from_chars(t.data() + start, t.data() + t.size(), value);
  // std::from_chars also reads "inf" and "nan"; isfinite refuses them.
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(value);
}

String BlobAsText(const TBlobBytes& b) {
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

TBlobBytes TextAsBlob(const String& s) {
  std::string u = StringToUtf8(s);
  return TBlobBytes(u.begin(), u.end());
}

// Converts v in place to what a field of type t holds; false when it cannot. Null stays null.
bool ConvertValue(TFieldValue& v, TFieldType t) {
  if (std::holds_alternative<std::monostate>(v)) return true;
  // These pointers look into v itself, so each case must finish reading through them before it
  // assigns to v. On failure v is left untouched, which lets Convert describe the stored value.
  const int64_t* i = std::get_if<int64_t>(&v);
  const double* d = std::get_if<double>(&v);
  const String* s = std::get_if<String>(&v);
  const TBlobBytes* b = std::get_if<TBlobBytes>(&v);
  switch (t) {
    case TFieldType::ftString:
      if (i) v = IntToStr(*i);
      else if (d) v = RealText(*d);
      else if (b) v = BlobAsText(*b);
      return true;
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
      int64_t n = 0;
      if (i) return true;
      // The bound lies just under 2^63 (about 9.22e18), so the cast cannot overflow. 3.0 becomes
      // 3; 3.5, NaN and infinities go on to the next test and fail there, as they are not text.
      if (d && std::floor(*d) == *d && std::fabs(*d) < 9.2e18) n = static_cast<int64_t>(*d);
      else if (!s || !TextToInteger(*s, n)) return false;
      v = n;
      return true;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: {
      double x = 0;
      if (d) return true;
      if (i) x = static_cast<double>(*i);
      else if (!s || !TextToReal(*s, x)) return false;
      v = x;
      return true;
    }
    case TFieldType::ftBoolean: {
      bool x = false;
      if (i) x = *i != 0;
      else if (d) x = *d != 0;
      else if (!s || !TryTextToBoolean(*s, x)) return false;
      v = x;
      return true;
    }
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
      TDateTime x = 0;
      std::string text;
      // A number in a date or time column is read as a Julian day; text must be ASCII in an ISO
      // form.
      if (i || d) {
        if (!TryJulianDayToDateTime(i ? static_cast<double>(*i) : *d, x)) return false;
      } else if (!s || !Narrow(*s, text)) {
        return false;
      } else if (!TryIsoTextToDateTime(text, x) && !(t == TFieldType::ftTime && TryIsoTextToTime(text, x))) {
        return false;
      }
      v = TDateTimeValue{x};
      return true;
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
      // A value that is already a blob matches none of these and stays as it is.
      if (s) v = TextAsBlob(*s);
      else if (i) v = TextAsBlob(IntToStr(*i));
      else if (d) v = TextAsBlob(RealText(*d));
      return true;
    default:
      return false;
  }
}

// String and blob fields need no wording of their own, since conversion to them cannot fail.
const char16_t* TypeDescription(TFieldType t) {
  switch (t) {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: return u"an integer";
    case TFieldType::ftBoolean: return u"a Boolean value";
    case TFieldType::ftDate: return u"a date";
    case TFieldType::ftTime: return u"a time of day";
    case TFieldType::ftDateTime: return u"a date and time";
    default: return u"a number";
  }
}

// Null needs no case, because ConvertValue accepts it for every type and so it is never reported.
String ValueDescription(const TFieldValue& v) {
  if (const auto* s = std::get_if<String>(&v)) return u"the text '" + *s + u"'";
  if (const auto* i = std::get_if<int64_t>(&v)) return u"the number " + IntToStr(*i);
  if (const auto* d = std::get_if<double>(&v)) return u"the number " + RealText(*d);
  return u"a blob";
}

// The line and column (1-based) of a byte offset in text.
String Position(std::string_view text, size_t offset) {
  int64_t line = 1, column = 1;
  for (size_t k = 0; k < offset && k < text.size(); ++k) {
    if (text[k] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return u"line " + IntToStr(line) + u", column " + IntToStr(column);
}

}  // namespace

String StoredValueText(const TFieldValue& value) {
  // ConvertValue works in place, so it gets a copy. Null stays null, holds no String, and ends as
  // the empty string below.
  TFieldValue text = value;
  ConvertValue(text, TFieldType::ftString);
  const String* s = std::get_if<String>(&text);
  return s ? *s : String();
}

void TSQLiteStatement::Finalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

TSQLiteStatement::TSQLiteStatement(String name, TSQLiteDatabase& db, std::string_view sql,
                                   const TQueryParams& params)
    : name_(std::move(name)), database_(db), db_(db.Handle()), sql_(sql) {
  Prepare(sql);
  Bind(params);
  DescribeColumns();
}

TSQLiteStatement::~TSQLiteStatement() {
  // The statement is released to the database instead of finalized. If the constructor throws,
  // this destructor does not run and the Finalizer disposes of the statement, so one that failed a
  // check in Prepare is never kept.
  if (stmt_) database_.Keep(sql_, stmt_.release());
}

void TSQLiteStatement::Fail(const String& what) const { throw EDataSourceError(u"query " + name_ + u": " + what); }

void TSQLiteStatement::Prepare(std::string_view sql) {
  // A statement of this text was prepared, and passed the checks below, before.
  stmt_.reset(database_.TakeKept(sql));
  if (stmt_) return;
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
  stmt_.reset(raw);
  if (rc != SQLITE_OK) {
    // Offset and message describe the latest call on db_, so both are read before any other call
    // on it. The offset is negative when the error has no place in the text.
    int offset = sqlite3_error_offset(db_);
    String message = Utf8ToString(sqlite3_errmsg(db_));
    if (offset >= 0)
      throw EDataSourceError(u"query " + name_ + u", " + Position(sql, static_cast<size_t>(offset)) + u": " +
                             message);
    Fail(message);
  }
  // SQLite reports success with a null statement for text that is empty or only comments.
  if (!stmt_) Fail(u"the SQL text holds no statement");
  // Only one statement runs: whatever follows it must be blanks or comments.
  std::string_view rest = sql.substr(static_cast<size_t>(tail - sql.data()));
  // Preparing the rest is the test: "SELECT 1; -- done" leaves a comment, which gives success and
  // no statement. A second statement, or text that does not parse, is refused. nextOwner finalizes
  // what was prepared even when Fail throws.
  sqlite3_stmt* next = nullptr;
  rc = sqlite3_prepare_v2(db_, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
  std::unique_ptr<sqlite3_stmt, Finalizer> nextOwner(next);
  if (rc != SQLITE_OK || next) Fail(u"the SQL text holds more than one statement");
  // Refused before the first step, so an INSERT without a RETURNING clause, for example, never
  // runs.
  if (sqlite3_column_count(stmt_.get()) == 0) Fail(u"the statement returns no columns");
}

// Each parameter index is given a value or Fail raises, so no value from an earlier use of a kept
// or rebound statement remains. Parameters are matched by name, and the first entry wins when
// params holds a name twice.
void TSQLiteStatement::Bind(const TQueryParams& params) {
  sqlite3_stmt* s = stmt_.get();
  int count = sqlite3_bind_parameter_count(s);
  for (int i = 1; i <= count; ++i) {
    const char* written = sqlite3_bind_parameter_name(s, i);
    // SQLite gives no name for a bare "?" or for a gap in the numbering, and gives "?3" its own
    // text as name; neither can be looked up in params.
    if (!written || written[0] == '?') Fail(u"parameter " + IntToStr(i) + u" has no name; write it as :NAME");
    String name = Utf8ToString(written + 1);
    const TQueryParam* param = nullptr;
    for (const auto& p : params)
      if (SameTextAscii(p.name, name)) {
        param = &p;
        break;
      }
    if (!param) Fail(u"no value given for parameter " + Utf8ToString(written));
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<int64_t>(&param->value)) {
      rc = sqlite3_bind_int64(s, i, *n);
    } else if (const auto* d = std::get_if<double>(&param->value)) {
      rc = sqlite3_bind_double(s, i, *d);
    } else if (const auto* t = std::get_if<String>(&param->value)) {
      std::string text = StringToUtf8(*t);
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must, as text is gone at the end of
      // this branch while the binding lasts.
      rc = sqlite3_bind_text64(s, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* b = std::get_if<TBlobBytes>(&param->value)) {
      rc = sqlite3_bind_blob64(s, i, b->data(), b->size(), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(s, i);
    }
    if (rc != SQLITE_OK) Fail(Utf8ToString(sqlite3_errmsg(db_)));
  }
}

void TSQLiteStatement::DescribeColumns() {
  int count = sqlite3_column_count(stmt_.get());
  for (int c = 0; c < count; ++c) {
    const char* decl = sqlite3_column_decltype(stmt_.get(), c);
    // An expression such as count(*) has no declared type and starts as ftUnknown. The field type
    // starts equal to the declared one, and only SettleTypes changes it.
    TFieldType declared = decl ? FieldTypeOfDeclaredType(decl) : TFieldType::ftUnknown;
    columns_.push_back({Utf8ToString(sqlite3_column_name(stmt_.get(), c)), declared, declared});
  }
  // kinds_ runs parallel to columns_, one entry for each column, also for those whose values are
  // never noted.
  kinds_.resize(columns_.size());
}

bool TSQLiteStatement::Step() {
  int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(Utf8ToString(sqlite3_errmsg(db_)));
  return false;
}

void TSQLiteStatement::Rewind() { sqlite3_reset(stmt_.get()); }

void TSQLiteStatement::Rebind(const TQueryParams& params) {
  // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset comes
  // first.
  sqlite3_reset(stmt_.get());
  Bind(params);
}

std::vector<String> TSQLiteStatement::ParameterNames() const {
  std::vector<String> names;
  const int count = sqlite3_bind_parameter_count(stmt_.get());
  for (int i = 1; i <= count; ++i)
    if (const char* written = sqlite3_bind_parameter_name(stmt_.get(), i)) names.push_back(Utf8ToString(written + 1));
  return names;
}

bool TSQLiteStatement::TypeNeedsValues(int c) const {
  return DecidedByValues(columns_[static_cast<size_t>(c)].declared);
}

bool TSQLiteStatement::TypesNeedValues() const {
  for (const auto& col : columns_)
    if (DecidedByValues(col.declared)) return true;
  return false;
}

// Flags are only ever set, so the notes add up over all rows stepped through, in any order. Rebind
// does not clear them, which lets a detail gather the values of many master records before
// SettleTypes.
void TSQLiteStatement::NoteValues() {
  sqlite3_stmt* s = stmt_.get();
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (!DecidedByValues(columns_[c].declared)) continue;
    TValueKinds& k = kinds_[c];
    const int column = static_cast<int>(c);
    switch (sqlite3_column_type(s, column)) {
      case SQLITE_INTEGER: {
        const int64_t i = sqlite3_column_int64(s, column);
        k.integers = true;
        if (i < INT32_MIN || i > INT32_MAX) k.beyond32Bits = true;
        break;
      }
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(s, column);
        k.reals = true;
        // A whole real such as 2.0 is no fraction, so a column declared integer can stay an
        // integer field and Convert turns the value into 2.
        if (std::floor(d) != d) k.fractions = true;
        if (std::fabs(d) > INT32_MAX) k.beyond32Bits = true;
        break;
      }
      case SQLITE_TEXT: k.texts = true; break;
      case SQLITE_BLOB: k.blobs = true; break;
      default: break;
    }
  }
}

void TSQLiteStatement::SettleTypes() {
  for (size_t c = 0; c < columns_.size(); ++c) {
    TColumn& col = columns_[c];
    const TValueKinds& v = kinds_[c];
    if (!DecidedByValues(col.declared)) continue;
    // For a declared integer, a fraction outweighs size: 2.5 together with 3000000000 gives a
    // float field. Text and blobs have no say here, so the text 'abc' makes Convert raise. Without
    // a declared type the widest kind wins: 1 and 'a' give a string field, and 1 is read as "1".
    if (col.declared != TFieldType::ftUnknown)
      col.type = v.fractions ? TFieldType::ftFloat : v.beyond32Bits ? TFieldType::ftLargeint : col.declared;
    else if (v.blobs)
      col.type = TFieldType::ftBlob;
    else if (v.texts)
      col.type = TFieldType::ftString;
    else if (v.reals)
      col.type = TFieldType::ftFloat;
    else if (v.integers)
      col.type = TFieldType::ftLargeint;
    else
      col.type = TFieldType::ftString;
  }
}

TFieldValue TSQLiteStatement::StoredValue(int c) const {
  sqlite3_stmt* s = stmt_.get();
  switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(s, c));
    case SQLITE_FLOAT: return sqlite3_column_double(s, c);
    case SQLITE_TEXT: {
      // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8 form.
      // Taking the length from SQLite also keeps text that contains a zero character whole.
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      return Utf8ToString(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, c))));
    }
    case SQLITE_BLOB: {
      // For an empty blob SQLite returns a null pointer and length 0; the range is then empty and
      // the value an empty blob, not null.
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, c));
      return TBlobBytes(bytes, bytes + sqlite3_column_bytes(s, c));
    }
    default: return std::monostate{};
  }
}

// Uses the type as it stands now, so a column decided by its values must be settled first. The row
// number serves only the message.
void TSQLiteStatement::Convert(TFieldValue& value, int c, int64_t row) const {
  const TColumn& col = columns_[static_cast<size_t>(c)];
  if (ConvertValue(value, col.type)) return;
  throw EDataSourceError(u"query " + name_ + u", row " + IntToStr(row) + u", column " + col.name + u": " +
                         ValueDescription(value) + u" is not " + TypeDescription(col.type));
}

void TSQLiteStatement::ReadRow(std::vector<TFieldValue>& values, int64_t row) const {
  values.resize(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) {
    values[c] = StoredValue(static_cast<int>(c));
    Convert(values[c], static_cast<int>(c), row);
  }
}

}  // namespace zortf
