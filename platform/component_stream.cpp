#include "platform/component_stream.h"

#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "platform/exception.h"

namespace zortf {

namespace {

// ---- writing ----

std::string QuoteString(const String& s) {
  // Printable ASCII stays inside quotes (a quote doubled); every other character is #<code>.
  std::string out;
  bool open = false;
  for (Char c : s) {
    if (c >= 32 && c < 127) {
      if (!open) out += '\'';
      open = true;
      if (c == u'\'') out += '\'';
      out += static_cast<char>(c);
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(static_cast<unsigned>(c));
    }
  }
  if (open) out += '\'';
  return out.empty() ? "''" : out;
}

class TextWriter : public TFiler {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void StringProperty(std::string_view name, const String& value,
                      const std::function<void(const String&)>&) override {
    Line(name, QuoteString(value));
  }
  void IntegerProperty(std::string_view name, int64_t value, const std::function<void(int64_t)>&) override {
    Line(name, std::to_string(value));
  }
  void BooleanProperty(std::string_view name, bool value, const std::function<void(bool)>&) override {
    Line(name, value ? "True" : "False");
  }
  void SetProperty(std::string_view name, std::span<const std::string_view> memberNames, uint32_t bits,
                   const std::function<void(uint32_t)>&) override {
    std::string v = "[";
    for (size_t i = 0; i < memberNames.size(); ++i) {
      if (!((bits >> i) & 1u)) continue;
      if (v.size() > 1) v += ", ";
      v += memberNames[i];
    }
    Line(name, v + "]");
  }
  void StringsProperty(std::string_view name, const TStringList& value,
                       const std::function<void(const TStringList&)>&) override {
    std::string v = "(";
    for (int i = 0; i < value.Count(); ++i) v += "\n    " + QuoteString(value.Strings(i));
    Line(std::string(name) + ".Strings", v + ")");
  }
  void ComponentProperty(std::string_view name, const TComponent* value,
                         const std::function<void(TComponent*)>&) override {
    if (value) Line(name, StringToUtf8(value->Name()));
  }
  void BinaryProperty(std::string_view name, const std::function<void(TStream&)>&,
                      const std::function<void(TStream&)>& write) override {
    TMemoryStream data;
    write(data);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string v = "{";
    std::string_view bytes = data.View();
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % 32 == 0) v += "\n    ";
      auto b = static_cast<unsigned char>(bytes[i]);
      v += kHex[b >> 4];
      v += kHex[b & 15];
    }
    Line(name, v + "}");
  }

 private:
  void Line(std::string_view name, const std::string& value) {
    out_ += "  ";
    out_ += name;
    out_ += " = ";
    out_ += value;
    out_ += '\n';
  }
  std::string& out_;
};

// ---- reading ----

struct SetValue {
  std::vector<std::string> members;
};
struct ListValue {
  std::vector<String> items;
};
struct IdentValue {
  std::string name;
};
struct BinaryValue {
  std::string bytes;
};
using Value = std::variant<String, int64_t, IdentValue, SetValue, ListValue, BinaryValue>;

class Parser {
 public:
  explicit Parser(std::string_view text) : t_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw EReadError(Utf8ToString("Invalid stream format: " + what + " at line " + std::to_string(line_)));
  }
  void SkipBlanks() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\r' || t_[p_] == '\n')) {
      if (t_[p_] == '\n') ++line_;
      ++p_;
    }
  }
  bool AtEnd() {
    SkipBlanks();
    return p_ >= t_.size();
  }
  bool Peek(char c) {
    SkipBlanks();
    return p_ < t_.size() && t_[p_] == c;
  }
  void Expect(char c) {
    if (!Peek(c)) Fail(std::string("'") + c + "' expected");
    ++p_;
  }
  std::string Ident() {
    SkipBlanks();
    size_t b = p_;
    while (p_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_' || t_[p_] == '.'))
      ++p_;
    if (b == p_) Fail("identifier expected");
    return std::string(t_.substr(b, p_ - b));
  }
  String QuotedString() {
    SkipBlanks();
    String s;
    bool any = false;
    for (;;) {
      if (p_ < t_.size() && t_[p_] == '\'') {
        any = true;
        ++p_;
        std::string part;
        for (;;) {
          if (p_ >= t_.size() || t_[p_] == '\n') Fail("unterminated string");
          if (t_[p_] == '\'') {
            if (p_ + 1 < t_.size() && t_[p_ + 1] == '\'') {
              part += '\'';
              p_ += 2;
              continue;
            }
            ++p_;
            break;
          }
          part += t_[p_++];
        }
        s += Utf8ToString(part);
      } else if (p_ < t_.size() && t_[p_] == '#') {
        any = true;
        ++p_;
        size_t b = p_;
        while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
        if (b == p_ || p_ - b > 5) Fail("character code expected");
        unsigned long code = std::stoul(std::string(t_.substr(b, p_ - b)));
        if (code > 0xFFFF) Fail("character code out of range");
        s += static_cast<Char>(code);
      } else {
        break;
      }
    }
    if (!any) Fail("string expected");
    return s;
  }
  Value ParseValue() {
    SkipBlanks();
    if (p_ >= t_.size()) Fail("value expected");
    char c = t_[p_];
    if (c == '\'' || c == '#') return QuotedString();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t b = p_++;
      while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
      try {
        return static_cast<int64_t>(std::stoll(std::string(t_.substr(b, p_ - b))));
      } catch (const std::exception&) {
        Fail("integer expected");
      }
    }
    if (c == '[') {
      ++p_;
      SetValue v;
      while (!Peek(']')) {
        if (!v.members.empty()) Expect(',');
        v.members.push_back(Ident());
      }
      ++p_;
      return v;
    }
    if (c == '(') {
      ++p_;
      ListValue v;
      while (!Peek(')')) v.items.push_back(QuotedString());
      ++p_;
      return v;
    }
    if (c == '{') {
      ++p_;
      BinaryValue v;
      std::string digits;
      while (!Peek('}')) {
        if (p_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[p_]))) Fail("hexadecimal digit expected");
        digits += t_[p_++];
      }
      ++p_;
      if (digits.size() % 2) Fail("odd number of hexadecimal digits");
      for (size_t i = 0; i < digits.size(); i += 2)
        v.bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
      return v;
    }
    return IdentValue{Ident()};
  }

 private:
  std::string_view t_;
  size_t p_ = 0;
  int line_ = 1;
};

class TextReader : public TFiler {
 public:
  TextReader(std::map<std::string, Value> values, String owner, const TComponentResolver& resolve)
      : values_(std::move(values)), owner_(std::move(owner)), resolve_(resolve) {}

  void StringProperty(std::string_view name, const String&, const std::function<void(const String&)>& set) override {
    if (auto v = Take(name)) set(As<String>(name, *v));
  }
  void IntegerProperty(std::string_view name, int64_t, const std::function<void(int64_t)>& set) override {
    if (auto v = Take(name)) set(As<int64_t>(name, *v));
  }
  void BooleanProperty(std::string_view name, bool, const std::function<void(bool)>& set) override {
    if (auto v = Take(name)) {
      const std::string& id = As<IdentValue>(name, *v).name;
      if (id != "True" && id != "False") Invalid(name);
      set(id == "True");
    }
  }
  void SetProperty(std::string_view name, std::span<const std::string_view> memberNames, uint32_t,
                   const std::function<void(uint32_t)>& set) override {
    if (auto v = Take(name)) {
      uint32_t bits = 0;
      for (const auto& m : As<SetValue>(name, *v).members) {
        size_t i = 0;
        while (i < memberNames.size() && memberNames[i] != m) ++i;
        if (i == memberNames.size()) Invalid(name);
        bits |= 1u << i;
      }
      set(bits);
    }
  }
  void StringsProperty(std::string_view name, const TStringList&,
                       const std::function<void(const TStringList&)>& set) override {
    if (auto v = Take(std::string(name) + ".Strings")) {
      TStringList list;
      for (auto& s : As<ListValue>(name, *v).items) list.Add(s);
      set(list);
    }
  }
  void ComponentProperty(std::string_view name, const TComponent*, const std::function<void(TComponent*)>& set) override {
    if (auto v = Take(name)) {
      String ref = Utf8ToString(As<IdentValue>(name, *v).name);
      TComponent* c = resolve_ ? resolve_(ref) : nullptr;
      if (!c) Fail(name, "Invalid property value " + StringToUtf8(ref));
      set(c);
    }
  }
  void BinaryProperty(std::string_view name, const std::function<void(TStream&)>& read,
                      const std::function<void(TStream&)>&) override {
    if (auto v = Take(name)) {
      TMemoryStream data;
      data.WriteBytes(As<BinaryValue>(name, *v).bytes);
      data.SetPosition(0);
      read(data);
    }
  }

  // Properties left over were stored but the component has none of that name.
  void CheckAllTaken() const {
    if (!values_.empty()) {
      const std::string& n = values_.begin()->first;
      Fail(n, "Property " + n + " does not exist");
    }
  }

 private:
  std::optional<Value> Take(std::string_view name) {
    auto it = values_.find(std::string(name));
    if (it == values_.end()) return std::nullopt;
    Value v = std::move(it->second);
    values_.erase(it);
    return v;
  }
  template <class T>
  const T& As(std::string_view name, const Value& v) const {
    if (!std::holds_alternative<T>(v)) Invalid(name);
    return std::get<T>(v);
  }
  [[noreturn]] void Invalid(std::string_view name) const { Fail(name, "Invalid property value"); }
  [[noreturn]] void Fail(std::string_view name, const std::string& what) const {
    throw EReadError(u"Error reading " + owner_ + u"." + Utf8ToString(name) + u": " + Utf8ToString(what));
  }

  std::map<std::string, Value> values_;
  String owner_;
  const TComponentResolver& resolve_;
};

}  // namespace

void SaveComponent(TStream& stream, TComponent& component, std::string_view className) {
  std::string out = "object " + StringToUtf8(component.Name()) + ": " + std::string(className) + "\n";
  TextWriter writer(out);
  component.DefineProperties(writer);
  out += "end\n";
  stream.WriteBytes(out);
}

void LoadComponent(TStream& stream, TComponent& component, std::string_view className,
                   const TComponentResolver& resolve) {
  std::string text(static_cast<size_t>(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  Parser p(text);
  if (p.Ident() != "object") p.Fail("'object' expected");
  std::string name = p.Ident();
  p.Expect(':');
  std::string cls = p.Ident();
  if (cls != className) p.Fail("class " + std::string(className) + " expected, found " + cls);
  std::map<std::string, Value> values;
  for (;;) {
    std::string prop = p.Ident();
    if (prop == "end") break;
    p.Expect('=');
    values[prop] = p.ParseValue();
  }
  if (!p.AtEnd()) p.Fail("text after 'end'");
  component.SetName(Utf8ToString(name));
  TextReader reader(std::move(values), component.Name(), resolve);
  component.DefineProperties(reader);
  reader.CheckAllTaken();
}

}  // namespace zortf
