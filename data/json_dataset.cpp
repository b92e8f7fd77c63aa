#include "data/json_dataset.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <unordered_map>

#include "data/data_error.h"
#include "data/json_kinds.h"
#include "data/source_file.h"

namespace zortf {

using namespace json_kinds;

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

}  // namespace

// SAX events of the parser turned into the values of each key, key by key; they go into the
// dataset at the end, once every key and the type of every key are known.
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
  bool number_float(json::number_float_t v, const json::string_t&) { return number(static_cast<double>(v)); }
  bool number(double v) { return Value(v, Kind::kNumber); }
  bool string(json::string_t& v) { return text(Utf8Text(v)); }
  bool text(String v) { return Value(std::move(v), Kind::kString); }
  bool binary(json::binary_t&) { return Value(std::monostate{}, Kind::kNone); }

  bool start_object(std::size_t) {
    if (depth_ == 0) Refuse(u"the top level is an object; it must be an array of objects");
    if (depth_ == 2) Nested(u"object");
    depth_ = 2;
    next_ = 0;
    return true;
  }
  bool key(json::string_t& k) {
    // The objects of one array mostly give their keys in the same order: try the column after the
    // previous key's before looking the key up.
    if (next_ < columns_.size() && columns_[next_].key == k) return likely_key();
    auto it = index_.find(k);
    if (it == index_.end()) {
      it = index_.emplace(k, columns_.size()).first;
      columns_.push_back({k, Kind::kNone, 0, IsPlainKey(k)});
      values_.emplace_back();
    }
    return Key(it->second);
  }
  // The key the next one most likely is, that column after the previous key's, when a text can be
  // compared with it byte for byte (it holds no quote, backslash or control character); or none.
  const std::string* LikelyKey() const {
    return next_ < columns_.size() && columns_[next_].plain ? &columns_[next_].key : nullptr;
  }
  // key() of the likely key.
  bool likely_key() { return Key(next_); }
  bool end_object() {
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
    RaiseSyntaxError(where_, position, ex);
  }

  // Hands the fields and records to the dataset.
  void Fill(TJSONDataSet& target) {
    for (size_t c = 0; c < columns_.size(); ++c) {
      target.AddFieldDef(Utf8ToString(columns_[c].key), KindFieldType(columns_[c].kind));
      TFieldValues& values = values_[c];
      values.resize(element_);  // null for the elements that lack the key
      if (columns_[c].kind == Kind::kNumber)
        for (size_t e = 0; e < values.size(); ++e)
          if (const auto* i = std::get_if<int64_t>(&values[e])) values[e] = static_cast<double>(*i);
    }
    target.SetRecords(std::move(values_), static_cast<int64_t>(element_));
  }

 private:
  struct Column {
    std::string key;
    Kind kind;
    size_t firstElement;  // where the key's kind was first seen
    bool plain;           // the key is written as it is in any JSON text that gives it unescaped
  };

  static bool IsPlainKey(std::string_view k) {
    for (const char c : k)
      if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    return true;
  }

  bool Key(size_t column) {
    column_ = column;
    next_ = column_ + 1;
    // The key's values end with this element's once it was given in this object.
    TFieldValues& values = values_[column_];
    if (values.size() > element_) RefuseAt(u"the key is given twice in one object");
    values.resize(element_ + 1);  // null for the elements before that lack the key, and this one's
    return true;
  }

  bool Value(TFieldValue v, Kind kind) {
    if (depth_ == 0) Refuse(u"the top level is a single value; it must be an array of objects");
    if (depth_ == 1) RefuseElement(kind == Kind::kNone ? u"null" : KindText(kind));
    Column& col = columns_[column_];
    if (kind != Kind::kNone) {
      if (col.kind == Kind::kNone) {
        col.kind = kind;
        col.firstElement = element_;
      } else if (col.kind != kind) {
        if (!KindsMix(col.kind, kind))
          RefuseAt(String(KindText(kind)) + u", but " + Pointer(col.firstElement, col.key) + u" is " +
                   KindText(col.kind) + u"; a key keeps one kind of value");
        col.kind = Kind::kNumber;
      }
    }
    values_[column_].back() = std::move(v);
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
    throw EJSONNesting(where_ + u", at " + Pointer(element_, columns_[column_].key) + u": a nested " + String(kind) +
                       u" is not allowed; values must be strings, numbers, true, false or null");
  }

  const String& where_;
  int depth_ = 0;  // 0 before the array, 1 inside it, 2 inside an element
  size_t element_ = 0;
  size_t column_ = 0;
  size_t next_ = 0;  // the column after the previous key's in this object
  std::vector<Column> columns_;
  std::unordered_map<std::string, size_t> index_;
  std::vector<TFieldValues> values_;  // one per key, as columns_
};

namespace {

// The bytes of the JSON text: a buffer, or a file read chunk by chunk.
class TJSONInput {
 public:
  explicit TJSONInput(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
  explicit TJSONInput(TSourceFile& file) : file_(&file) {}

  // Whether a byte is left; reads the next chunk of the file when the current one is used up.
  bool More() { return p_ != end_ || Refill(); }
  // The next byte; More() must have said there is one.
  unsigned char Peek() const { return static_cast<unsigned char>(*p_); }
  void Skip() { ++p_; }
  // The bytes left in the current chunk, and moving past some of them.
  const char* Begin() const { return p_; }
  const char* End() const { return end_; }
  void SkipTo(const char* p) { p_ = p; }

 private:
  bool Refill() {
    if (!file_) return false;
    const std::string_view chunk = file_->ReadChunk();
    p_ = chunk.data();
    end_ = p_ + chunk.size();
    return !chunk.empty();
  }

  TSourceFile* file_ = nullptr;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
};

// The bytes of a string that stand for themselves: printable ASCII but the quote and the backslash.
constexpr auto kPlainStringByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// The strict reading of the usual case: an array of flat objects in well-formed JSON (RFC 8259,
// UTF-8, an optional byte-order mark), handed to the Reader as the same events, with the same
// values, as nlohmann_json's parser gives. Anything else it leaves to that parser: Run() is false,
// or the Reader raised, and the caller starts again with the library.
class TJSONDataSet::Scanner {
 public:
  Scanner(TJSONInput& in, Reader& reader) : in_(in), reader_(reader) {}

  // array -> '[' [object {',' object}] ']'   object -> '{' [key ':' value {',' key ':' value}] '}'
  bool Run() {
    if (!SkipByteOrderMark() || !SkipSpace() || in_.Peek() != '[') return false;
    in_.Skip();
    reader_.start_array(0);
    if (!SkipSpace()) return false;
    if (in_.Peek() == ']') {
      in_.Skip();
    } else {
      for (;;) {
        if (!Object() || !SkipSpace()) return false;
        const unsigned char c = in_.Peek();
        in_.Skip();
        if (c == ']') break;
        if (c != ',' || !SkipSpace()) return false;
      }
    }
    reader_.end_array();
    return !SkipSpace();  // nothing but white space after the array
  }

 private:
  bool Object() {
    if (in_.Peek() != '{') return false;
    in_.Skip();
    reader_.start_object(0);
    if (!SkipSpace()) return false;
    if (in_.Peek() == '}') {
      in_.Skip();
      return reader_.end_object();
    }
    for (;;) {
      if (in_.Peek() != '"') return false;
      in_.Skip();
      if (const std::string* likely = reader_.LikelyKey(); likely && Follows(*likely)) {
        reader_.likely_key();
      } else {
        if (!Text(key_)) return false;
        reader_.key(key_);
      }
      if (!SkipSpace() || in_.Peek() != ':') return false;
      in_.Skip();
      if (!SkipSpace() || !Value() || !SkipSpace()) return false;
      const unsigned char c = in_.Peek();
      in_.Skip();
      if (c == '}') return reader_.end_object();
      if (c != ',' || !SkipSpace()) return false;
    }
  }

  // value -> string | number | 'true' | 'false' | 'null'   (no object or array inside an element)
  bool Value() {
    switch (in_.Peek()) {
      case '"': {
        in_.Skip();
        // Printable ASCII up to the closing quote, in this chunk: the text at once.
        const char* first = in_.Begin();
        const char* last = first;
        while (last != in_.End() && kPlainStringByte[static_cast<unsigned char>(*last)]) ++last;
        if (last != in_.End() && *last == '"') {
          in_.SkipTo(last + 1);
          return reader_.text(String(first, last));
        }
        return Text(text_) && reader_.string(text_);
      }
      case 't': return Word("true") && reader_.boolean(true);
      case 'f': return Word("false") && reader_.boolean(false);
      case 'n': return Word("null") && reader_.null();
      default: return Number();
    }
  }

  // Skips white space; whether a byte follows.
  bool SkipSpace() {
    if (in_.Begin() != in_.End() && static_cast<unsigned char>(*in_.Begin()) > ' ') return true;
    while (in_.More()) {
      const char* p = in_.Begin();
      while (p != in_.End() && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
      in_.SkipTo(p);
      if (p != in_.End()) return true;
    }
    return false;
  }

  // Whether the chunk goes on with `text` and a closing quote; if so, passes over them.
  bool Follows(const std::string& text) {
    const char* p = in_.Begin();
    if (static_cast<size_t>(in_.End() - p) <= text.size() || std::memcmp(p, text.data(), text.size()) != 0 ||
        p[text.size()] != '"')
      return false;
    in_.SkipTo(p + text.size() + 1);
    return true;
  }

  bool SkipByteOrderMark() {
    if (!in_.More() || in_.Peek() != 0xEF) return true;
    in_.Skip();
    return Byte(0xBB) && Byte(0xBF);
  }

  bool Byte(unsigned char b) {
    if (!in_.More() || in_.Peek() != b) return false;
    in_.Skip();
    return true;
  }

  bool Word(const char* word) {
    for (const char* w = word; *w; ++w)
      if (!Byte(static_cast<unsigned char>(*w))) return false;
    return true;
  }

  // The characters of a string after its opening quote, up to and including the closing one, as
  // UTF-8 in `out`.
  bool Text(std::string& out) {
    out.clear();
    for (;;) {
      if (!in_.More()) return false;
      const char* p = in_.Begin();
      const char* plain = p;
      while (plain != in_.End() && kPlainStringByte[static_cast<unsigned char>(*plain)]) ++plain;
      out.append(p, plain);
      in_.SkipTo(plain);
      if (plain == in_.End()) continue;
      const unsigned char c = in_.Peek();
      if (c == '"') {
        in_.Skip();
        return true;
      }
      if (c < 0x20) return false;
      if (!(c == '\\' ? Escape(out) : Utf8Sequence(out))) return false;
    }
  }

  // A backslash and what it stands for.
  bool Escape(std::string& out) {
    in_.Skip();
    if (!in_.More()) return false;
    const unsigned char c = in_.Peek();
    in_.Skip();
    switch (c) {
      case '"':
      case '\\':
      case '/': out += static_cast<char>(c); return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    uint32_t cp = 0;
    if (!Hex4(cp) || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {  // a high surrogate: its low one must follow
      uint32_t low = 0;
      if (!Byte('\\') || !Byte('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, cp);
    return true;
  }

  bool Hex4(uint32_t& cp) {
    for (int i = 0; i < 4; ++i) {
      if (!in_.More()) return false;
      const unsigned char c = in_.Peek();
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      cp = cp * 16 + static_cast<uint32_t>(digit);
      in_.Skip();
    }
    return true;
  }

  // A well-formed UTF-8 sequence (Unicode's table 3-7), copied.
  bool Utf8Sequence(std::string& out) {
    const unsigned char lead = in_.Peek();
    unsigned char low = 0x80, high = 0xBF;
    int more = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    out += static_cast<char>(lead);
    in_.Skip();
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
      if (!in_.More()) return false;
      const unsigned char c = in_.Peek();
      if (c < low || c > high) return false;
      out += static_cast<char>(c);
      in_.Skip();
    }
    return true;
  }

  // The characters a number is written with: its token runs up to the first other one.
  static bool NumberByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

  bool Number() {
    const char* first = in_.Begin();
    const char* last = first;
    while (last != in_.End() && NumberByte(*last)) ++last;
    in_.SkipTo(last);
    if (last != in_.End()) return NumberToken(std::string_view(first, static_cast<size_t>(last - first)));
    // The number may go on in the next chunk.
    number_.assign(first, last);
    for (; in_.More() && NumberByte(static_cast<char>(in_.Peek())); in_.Skip()) number_ += static_cast<char>(in_.Peek());
    return NumberToken(number_);
  }

  // number -> ['-'] ('0' | [1-9][0-9]*) ['.' [0-9]+] [('e' | 'E') ['+' | '-'] [0-9]+]
  // An integer within 64 bits is an integer, as the library reads it; any other number a double.
  bool NumberToken(std::string_view t) {
    size_t i = 0;
    // The significant digits as one integer (while they fit 19 digits) and the power of ten.
    uint64_t mantissa = 0;
    int digitCount = 0, scale = 0;
    auto digits = [&](bool fraction) {
      const size_t start = i;
      for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (digitCount < 19) {
          mantissa = mantissa * 10 + static_cast<uint64_t>(t[i] - '0');
          if (mantissa != 0) ++digitCount;
          if (fraction) --scale;
        } else if (!fraction) {
          ++scale;
        }
      }
      return i - start;
    };
    const bool negative = i < t.size() && t[i] == '-';
    if (negative) ++i;
    if (i < t.size() && t[i] == '0') {
      ++i;
    } else if (i == t.size() || t[i] < '1' || t[i] > '9' || digits(false) == 0) {
      return false;
    }
    bool integer = true;
    if (i < t.size() && t[i] == '.') {
      integer = false;
      ++i;
      if (digits(true) == 0) return false;
    }
    int exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
      integer = false;
      ++i;
      const bool minus = i < t.size() && t[i] == '-';
      if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
      const size_t start = i;
      for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
      if (i == start) return false;
      if (minus) exponent = -exponent;
    }
    if (i != t.size()) return false;
    const char* first = t.data();
    const char* last = first + t.size();
    if (integer) {
      uint64_t magnitude = 0;
      if (std::from_chars(first + (negative ? 1 : 0), last, magnitude).ec == std::errc{}) {
        if (!negative) return reader_.number_unsigned(magnitude);
        if (magnitude <= static_cast<uint64_t>(INT64_MAX)) return reader_.number_integer(-static_cast<int64_t>(magnitude));
        if (magnitude == static_cast<uint64_t>(INT64_MAX) + 1) return reader_.number_integer(INT64_MIN);
      }
    }
    // Digits and a power of ten that a double holds exactly give the correctly rounded value in one
    // operation; other numbers go through from_chars.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int power = scale + exponent;
    if (digitCount < 19 && mantissa <= (uint64_t{1} << 53) && power >= -22 && power <= 22) {
      double value = static_cast<double>(mantissa);
      value = power < 0 ? value / kPowers[-power] : value * kPowers[power];
      return reader_.number(negative ? -value : value);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Beyond a double's range either way: the library's parser decides.
    if (ec != std::errc{} || end != last) return false;
    return reader_.number(value);
  }

  TJSONInput& in_;
  Reader& reader_;
  std::string key_, text_, number_;
};

TJSONDataSet::TJSONDataSet(String name) : TMemDataSet(std::move(name), {}) {}

TJSONDataSet::TJSONDataSet(String name, std::string_view text, const String& where) : TJSONDataSet(std::move(name)) {
  try {
    TJSONInput in(text);
    Reader reader(where);
    if (Scanner(in, reader).Run()) {
      reader.Fill(*this);
      return;
    }
  } catch (const EDataSourceError&) {
    // The library's parser says what is wrong, below.
  }
  Reader reader(where);
  nlohmann::json::sax_parse(text, &reader);
  reader.Fill(*this);
}

TReadLimit JSONReadLimit(int64_t maxSize) { return {maxSize, u"JSON file", u"--max-json"}; }

std::unique_ptr<TJSONDataSet> TJSONDataSet::FromFile(String name, const String& fileName, int64_t maxSize) {
  std::unique_ptr<TJSONDataSet> ds(new TJSONDataSet(std::move(name)));
  try {
    TSourceFile file(fileName, JSONReadLimit(maxSize));
    TJSONInput in(file);
    Reader reader(fileName);
    if (Scanner(in, reader).Run()) {
      reader.Fill(*ds);
      return ds;
    }
  } catch (const EDataSourceError&) {
    // The library's parser says what is wrong, below; a file that cannot be read fails again there.
  }
  TSourceFile file(fileName, JSONReadLimit(maxSize));
  TSourceFileBuffer buffer(file);
  std::istream in(&buffer);
  Reader reader(fileName);
  nlohmann::json::sax_parse(in, &reader);
  reader.Fill(*ds);
  return ds;
}

}  // namespace zortf
