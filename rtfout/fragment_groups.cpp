// Whole groups of a fragment: left out, copied unchanged, or read for a header table.
#include <algorithm>

#include "rtf/group_end.h"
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

void TZoStream::CopyBlock() {
  std::string group;
  if (PassGroup(kPassChunk, &group)) Write(group);
}

std::string TZoStream::ReadBlock() {
  std::string group;
  PassGroup(kTableChunk, &group);
  return group;
}

}  // namespace zortf
