#include "data/json_dataset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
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

// The bytes at p as a T, whatever their alignment.
template <class T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The length of the well-formed UTF-8 sequence (Unicode's table 3-7) at p, before end; 0 if there is none.
int Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = *p;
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
    return 0;
  }
  if (end - p <= more) return 0;
  for (int i = 1; i <= more; ++i, low = 0x80, high = 0xBF)
    if (p[i] < low || p[i] > high) return 0;
  return more + 1;
}

bool IsWellFormedUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p != end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const int n = Utf8SequenceLength(p, end);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

// A hash of a text's bytes, for the tables of texts.
uint32_t TextHash(std::string_view s) {
  constexpr uint64_t kMultiplier = 0xff51afd7ed558ccdULL;
  uint64_t h = s.size() * 0x9E3779B97F4A7C15ULL;
  auto mix = [&h](uint64_t word) {
    h = (h ^ word) * kMultiplier;
    h ^= h >> 32;
  };
  const char* p = s.data();
  const size_t n = s.size();
  if (n >= 8) {
    for (size_t i = 0; i + 8 <= n; i += 8) mix(Load<uint64_t>(p + i));
    if (n % 8) mix(Load<uint64_t>(p + n - 8));  // the last 8 bytes, some of them again
  } else if (n >= 4) {
    mix(Load<uint32_t>(p) | uint64_t{Load<uint32_t>(p + n - 4)} << 32);
  } else if (n > 0) {
    mix(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
        static_cast<unsigned char>(p[n - 1]) << 16);
  }
  return static_cast<uint32_t>((h * 0xc4ceb9fe1a85ec53ULL) >> 32);
}

}  // namespace

// A key and its closing quote as they stand in the text, as two words of 8 bytes and the bytes
// of them that count, when they fit: matched against the text in two comparisons.
struct TKeyBytes {
  explicit TKeyBytes(const std::string& key) {
    if (key.size() + 1 > sizeof words) return;
    fits = true;
    char bytes[sizeof words] = {};
    std::memcpy(bytes, key.data(), key.size());
    bytes[key.size()] = '"';
    std::memcpy(words, bytes, sizeof words);
    for (size_t i = 0; i <= key.size(); ++i) masks[i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
  }
  // Whether the 16 bytes at p begin with the key and its quote.
  bool At(const char* p) const {
    return (((Load<uint64_t>(p) ^ words[0]) & masks[0]) | ((Load<uint64_t>(p + 8) ^ words[1]) & masks[1])) == 0;
  }

  uint64_t words[2] = {};
  uint64_t masks[2] = {};
  bool fits = false;
};

// SAX events of the parser turned into the values of each key, key by key, packed as they come (a
// text that a key gave before is held once); they go into the dataset at the end, once every key
// and the type of every key are known.
class TJSONDataSet::Reader {
 public:
  using json = nlohmann::json;

  explicit Reader(const String& where) : where_(where) {}

  bool null() {
    Check(Kind::kNone);
    return true;
  }
  [[gnu::always_inline]] bool boolean(bool v) {
    Column* col = Current(Kind::kBoolean);
    (col ? *col : Check(Kind::kBoolean)).values.SetBoolean(element_, v);
    return true;
  }
  [[gnu::always_inline]] bool number_integer(json::number_integer_t v) {
    Column* col = Current(Kind::kInteger);
    if (!col) col = Current(Kind::kNumber);
    if (!col) col = &Check(Kind::kInteger);
    if (col->kind == Kind::kNumber)
      col->values.SetFloat(element_, static_cast<double>(v));
    else
      col->values.SetInteger(element_, static_cast<int64_t>(v));
    return true;
  }
  [[gnu::always_inline]] bool number_unsigned(json::number_unsigned_t v) {
    if (v <= static_cast<uint64_t>(INT64_MAX)) return number_integer(static_cast<int64_t>(v));
    return number(static_cast<double>(v));
  }
  bool number_float(json::number_float_t v, const json::string_t&) { return number(static_cast<double>(v)); }
  [[gnu::always_inline]] bool number(double v) {
    Column* col = Current(Kind::kNumber);
    (col ? *col : Check(Kind::kNumber)).values.SetFloat(element_, v);
    return true;
  }
  bool string(json::string_t& v) { return text(v); }
  // A string as well-formed UTF-8; or, unless `checked`, as UTF-8 that may not be well-formed,
  // which takes nothing and is false when it is not.
  [[gnu::always_inline]] bool text(std::string_view utf8, bool checked = true) {
    Column* col = Current(Kind::kString);
    if (!col) col = &Check(Kind::kString);
    const uint32_t number = TextNumber(*col, utf8, checked);
    if (number == 0) return false;
    col->values.SetText(element_, number);
    return true;
  }
  bool binary(json::binary_t&) { return null(); }

  [[gnu::always_inline]] bool start_object(std::size_t) {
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
      columns_.push_back({k, Kind::kNone, 0, IsPlainKey(k), TKeyBytes(k), SIZE_MAX, {}, {}, {}, {}, false});
    }
    return Key(it->second);
  }
  // The key the next one most likely is, that column after the previous key's, when a text can be
  // compared with it byte for byte (it holds no quote, backslash or control character); or none.
  [[gnu::always_inline]] const std::string* LikelyKey() const {
    return next_ < columns_.size() && columns_[next_].plain ? &columns_[next_].key : nullptr;
  }
  // The same as bytes to match, when the key is short; or none.
  [[gnu::always_inline]] const TKeyBytes* LikelyKeyBytes() const {
    return next_ < columns_.size() && columns_[next_].plain && columns_[next_].bytes.fits ? &columns_[next_].bytes
                                                                                          : nullptr;
  }
  // key() of the likely key.
  [[gnu::always_inline]] bool likely_key() { return Key(next_); }
  [[gnu::always_inline]] bool end_object() {
    ++element_;
    depth_ = 1;
    return true;
  }
  // Forgets the keys of the element begun, which will be given again from its start.
  void RestartObject() {
    for (Column& col : columns_)
      if (col.lastElement == element_) col.lastElement = SIZE_MAX;
    depth_ = 1;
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
    std::vector<TPackedValues> values;
    values.reserve(columns_.size());
    for (Column& col : columns_) {
      target.AddFieldDef(Utf8ToString(col.key), KindFieldType(col.kind));
      col.values.resize(element_);  // null for the elements that lack the key
      values.push_back(std::move(col.values));
    }
    target.SetRecords(std::move(values), static_cast<int64_t>(element_));
  }

 private:
  struct Column {
    std::string key;
    Kind kind;
    size_t firstElement;  // where the key's kind was first seen
    bool plain;           // the key is written as it is in any JSON text that gives it unescaped
    TKeyBytes bytes;
    size_t lastElement = SIZE_MAX;  // the element that gave the key last
    TPackedValues values;
    // While the key's texts repeat, each is looked up: the texts by their hash (open addressing,
    // hash << 32 | number of the text; 0 is free), and their bytes, text after text.
    std::vector<uint64_t> texts;
    std::string textBytes;
    std::vector<size_t> textEnds;  // where the bytes of text n end: textEnds[n - 1]
    bool unique = false;           // the texts mostly differ: each is added without a look-up
  };

  static bool IsPlainKey(std::string_view k) {
    for (const char c : k)
      if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    return true;
  }

  static TPackedValues::Type PackedType(Kind k) {
    switch (k) {
      case Kind::kInteger: return TPackedValues::Type::kInteger;
      case Kind::kNumber: return TPackedValues::Type::kFloat;
      case Kind::kBoolean: return TPackedValues::Type::kBoolean;
      case Kind::kString: return TPackedValues::Type::kText;
      default: return TPackedValues::Type::kNull;
    }
  }

  [[gnu::always_inline]] bool Key(size_t column) {
    column_ = column;
    next_ = column_ + 1;
    Column& col = columns_[column_];
    if (col.lastElement == element_) RefuseAt(u"the key is given twice in one object");
    col.lastElement = element_;
    return true;
  }

  // The column of the current key, when it holds values of `kind` already; or none.
  [[gnu::always_inline]] Column* Current(Kind kind) {
    if (depth_ != 2) return nullptr;
    Column& col = columns_[column_];
    return col.kind == kind ? &col : nullptr;
  }

  // The column of a value of `kind` for the current key, once the value is allowed there.
  Column& Check(Kind kind) {
    if (depth_ == 0) Refuse(u"the top level is a single value; it must be an array of objects");
    if (depth_ == 1) RefuseElement(kind == Kind::kNone ? u"null" : KindText(kind));
    Column& col = columns_[column_];
    if (kind != Kind::kNone && col.kind != kind) {
      if (col.kind == Kind::kNone) {
        col.kind = kind;
        col.firstElement = element_;
        col.values.SetType(PackedType(kind));
      } else {
        if (!KindsMix(col.kind, kind))
          RefuseAt(String(KindText(kind)) + u", but " + Pointer(col.firstElement, col.key) + u" is " +
                   KindText(col.kind) + u"; a key keeps one kind of value");
        if (col.kind == Kind::kInteger) {
          col.kind = Kind::kNumber;
          col.values.IntegersToFloats();
        }
      }
    }
    return col;
  }

  // The number of a text in the column's table, added when it is new.
  // A text that is not `checked` and not well-formed UTF-8 is not added: 0. (The bytes of one that
  // is there already are.)
  [[gnu::always_inline]] uint32_t TextNumber(Column& col, std::string_view utf8, bool checked) const {
    if (col.unique || col.texts.empty()) return NewTextNumber(col, utf8, checked);
    const uint32_t hash = TextHash(utf8);
    const size_t mask = col.texts.size() - 1;
    size_t at = hash & mask;
    for (uint64_t slot; (slot = col.texts[at]) != 0; at = (at + 1) & mask) {
      if (static_cast<uint32_t>(slot >> 32) != hash) continue;
      const uint32_t number = static_cast<uint32_t>(slot);
      const size_t begin = number > 1 ? col.textEnds[number - 2] : 0;
      if (col.textEnds[number - 1] - begin == utf8.size() &&
          std::memcmp(col.textBytes.data() + begin, utf8.data(), utf8.size()) == 0)
        return number;
    }
    return NewTextNumber(col, utf8, checked, hash, at);
  }

  // TextNumber of a text that is not in the table: added there at `at` (its place for `hash`), or
  // only to the values once the texts mostly differ.
  uint32_t NewTextNumber(Column& col, std::string_view utf8, bool checked) const {
    if (col.unique) return checked || IsWellFormedUtf8(utf8) ? col.values.AddText(Utf8Text(utf8)) : 0;
    col.texts.assign(16, 0);
    const uint32_t hash = TextHash(utf8);
    return NewTextNumber(col, utf8, checked, hash, hash & (col.texts.size() - 1));
  }
  uint32_t NewTextNumber(Column& col, std::string_view utf8, bool checked, uint32_t hash, size_t at) const {
    if (!checked && !IsWellFormedUtf8(utf8)) return 0;
    const uint32_t number = col.values.AddText(Utf8Text(utf8));
    col.textBytes.append(utf8);
    col.textEnds.push_back(col.textBytes.size());
    col.texts[at] = uint64_t{hash} << 32 | number;
    if (number >= 4096 && 2 * static_cast<size_t>(number) > element_) {
      // Most texts so far differ: looking them up would keep more than it saves.
      col.unique = true;
      std::vector<uint64_t>().swap(col.texts);
      std::string().swap(col.textBytes);
      std::vector<size_t>().swap(col.textEnds);
    } else if (2 * static_cast<size_t>(number) > col.texts.size()) {  // more than half full: twice the size
      std::vector<uint64_t> texts(2 * col.texts.size(), 0);
      const size_t wider = texts.size() - 1;
      for (const uint64_t slot : col.texts) {
        if (slot == 0) continue;
        size_t to = (slot >> 32) & wider;
        while (texts[to] != 0) to = (to + 1) & wider;
        texts[to] = slot;
      }
      col.texts = std::move(texts);
    }
    return number;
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
};

namespace {

// The bytes of the JSON text, a buffer or a file, read a chunk at a time into a window that keeps
// the bytes not yet taken: [Pos(), End()), followed by a 0 byte, which no token of JSON holds
// outside a string and no string holds unescaped, so that a scan stops at the end of the window
// without counting.
class TJSONInput {
 public:
  explicit TJSONInput(std::string_view text) : text_(text) {}
  explicit TJSONInput(TSourceFile& file) : file_(&file) {}

  const char* Pos() const { return p_; }
  const char* End() const { return end_; }
  unsigned char Peek() const { return static_cast<unsigned char>(*p_); }
  void Skip() { ++p_; }
  void Take(const char* p) { p_ = p; }
  // Reads the next chunk after the bytes of the window, which may move; false at the end of the text.
  bool Refill() {
    const size_t kept = static_cast<size_t>(end_ - p_);
    char* data = buffer_.get();
    if (!data || static_cast<size_t>(data + capacity_ - end_) < kChunk + kSlack) {
      if (data && kept + kChunk + kSlack <= capacity_ && static_cast<size_t>(p_ - data) >= kept) {
        std::memmove(data, p_, kept);  // room enough once the bytes taken are dropped
      } else {
        const size_t capacity = std::max(2 * (kept + kChunk + kSlack), size_t{1} << 17);
        auto wider = std::make_unique<char[]>(capacity);
        std::memcpy(wider.get(), p_, kept);
        buffer_ = std::move(wider);
        capacity_ = capacity;
        data = buffer_.get();
      }
      p_ = data;
      end_ = data + kept;
    }
    char* const end = data + (end_ - data);
    const size_t n = Read(end);
    end[n] = 0;
    end_ = end + n;
    return n != 0;
  }
  // Whether n bytes are in the window, reading more while they are not.
  bool Ensure(size_t n) {
    while (static_cast<size_t>(end_ - p_) < n)
      if (!Refill()) return false;
    return true;
  }

 private:
  static constexpr size_t kChunk = size_t{1} << 16;
  static constexpr size_t kSlack = 16;  // the 0 byte after the window, and room after it

  size_t Read(char* into) {
    if (file_) return file_->Read(into, kChunk);
    const std::string_view chunk = text_.substr(0, kChunk);
    std::memcpy(into, chunk.data(), chunk.size());
    text_.remove_prefix(chunk.size());
    return chunk.size();
  }

  std::string_view text_;
  TSourceFile* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  const char* p_ = "";
  const char* end_ = p_;
};

constexpr std::array<bool, 256> ByteTable(bool (*take)(int)) {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = take(c);
  return table;
}

// The bytes of a string that stand for themselves: printable ASCII but the quote and the backslash.
constexpr auto kPlainStringByte = ByteTable([](int c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; });
// The bytes of a string that need no escape: those and the bytes of UTF-8 sequences.
constexpr auto kStringByte = ByteTable([](int c) { return c >= 0x20 && c != '"' && c != '\\'; });
// The characters a number is written with: its token runs up to the first other one.
constexpr auto kNumberByte = ByteTable(
    [](int c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; });

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
// or the Reader raised, and the caller starts again with the library. A token that the end of the
// window cuts is read again from its start once the window holds more.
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
        in_.Ensure(kAhead);  // or as much as the text has left
        if (!QuickObject()) {
          reader_.RestartObject();
          if (!Object()) return false;
        }
        in_.Take(PastSpace(in_.Pos()));  // within the window, mostly all of it
        if (!SkipSpace()) return false;
        const unsigned char c = in_.Peek();
        in_.Skip();
        if (c == ']') break;
        in_.Take(PastSpace(in_.Pos()));
        if (c != ',' || !SkipSpace()) return false;
      }
    }
    reader_.end_array();
    return !SkipSpace();  // nothing but white space after the array
  }

 private:
  // The bytes ahead that the window holds before an object is read.
  static constexpr size_t kAhead = 4096;

  static const char* PastSpace(const char* p) {
    constexpr uint64_t kSpaces = uint64_t{1} << ' ' | uint64_t{1} << '\n' | uint64_t{1} << '\r' | uint64_t{1} << '\t';
    while (static_cast<unsigned char>(*p) <= ' ' && (kSpaces >> static_cast<unsigned char>(*p) & 1)) ++p;
    return p;
  }

  // The first byte at p or after it that a string cannot hold as it stands: a quote, a backslash or
  // a control character (the 0 after the window at the latest); `bits` gathers the bytes before it
  // or-ed. Reads 8 bytes at a time, up to 7 past that byte.
  static const char* StringEnd(const char* p, unsigned char& bits) {
    static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    uint64_t gathered = 0;
    for (;; p += 8) {
      const uint64_t w = Load<uint64_t>(p);
      auto zero = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
      // The lowest byte flagged is exact; those above it may not be.
      const uint64_t stop = zero(w ^ (kOnes * '"')) | zero(w ^ (kOnes * '\\')) | ((w - kOnes * 0x20) & ~w & kHigh);
      if (stop) {
        const int before = std::countr_zero(stop) / 8;
        gathered |= before == 0 ? 0 : w & (~uint64_t{0} >> (64 - 8 * before));
        bits = static_cast<unsigned char>((gathered & kHigh) ? 0x80 : 0);
        return p + before;
      }
      gathered |= w;
    }
  }

  // An object of the usual kind, whose bytes are all in the window, read in one pass: keys without
  // escapes, strings without escapes, numbers of up to 18 digits without an exponent (others through
  // NumberToken). False when it is not one: the object is read again from its start by Object(),
  // once the Reader forgot what it was given of it.
  bool QuickObject() {
    const char* p = in_.Pos();
    if (*p != '{') return false;
    reader_.start_object(0);
    p = PastSpace(p + 1);
    if (*p == '}') {
      in_.Take(p + 1);
      return reader_.end_object();
    }
    for (;;) {
      if (*p != '"') return false;
      ++p;
      // The bytes up to 16 past the window's end may be read: they are there, and the key must end
      // within the window.
      const TKeyBytes* likely = reader_.LikelyKeyBytes();
      const std::string* likelyKey = reader_.LikelyKey();
      if (likely && likely->At(p) && static_cast<size_t>(in_.End() - p) > likelyKey->size()) {
        p += likelyKey->size() + 1;
        reader_.likely_key();
      } else if (!likely && likelyKey && static_cast<size_t>(in_.End() - p) > likelyKey->size() &&
                 std::memcmp(p, likelyKey->data(), likelyKey->size()) == 0 && p[likelyKey->size()] == '"') {
        p += likelyKey->size() + 1;
        reader_.likely_key();
      } else {
        const char* last = p;
        while (kPlainStringByte[static_cast<unsigned char>(*last)]) ++last;
        if (*last != '"') return false;
        key_.assign(p, last);
        reader_.key(key_);
        p = last + 1;
      }
      if (p[0] == ':' && p[1] == ' ' && static_cast<unsigned char>(p[2]) > ' ') {  // mostly
        p += 2;
      } else {
        p = PastSpace(p);
        if (*p != ':') return false;
        p = PastSpace(p + 1);
      }
      switch (*p) {
        case '"': {
          const char* first = ++p;
          unsigned char bits = 0;  // bit 7 for a byte of a UTF-8 sequence
          p = StringEnd(p, bits);
          if (*p != '"') return false;
          // Bytes of UTF-8 sequences are checked when the text is new.
          if (!reader_.text(std::string_view(first, static_cast<size_t>(p - first)), !(bits & 0x80))) return false;
          ++p;
          break;
        }
        case 't':
          if (std::memcmp(p, "true", 4) != 0) return false;
          reader_.boolean(true);
          p += 4;
          break;
        case 'f':
          if (std::memcmp(p, "false", 5) != 0) return false;
          reader_.boolean(false);
          p += 5;
          break;
        case 'n':
          if (std::memcmp(p, "null", 4) != 0) return false;
          reader_.null();
          p += 4;
          break;
        default:
          p = QuickNumber(p);
          if (!p) return false;
      }
      if (p[0] == ',' && p[1] == ' ' && p[2] == '"') {  // mostly
        p += 2;
        continue;
      }
      p = PastSpace(p);
      if (*p == ',') {
        p = PastSpace(p + 1);
        continue;
      }
      if (*p != '}') return false;
      in_.Take(p + 1);
      return reader_.end_object();
    }
  }

  // A number in the window at `first`; where it ends, or none.
  [[gnu::always_inline]] const char* QuickNumber(const char* first) {
    const char* p = first;
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* whole = p;
    uint64_t mantissa = 0;
    for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) mantissa = mantissa * 10 + d;
    const size_t wholeDigits = static_cast<size_t>(p - whole);
    size_t fractionDigits = 0;
    bool fraction = false;
    if (*p == '.') {
      fraction = true;
      const char* digits = ++p;
      for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) mantissa = mantissa * 10 + d;
      fractionDigits = static_cast<size_t>(p - digits);
    }
    if (!kNumberByte[static_cast<unsigned char>(*p)] && p != in_.End() && wholeDigits > 0 &&
        (*whole != '0' || wholeDigits == 1) && wholeDigits + fractionDigits <= 18 &&
        (!fraction || fractionDigits > 0)) {
      // At most 18 digits: the mantissa is exact.
      if (!fraction) {
        reader_.number_integer(negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa));
        return p;
      }
      if (mantissa <= (uint64_t{1} << 53)) {
        // Digits that a double holds exactly over a power of ten that it holds exactly: the correctly
        // rounded value in one operation.
        const double value = static_cast<double>(mantissa) / kPowers[fractionDigits];
        reader_.number(negative ? -value : value);
        return p;
      }
    }
    while (kNumberByte[static_cast<unsigned char>(*p)]) ++p;
    if (p == in_.End() || !NumberToken(first, p)) return nullptr;
    return p;
  }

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
      case '"': in_.Skip(); return StringValue();
      case 't': return Word("true") && reader_.boolean(true);
      case 'f': return Word("false") && reader_.boolean(false);
      case 'n': return Word("null") && reader_.null();
      default: return Number();
    }
  }

  // A string after its opening quote: without escapes, the text as it stands in the window.
  bool StringValue() {
    size_t scanned = 0;
    unsigned char bits = 0;  // the bytes or-ed: bit 7 for a byte of a UTF-8 sequence
    for (;;) {
      const char* first = in_.Pos();
      const char* last = first + scanned;
      while (kStringByte[static_cast<unsigned char>(*last)]) bits |= static_cast<unsigned char>(*last++);
      if (*last == '"') {
        const std::string_view text(first, static_cast<size_t>(last - first));
        in_.Take(last + 1);
        return reader_.text(text, !(bits & 0x80));
      }
      if (last != in_.End() || !in_.Refill()) break;
      scanned = static_cast<size_t>(last - first);
    }
    return Text(text_) && reader_.text(text_);
  }

  // Skips white space; whether a byte follows. Mostly there is none, or one space.
  bool SkipSpace() {
    const char* p = in_.Pos();
    if (static_cast<unsigned char>(*p) > ' ') return true;
    if (*p == ' ' && static_cast<unsigned char>(p[1]) > ' ') {
      in_.Take(p + 1);
      return true;
    }
    return SkipMoreSpace();
  }

  bool SkipMoreSpace() {
    for (;;) {
      const char* p = in_.Pos();
      while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
      in_.Take(p);
      if (p != in_.End()) return true;
      if (!in_.Refill()) return false;
    }
  }

  // Whether the text goes on with `text` and a closing quote; if so, passes over them.
  bool Follows(const std::string& text) {
    if (!in_.Ensure(text.size() + 1)) return false;
    const char* p = in_.Pos();
    if (std::memcmp(p, text.data(), text.size()) != 0 || p[text.size()] != '"') return false;
    in_.Take(p + text.size() + 1);
    return true;
  }

  bool SkipByteOrderMark() {
    if (!in_.Ensure(1) || in_.Peek() != 0xEF) return true;
    return Word("\xEF\xBB\xBF");
  }

  bool Word(std::string_view word) {
    if (!in_.Ensure(word.size()) || std::memcmp(in_.Pos(), word.data(), word.size()) != 0) return false;
    in_.Take(in_.Pos() + word.size());
    return true;
  }

  bool Byte(unsigned char b) {
    if (!in_.Ensure(1) || in_.Peek() != b) return false;
    in_.Skip();
    return true;
  }

  // The characters of a string after its opening quote, up to and including the closing one, as
  // UTF-8 in `out`.
  bool Text(std::string& out) {
    out.clear();
    for (;;) {
      const char* p = in_.Pos();
      const char* plain = p;
      while (kPlainStringByte[static_cast<unsigned char>(*plain)]) ++plain;
      out.append(p, plain);
      in_.Take(plain);
      if (plain == in_.End()) {
        if (!in_.Refill()) return false;
        continue;
      }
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
    if (!in_.Ensure(1)) return false;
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
    if (!in_.Ensure(4)) return false;
    for (int i = 0; i < 4; ++i) {
      const unsigned char c = in_.Peek();
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      cp = cp * 16 + static_cast<uint32_t>(digit);
      in_.Skip();
    }
    return true;
  }

  // A well-formed UTF-8 sequence, copied.
  bool Utf8Sequence(std::string& out) {
    const unsigned char lead = in_.Peek();
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // A sequence cut by the end of the text is ill-formed: fewer bytes than it needs.
    in_.Ensure(static_cast<size_t>(more) + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(in_.Pos());
    const int n = Utf8SequenceLength(p, reinterpret_cast<const unsigned char*>(in_.End()));
    if (n == 0) return false;
    out.append(in_.Pos(), static_cast<size_t>(n));
    in_.Take(in_.Pos() + n);
    return true;
  }

  bool Number() {
    size_t scanned = 0;
    for (;;) {
      const char* first = in_.Pos();
      const char* last = first + scanned;
      while (kNumberByte[static_cast<unsigned char>(*last)]) ++last;
      if (last != in_.End() || !in_.Refill()) {
        in_.Take(last);
        return NumberToken(first, last);
      }
      scanned = static_cast<size_t>(last - first);
    }
  }

  // number -> ['-'] ('0' | [1-9][0-9]*) ['.' [0-9]+] [('e' | 'E') ['+' | '-'] [0-9]+]
  // An integer within 64 bits is an integer, as the library reads it; any other number a double.
  // The byte at `last` is none of a number's.
  bool NumberToken(const char* first, const char* last) {
    const char* p = first;
    // The significant digits as one integer (while they fit 19 digits) and the power of ten.
    uint64_t mantissa = 0;
    int digitCount = 0, scale = 0;
    auto digits = [&](bool fraction) {
      if (!IsDigit(*p)) return false;
      do {
        if (digitCount < 19) {
          mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
          if (mantissa != 0) ++digitCount;
          if (fraction) --scale;
        } else if (!fraction) {
          ++scale;
        }
      } while (IsDigit(*++p));
      return true;
    };
    const bool negative = *p == '-';
    if (negative) ++p;
    if (*p == '0') {
      ++p;
    } else if (*p < '1' || *p > '9') {
      return false;
    } else {
      digits(false);
    }
    bool integer = true;
    if (*p == '.') {
      integer = false;
      ++p;
      if (!digits(true)) return false;
    }
    int exponent = 0;
    if (*p == 'e' || *p == 'E') {
      integer = false;
      ++p;
      const bool minus = *p == '-';
      if (*p == '+' || *p == '-') ++p;
      if (!IsDigit(*p)) return false;
      for (; IsDigit(*p); ++p)
        if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
      if (minus) exponent = -exponent;
    }
    if (p != last) return false;
    if (integer) {
      uint64_t magnitude = mantissa;
      // More than 19 digits may still fit 64 bits.
      if (scale == 0 || std::from_chars(first + (negative ? 1 : 0), last, magnitude).ec == std::errc{}) {
        if (!negative) return reader_.number_unsigned(magnitude);
        if (magnitude <= static_cast<uint64_t>(INT64_MAX)) return reader_.number_integer(-static_cast<int64_t>(magnitude));
        if (magnitude == static_cast<uint64_t>(INT64_MAX) + 1) return reader_.number_integer(INT64_MIN);
      }
    }
    // Digits and a power of ten that a double holds exactly give the correctly rounded value in one
    // operation; other numbers go through from_chars.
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

  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

  TJSONInput& in_;
  Reader& reader_;
  std::string key_, text_;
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
