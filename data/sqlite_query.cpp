#include "data/sqlite_query.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "data/boolean_text.h"
#include "data/data_error.h"
#include "data/iso_datetime.h"
#include "data/sql_field_types.h"

namespace zortf {

namespace {

struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// What the values of a column turned out to be, for the columns whose type they decide.
struct ColumnValues {
  bool integers = false;
  bool reals = false;
  bool fractions = false;     // a real that is not a whole number
  bool beyond32Bits = false;  // an integer outside the 32-bit range
  bool texts = false;
  bool blobs = false;
};

struct Column {
  String name;
  TFieldType declared;  // ftUnknown: the values decide
  TFieldType type;
  ColumnValues values;
};

bool DecidedByValues(TFieldType declared) {
  return declared == TFieldType::ftUnknown || declared == TFieldType::ftInteger ||
         declared == TFieldType::ftLargeint;
}

TFieldType TypeFromValues(TFieldType declared, const ColumnValues& v) {
  if (declared == TFieldType::ftInteger || declared == TFieldType::ftLargeint) {
    if (v.fractions) return TFieldType::ftFloat;
    return v.beyond32Bits ? TFieldType::ftLargeint : declared;
  }
  if (v.blobs) return TFieldType::ftBlob;
  if (v.texts) return TFieldType::ftString;
  if (v.reals) return TFieldType::ftFloat;
  if (v.integers) return TFieldType::ftLargeint;
  return TFieldType::ftString;
}

// A real as SQLite writes it as text: 15 significant digits, ".0" after a whole number.
String RealText(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s = buf;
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
      if (s) v = TextAsBlob(*s);
      else if (i) v = TextAsBlob(IntToStr(*i));
      else if (d) v = TextAsBlob(RealText(*d));
      return true;
    default:
      return false;
  }
}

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

class QueryRun {
 public:
  QueryRun(const String& name, sqlite3* db, std::string_view sql) : name_(name), db_(db), sql_(sql) {}

  [[noreturn]] void Fail(const String& what) const { throw EDataSourceError(u"query " + name_ + u": " + what); }

  void Prepare() {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql_.data(), static_cast<int>(sql_.size()), &raw, &tail);
    stmt_.reset(raw);
    if (rc != SQLITE_OK) {
      int offset = sqlite3_error_offset(db_);
      String message = Utf8ToString(sqlite3_errmsg(db_));
      if (offset >= 0)
        throw EDataSourceError(u"query " + name_ + u", " + Position(sql_, static_cast<size_t>(offset)) + u": " +
                               message);
      Fail(message);
    }
    if (!stmt_) Fail(u"the SQL text holds no statement");
    // Only one statement runs: whatever follows it must be blanks or comments.
    std::string_view rest = sql_.substr(static_cast<size_t>(tail - sql_.data()));
    sqlite3_stmt* next = nullptr;
    rc = sqlite3_prepare_v2(db_, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
    Statement nextOwner(next);
    if (rc != SQLITE_OK || next) Fail(u"the SQL text holds more than one statement");
    if (sqlite3_column_count(stmt_.get()) == 0) Fail(u"the statement returns no columns");
  }

  void Bind(const TQueryParams& params) {
    int count = sqlite3_bind_parameter_count(stmt_.get());
    for (int i = 1; i <= count; ++i) {
      const char* written = sqlite3_bind_parameter_name(stmt_.get(), i);
      if (!written || written[0] == '?')
        Fail(u"parameter " + IntToStr(i) + u" has no name; write it as :NAME");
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
        rc = sqlite3_bind_int64(stmt_.get(), i, *n);
      } else {
        std::string text = StringToUtf8(std::get<String>(param->value));
        rc = sqlite3_bind_text64(stmt_.get(), i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
      if (rc != SQLITE_OK) Fail(Utf8ToString(sqlite3_errmsg(db_)));
    }
  }

  void DescribeColumns() {
    int count = sqlite3_column_count(stmt_.get());
    for (int c = 0; c < count; ++c) {
      const char* decl = sqlite3_column_decltype(stmt_.get(), c);
      TFieldType declared = decl ? FieldTypeOfDeclaredType(decl) : TFieldType::ftUnknown;
      columns_.push_back({Utf8ToString(sqlite3_column_name(stmt_.get(), c)), declared, declared, {}});
    }
  }

  void ReadRows() {
    for (;;) {
      int rc = sqlite3_step(stmt_.get());
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail(Utf8ToString(sqlite3_errmsg(db_)));
      std::vector<TFieldValue> row(columns_.size());
      for (size_t c = 0; c < columns_.size(); ++c) {
        row[c] = ColumnValue(static_cast<int>(c));
        Column& col = columns_[c];
        if (DecidedByValues(col.declared)) Note(col.values, row[c]);
        else Convert(row[c], col, rows_.size());
      }
      rows_.push_back(std::move(row));
    }
  }

  // Settles the types that the values decide and converts those columns.
  void SettleTypes() {
    for (size_t c = 0; c < columns_.size(); ++c) {
      Column& col = columns_[c];
      if (!DecidedByValues(col.declared)) continue;
      col.type = TypeFromValues(col.declared, col.values);
      for (size_t r = 0; r < rows_.size(); ++r) Convert(rows_[r][c], col, r);
    }
  }

  std::vector<Column>& Columns() { return columns_; }
  std::vector<std::vector<TFieldValue>>& Rows() { return rows_; }

 private:
  TFieldValue ColumnValue(int c) const {
    sqlite3_stmt* s = stmt_.get();
    switch (sqlite3_column_type(s, c)) {
      case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(s, c));
      case SQLITE_FLOAT: return sqlite3_column_double(s, c);
      case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return Utf8ToString(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, c))));
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, c));
        return TBlobBytes(bytes, bytes + sqlite3_column_bytes(s, c));
      }
      default: return std::monostate{};
    }
  }

  static void Note(ColumnValues& v, const TFieldValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) {
      v.integers = true;
      if (*i < INT32_MIN || *i > INT32_MAX) v.beyond32Bits = true;
    } else if (const auto* d = std::get_if<double>(&value)) {
      v.reals = true;
      if (std::floor(*d) != *d) v.fractions = true;
      if (std::fabs(*d) > INT32_MAX) v.beyond32Bits = true;
    } else if (std::holds_alternative<String>(value)) {
      v.texts = true;
    } else if (std::holds_alternative<TBlobBytes>(value)) {
      v.blobs = true;
    }
  }

  void Convert(TFieldValue& value, const Column& col, size_t row) const {
    if (ConvertValue(value, col.type)) return;
    throw EDataSourceError(u"query " + name_ + u", row " + IntToStr(static_cast<int64_t>(row + 1)) +
                           u", column " + col.name + u": " + ValueDescription(value) + u" is not " +
                           TypeDescription(col.type));
  }

  const String& name_;
  sqlite3* db_;
  std::string_view sql_;
  Statement stmt_;
  std::vector<Column> columns_;
  std::vector<std::vector<TFieldValue>> rows_;
};

}  // namespace

TSQLiteQuery::TSQLiteQuery(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params)
    : TMemDataSet(std::move(name), {}) {
  QueryRun run(Name(), db.Handle(), sql);
  run.Prepare();
  run.Bind(params);
  run.DescribeColumns();
  run.ReadRows();
  run.SettleTypes();
  for (auto& col : run.Columns()) AddFieldDef(std::move(col.name), col.type);
  auto& rows = run.Rows();
  for (auto& row : rows) AppendRecord(std::move(row));
}

}  // namespace zortf
