// Whole groups of a fragment: left out, copied unchanged, or read for a header table.
#include <algorithm>

#include "rtf/group_end.h"
#include "rtf/reader.h"
#include "rtfout/fragment_stream.h"

namespace zortf {

namespace {

constexpr int64_t kPassChunk = 1000;
constexpr int64_t kTableChunk = 500;

}  // namespace

bool TZoStream::PassGroup(int64_t chunk, std::string* collect) {
  rtf::GroupEndFinder finder;
  std::string buffer;
  FStream.SetPosition(FPos);
  while (FPos < FSize) {
    buffer.resize(static_cast<size_t>(std::min(chunk, FSize - FPos)));
    const int64_t got = FStream.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
    if (got <= 0) break;
    const size_t end = finder.Feed(std::string_view(buffer.data(), static_cast<size_t>(got)));
    if (end != std::string_view::npos) {
      if (collect) collect->append(buffer, 0, end);
      FPos += static_cast<int64_t>(end);
      return true;
    }
    if (collect) collect->append(buffer, 0, static_cast<size_t>(got));
    FPos += got;
  }
  FPos = FSize;
  return false;
}

void TZoStream::SkipBlock() { PassGroup(kPassChunk, nullptr); }

void TZoStream::CopyBlock(bool renumber) {
  std::string group;
  if (PassGroup(kPassChunk, &group)) Write(renumber ? Renumbered(group) : group);
}

std::string TZoStream::Renumbered(std::string_view group) {
  std::string out;
  out.reserve(group.size());
  rtf::Reader reader(group);
  for (rtf::Token t = reader.Next(); t.kind != rtf::TokenKind::kEnd; t = reader.Next()) {
    int32_t number = -1;
    if (t.kind == rtf::TokenKind::kControlWord && t.hasNumber) {
      const TZOkwAction row = FindControlWord("\\" + std::string(t.name));
      switch (row.a == amSaveChange ? row.proc : kwpNone) {
        case kwpFont:
        case kwpNumberingFont: number = FFontTable->Replace(t.number); break;
        case kwpColor:
        case kwpBackColor:
        case kwpHighlight:
        case kwpCellColor: number = FColorTable->Replace(t.number); break;
        case kwpStyle:
        case kwpCharStyle:
        case kwpSectionStyle:
        case kwpTableStyle: number = FStyleTable->Replace(t.number); break;
        case kwpListOverride: number = OverrideNumber(t.number); break;
        default: break;
      }
    }
    if (number < 0) {
      out.append(group.substr(t.begin, t.end - t.begin));
      continue;
    }
    out += '\\';
    out.append(t.name);
    out += std::to_string(number);
    if (t.blankDelimiter) out += ' ';
  }
  return out;
}

std::string TZoStream::ReadBlock() {
  std::string group;
  PassGroup(kTableChunk, &group);
  return group;
}

}  // namespace zortf
