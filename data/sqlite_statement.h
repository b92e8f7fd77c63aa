// One SQLite query read as dataset rows: its statement prepared and its named parameters bound, the
// field types of its columns, and each stored value turned into what its field holds. The loaded
// query and the streamed query read their rows through it, so that both give the same fields and
// values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/sqlite_database.h"
#include "platform/dataset.h"

struct sqlite3_stmt;

namespace zortf {

// A parameter binds as what it holds: null, an SQLite integer, real, text or blob.
using TQueryParamValue = std::variant<std::monostate, int64_t, double, String, TBlobBytes>;

struct TQueryParam {
  String name;  // without its leading ':', '@' or '$'
  TQueryParamValue value;
};
using TQueryParams = std::vector<TQueryParam>;

// A stored value as text, as SQLite casts it: integers in decimal, reals with 15 significant
// digits (and ".0" after a whole number), blobs as their UTF-8 bytes, null as "".
String StoredValueText(const TFieldValue& value);

class TSQLiteStatement {
 public:
  struct TColumn {
    String name;
    TFieldType declared;  // from the declared type; ftUnknown when the values decide
    TFieldType type;      // the field type, once settled
  };

  // Prepares `sql` (UTF-8, exactly one statement returning columns) on `db` and binds each
  // parameter it names to the entry of `params` with that name (ASCII case ignored); entries it
  // does not name are not used. `db` must outlive the statement, which it keeps for the next
  // statement of the same text once this one is destroyed. Raises EDataSourceError
  // "query <name>: <what>" (with the line and column of a syntax error).
  TSQLiteStatement(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params);
  ~TSQLiteStatement();
  TSQLiteStatement(const TSQLiteStatement&) = delete;
  TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;

  const String& Name() const { return name_; }
  const std::vector<TColumn>& Columns() const { return columns_; }

  // Moves to the next row of the result: false after the last one. Raises EDataSourceError when
  // SQLite fails. Must not be called again once it returned false, unless after Rewind.
  bool Step();
  // Goes back before the first row; the parameters stay bound.
  void Rewind();
  // Goes back before the first row and binds the parameters anew, as the constructor does; the
  // statement stays prepared.
  void Rebind(const TQueryParams& params);
  // The names of the parameters the statement holds, without their leading ':', '@' or '$'.
  std::vector<String> ParameterNames() const;

  // Whether column c's field type is decided by the values of all its rows: a column without a
  // declared type (an expression), or one declared integer, which a fraction turns into a float
  // field and a value beyond 32 bits into a large integer field.
  bool TypeNeedsValues(int c) const;
  // Whether that holds for some column.
  bool TypesNeedValues() const;
  // Takes note of the current row's values in the columns whose type they decide.
  void NoteValues();
  // Settles those columns' field types from the values noted (integers only: large integer;
  // integers and reals: float; any text: string; any blob: blob; nothing but nulls: string).
  void SettleTypes();

  // The stored value of column c in the current row: null, integer, real, UTF-16 text or bytes.
  TFieldValue StoredValue(int c) const;
  // Converts `value` of column c in row `row` (1-based) to what the column's field holds. Raises
  // EDataSourceError "query <name>, row <n>, column <name>: <value> is not <type>" when it cannot.
  void Convert(TFieldValue& value, int c, int64_t row) const;
  // The current row, row number `row`, with every value converted to its settled field type.
  void ReadRow(std::vector<TFieldValue>& values, int64_t row) const;

 private:
  // What the values of a column turned out to be, for the columns whose type they decide.
  struct TValueKinds {
    bool integers = false;
    bool reals = false;
    bool fractions = false;     // a real that is not a whole number
    bool beyond32Bits = false;  // an integer outside the 32-bit range
    bool texts = false;
    bool blobs = false;
  };

  [[noreturn]] void Fail(const String& what) const;
  void Prepare(std::string_view sql);
  void Bind(const TQueryParams& params);
  void DescribeColumns();

  struct Finalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  String name_;
  TSQLiteDatabase& database_;
  sqlite3* db_;
  std::string sql_;  // as prepared, to keep the statement by
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
  std::vector<TColumn> columns_;
  std::vector<TValueKinds> kinds_;
};

}  // namespace zortf
