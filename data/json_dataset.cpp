#include "data/json_dataset.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <streambuf>
#include <unordered_map>

#include "data/data_error.h"
#include "data/source_file.h"

namespace zortf {

namespace {

// The file as a stream buffer, read in chunks, for the parser's stream input.
class TSourceFileBuffer : public std::streambuf {
 public:
  explicit TSourceFileBuffer(TSourceFile& file) : file_(file) {}

 protected:
  int_type underflow() override {
    std::string_view chunk = file_.ReadChunk();
    if (chunk.empty()) return traits_type::eof();
    char* begin = const_cast<char*>(chunk.data());
    setg(begin, begin, begin + chunk.size());
    return traits_type::to_int_type(*begin);
  }

 private:
  TSourceFile& file_;
};

// The kinds of value a key may hold; integers and other numbers mix into numbers.
enum class Kind { kNone, kInteger, kNumber, kBoolean, kString };

const char16_t* KindText(Kind k) {
  switch (k) {
    case Kind::kInteger:
    case Kind::kNumber: return u"a number";
    case Kind::kBoolean: return u"true or false";
    default: return u"a string";
  }
}

TFieldType KindFieldType(Kind k) {
  switch (k) {
    case Kind::kInteger: return TFieldType::ftLargeint;
    case Kind::kNumber: return TFieldType::ftFloat;
    case Kind::kBoolean: return TFieldType::ftBoolean;
    default: return TFieldType::ftString;
  }
}

// A JSON pointer (RFC 6901) segment: '~' and '/' escaped.
std::string PointerSegment(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace

// SAX events of the parser turned into records; the records go into the dataset at the end, once
// every key and the type of every key are known.
class TJSONDataSet::Reader {
 public:
  using json = nlohmann::json;

  explicit Reader(const String& where) : where_(where) {}

  bool null() { return Value(std::monostate{}, Kind::kNone); }
  bool boolean(bool v) { return Value(v, Kind::kBoolean); }
  bool number_integer(json::number_integer_t v) { return Value(static_cast<int64_t>(v), Kind::kInteger); }
  bool number_unsigned(json::number_unsigned_t v) {
    if (v <= static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<int64_t>(v), Kind::kInteger);
    return Value(static_cast<double>(v), Kind::kNumber);
  }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value(static_cast<double>(v), Kind::kNumber); }
  bool string(json::string_t& v) { return Value(Utf8ToString(v), Kind::kString); }
  bool binary(json::binary_t&) { return Value(std::monostate{}, Kind::kNone); }

  bool start_object(std::size_t) {
    if (depth_ == 0) Refuse(u"the top level is an object; it must be an array of objects");
    if (depth_ == 2) Nested(u"object");
    depth_ = 2;
    row_.assign(columns_.size(), TFieldValue{});
    seen_.assign(columns_.size(), false);
    return true;
  }
  bool key(json::string_t& k) {
    auto it = index_.find(k);
    if (it == index_.end()) {
      it = index_.emplace(k, columns_.size()).first;
      columns_.push_back({k, Kind::kNone, 0});
      row_.emplace_back();
      seen_.push_back(false);
    }
    column_ = it->second;
    if (seen_[column_]) RefuseAt(u"the key is given twice in one object");
    seen_[column_] = true;
    return true;
  }
  bool end_object() {
    rows_.push_back(std::move(row_));
    row_ = {};
    ++element_;
    depth_ = 1;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 1) RefuseElement(u"an array");
    if (depth_ == 2) Nested(u"array");
    depth_ = 1;
    return true;
  }
  bool end_array() { return true; }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    // The library's message reads "[json.exception.parse_error.101] parse error at line 2,
    // column 5: syntax error ..."; keep the position and the reason.
    std::string what = ex.what();
    size_t at = what.find(" at line ");
    size_t colon = at == std::string::npos ? at : what.find(": ", at);
    if (colon != std::string::npos)
      throw EDataSourceError(where_ + u", " + Utf8ToString(what.substr(at + 4, colon - at - 4)) + u": " +
                             Utf8ToString(what.substr(colon + 2)));
    throw EDataSourceError(where_ + u", byte " + IntToStr(static_cast<int64_t>(position)) + u": " +
                           Utf8ToString(what));
  }

  // Hands the fields and records to the dataset.
  void Fill(TJSONDataSet& target) {
    for (const auto& c : columns_) target.AddFieldDef(Utf8ToString(c.key), KindFieldType(c.kind));
    for (auto& row : rows_) {
      row.resize(columns_.size());
      for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].kind == Kind::kNumber)
          if (const auto* i = std::get_if<int64_t>(&row[c])) row[c] = static_cast<double>(*i);
      target.AppendRecord(std::move(row));
    }
  }

 private:
  struct Column {
    std::string key;
    Kind kind;
    size_t firstElement;  // where the key's kind was first seen
  };

  bool Value(TFieldValue v, Kind kind) {
    if (depth_ == 0) Refuse(u"the top level is a single value; it must be an array of objects");
    if (depth_ == 1) RefuseElement(kind == Kind::kNone ? u"null" : KindText(kind));
    Column& col = columns_[column_];
    if (kind != Kind::kNone) {
      if (col.kind == Kind::kNone) {
        col.kind = kind;
        col.firstElement = element_;
      } else if (col.kind != kind) {
        bool numbers = (col.kind == Kind::kInteger || col.kind == Kind::kNumber) &&
                       (kind == Kind::kInteger || kind == Kind::kNumber);
        if (!numbers)
          RefuseAt(String(KindText(kind)) + u", but " + Pointer(col.firstElement, col.key) + u" is " +
                   KindText(col.kind) + u"; a key keeps one kind of value");
        col.kind = Kind::kNumber;
      }
    }
    row_[column_] = std::move(v);
    return true;
  }

  String Pointer(size_t element, const std::string& key) const {
    return u"/" + IntToStr(static_cast<int64_t>(element)) + u"/" + Utf8ToString(PointerSegment(key));
  }

  [[noreturn]] void Refuse(const String& what) const { throw EDataSourceError(where_ + u": " + what); }
  [[noreturn]] void RefuseElement(const String& kind) const {
    throw EDataSourceError(where_ + u", at /" + IntToStr(static_cast<int64_t>(element_)) + u": the element is " +
                           kind + u"; every element must be an object");
  }
  [[noreturn]] void RefuseAt(const String& what) const {
    throw EDataSourceError(where_ + u", at " + Pointer(element_, columns_[column_].key) + u": " + what);
  }
  [[noreturn]] void Nested(const char16_t* kind) const {
    RefuseAt(u"a nested " + String(kind) + u" is not allowed; values must be strings, numbers, true, false or null");
  }

  const String& where_;
  int depth_ = 0;  // 0 before the array, 1 inside it, 2 inside an element
  size_t element_ = 0;
  size_t column_ = 0;
  std::vector<Column> columns_;
  std::unordered_map<std::string, size_t> index_;
  std::vector<TFieldValue> row_;
  std::vector<bool> seen_;
  std::vector<std::vector<TFieldValue>> rows_;
};

TJSONDataSet::TJSONDataSet(String name) : TMemDataSet(std::move(name), {}) {}

TJSONDataSet::TJSONDataSet(String name, std::string_view text, const String& where) : TJSONDataSet(std::move(name)) {
  Reader reader(where);
  nlohmann::json::sax_parse(text, &reader);
  reader.Fill(*this);
}

std::unique_ptr<TJSONDataSet> TJSONDataSet::FromFile(String name, const String& fileName) {
  std::unique_ptr<TJSONDataSet> ds(new TJSONDataSet(std::move(name)));
  TSourceFile file(fileName);
  TSourceFileBuffer buffer(file);
  std::istream in(&buffer);
  Reader reader(fileName);
  nlohmann::json::sax_parse(in, &reader);
  reader.Fill(*ds);
  return ds;
}

}  // namespace zortf
