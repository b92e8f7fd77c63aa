/*
 * Turns a command stream into text by walking its records from the front. Each pass first reads
 * the header alone, to print the kind and check the record's length, then goes back and reads the
 * record whole. The kind's payload shape picks which of the decoded fields are printed.
 */
#include "program/listing.h"

#include <sstream>

namespace zortf {

namespace {

std::string Quoted(const String& s) {
  std::string r = "\"";
  for (char c : StringToUtf8(s)) {
    // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so this byte test cannot hit
    // the middle of one.
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

void ListOperand(std::ostream& out, const TZoRowContent& c) {
  out << " stestf=" << Quoted(c.stestf) << " alias=" << Quoted(c.Dalias) << " field=" << Quoted(c.Field)
      << " sout=" << Quoted(c.sout) << " fmt=" << c.fmt.fmtnumber << '/' << c.fmt.precision << '/'
      << c.fmt.decimals << " ftype=" << int{c.ftype} << " nfield=" << c.NField
      << " defined-type=" << int{c.DefinedType} << " defined=" << int{c.Defined};
}

}  // namespace

std::string CmListing(const TZoCommandStream& stream) {
  std::ostringstream out;
  TZoRecordReader in(stream);
  TZoRecord r;
  while (stream.Size() - in.Position() >= layout::Header::size) {
    const int32_t start = in.Position();
    const TZoRecordHeader h = in.ReadHeader();
    const TZoRecordKindInfo* kind = FindRecordKind(h.id);
    out << start << ' ' << (kind ? std::string(kind->name) : "kind(" + std::to_string(h.id) + ")")
        << " pnt=" << h.pnt;
    // skip counts the payload and the 4-byte trailer, and is compared with what follows the
    // header. An apply record has skip 24; starting at 40 in a stream of 60 bytes, it has only 8
    // left after its header.
    if (h.skip < layout::kTrailerSize || stream.Size() - in.Position() < h.skip) {
      out << " <truncated>\n";
      break;
    }
    // The header read moved the reader on, and ReadRecord takes the record from its header.
    in.JumpTo(start);
    in.ReadRecord(r);
    switch (kind ? kind->shape : TZoPayloadShape::None) {
      case TZoPayloadShape::None: break;
      case TZoPayloadShape::Text: out << ' ' << Quoted(r.text1); break;
      case TZoPayloadShape::Command: out << ' ' << Quoted(r.text1) << ' ' << Quoted(r.text2) << " scan=" << r.number; break;
      case TZoPayloadShape::BlockOpen:
        out << ' ' << Quoted(r.text1) << ' ' << Quoted(r.text2) << " scan=" << r.number << " flag=" << int{r.flag};
        break;
      case TZoPayloadShape::Number: out << " scan=" << r.number; break;
      case TZoPayloadShape::Operand: ListOperand(out, r.operand); break;
      case TZoPayloadShape::ExprHead:
        ListOperand(out, r.operand);
        out << " output=" << int{r.output} << " manage=" << int{r.manage} << " scan=" << r.number;
        break;
      case TZoPayloadShape::Apply:
        for (int i = 0; i < layout::Apply::count; ++i) out << (i ? ',' : ' ') << r.apply[i];
        break;
    }
    out << " back=" << r.back << '\n';
  }
  return out.str();
}

}  // namespace zortf
