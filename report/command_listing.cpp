#include "report/command_listing.h"

#include <array>
#include <cstring>
#include <sstream>
#include <string_view>

#include "report/base_report.h"

namespace zortf {

namespace {

enum class Payload { None, Text, TextTextWord, BlockOpen, Word, Operand, ExprHead, FuncApply };

struct RecordKind {
  int32_t id;
  std::string_view name;
  Payload payload;
};

constexpr std::array<RecordKind, 22> kKinds{{
    {-9999, "start", Payload::None},
    {-10000, "end", Payload::None},
    {-5, "text", Payload::None},
    {-10, "group", Payload::None},
    {-6, "table-start", Payload::None},
    {-7, "table-end", Payload::None},
    {-16, "rtf", Payload::Text},
    {-17, "font-table", Payload::None},
    {-18, "color-table", Payload::None},
    {-19, "style-sheet", Payload::None},
    {-20, "info", Payload::None},
    {-3, "scan", Payload::TextTextWord},
    {-21, "while-scan", Payload::TextTextWord},
    {-11, "scan-entry", Payload::TextTextWord},
    {-12, "scan-footer", Payload::TextTextWord},
    {-4, "end-scan", Payload::TextTextWord},
    {-22, "next-record", Payload::Word},
    {-23, "block-open", Payload::BlockOpen},
    {-24, "block-end", Payload::TextTextWord},
    {-13, "expr-head", Payload::ExprHead},
    {-15, "apply", Payload::FuncApply},
    {-14, "expr-end", Payload::None},
}};

const RecordKind* FindKind(int32_t id) {
  for (const auto& k : kKinds)
    if (k.id == id) return &k;
  return nullptr;
}

class ByteReader {
 public:
  ByteReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Has(size_t k) const { return pos_ + k <= n_; }
  size_t pos() const { return pos_; }
  void Skip(size_t k) { pos_ += k; }
  int32_t Int() {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  int Word() {
    int v = p_[pos_] | (p_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  int Byte() { return p_[pos_++]; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

std::string Quoted(const String& s) {
  std::string r = "\"";
  for (char c : StringToUtf8(s)) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

}  // namespace

std::string CmListing(const TZoBaseReport& report) {
  const TMemoryStream* stream = report.CmStream();
  if (!stream) return {};
  ByteReader in(stream->Memory(), stream->View().size());
  std::ostringstream out;
  auto text = [&] { return Quoted(report.CmGetString(in.Int())); };
  while (in.Has(12)) {
    size_t start = in.pos();
    int32_t id = in.Int();
    int32_t pnt = in.Int();
    int32_t skip = in.Int();
    const RecordKind* kind = FindKind(id);
    bool operand = (id >= -2 && id <= 5 && id != 1);
    out << start << ' ' << (kind ? std::string(kind->name) : operand ? "operand(" + std::to_string(id) + ")"
                                                                     : "kind(" + std::to_string(id) + ")")
        << " pnt=" << pnt;
    Payload payload = operand ? Payload::Operand : kind ? kind->payload : Payload::None;
    if (!in.Has(static_cast<size_t>(skip > 0 ? skip : 0))) {
      out << " <truncated>\n";
      break;
    }
    size_t payloadEnd = in.pos() + static_cast<size_t>(skip) - 4;
    auto operandContent = [&] {
      out << " stestf=" << text() << " alias=" << text() << " field=" << text() << " sout=" << text();
      int32_t f = in.Int(), p = in.Int(), d = in.Int();
      out << " fmt=" << f << '/' << p << '/' << d << " ftype=" << in.Byte();
      out << " nfield=" << in.Int() << " defined-type=" << in.Byte() << " defined=" << in.Int();
    };
    switch (payload) {
      case Payload::None: break;
      case Payload::Text: out << ' ' << text(); break;
      case Payload::TextTextWord: out << ' ' << text() << ' ' << text() << " scan=" << in.Word(); break;
      case Payload::BlockOpen:
        out << ' ' << text() << ' ' << text() << " scan=" << in.Word() << " flag=" << in.Int();
        break;
      case Payload::Word: out << " scan=" << in.Word(); break;
      case Payload::Operand: operandContent(); break;
      case Payload::ExprHead:
        operandContent();
        out << " output=" << in.Int() << " manage=" << in.Int() << " scan=" << in.Word();
        break;
      case Payload::FuncApply:
        for (int i = 0; i < 5; ++i) out << (i ? ',' : ' ') << in.Int();
        break;
    }
    in.Skip(payloadEnd - in.pos());
    out << " back=" << in.Int() << '\n';
  }
  return out.str();
}

}  // namespace zortf
