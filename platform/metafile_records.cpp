#include "platform/metafile_records.h"

#include <algorithm>
#include <cstdint>

namespace zortf {

namespace {
constexpr char16_t kInvalidMetafile[] = u"Invalid metafile";
}

std::vector<TEmfRecord> EmfRecords(std::span<const uint8_t> emf) {
  TByteReader r(emf, kInvalidMetafile);
  if (r.U32() != EMR_HEADER) r.Fail();
  const uint32_t headerSize = r.U32();
  r.Seek(40);
  if (r.U32() != kEmfSignature || headerSize < 88 || headerSize % 4 != 0 || headerSize > emf.size()) r.Fail();
  std::vector<TEmfRecord> records;
  size_t pos = 0;
  while (emf.size() - pos >= 8) {
    r.Seek(pos);
    const uint32_t type = r.U32(), size = r.U32();
    if (size < 8 || size % 4 != 0 || size > emf.size() - pos) break;
    records.push_back({type, emf.subspan(pos, size)});
    pos += size;
    if (type == EMR_EOF) break;
  }
  return records;
}

std::vector<TWmfRecord> WmfRecords(std::span<const uint8_t> bytes) {
  std::vector<TWmfRecord> records;
  TByteReader r(bytes, kInvalidMetafile);
  size_t pos = 0;
  while (bytes.size() - pos >= 6) {
    r.Seek(pos);
    const uint32_t words = r.U32();
    const uint16_t function = r.U16();
    if (function == META_EOF || words < 3 || words > (bytes.size() - pos) / 2) break;
    records.push_back({function, bytes.subspan(pos + 6, size_t{words} * 2 - 6), words});
    pos += size_t{words} * 2;
  }
  return records;
}

TEmfHeader ReadEmfHeader(std::span<const uint8_t> headerRecord) {
  TByteReader r(headerRecord, kInvalidMetafile);
  TEmfHeader h;
  r.Seek(8);
  for (int32_t& v : h.bounds) v = r.I32();
  for (int32_t& v : h.frame) v = r.I32();
  r.Seek(72);
  for (int32_t& v : h.device) v = r.I32();
  for (int32_t& v : h.millimetres) v = r.I32();
  return h;
}

TDibParts SplitPackedDib(std::span<const uint8_t> dib) {
  TByteReader r(dib, kInvalidMetafile);
  const uint32_t headerSize = r.U32();
  size_t tableSize = 0;
  if (headerSize == 12) {
    r.Seek(10);
    const uint16_t bpp = r.U16();
    if (bpp <= 8) tableSize = (size_t{1} << bpp) * 3;
  } else if (headerSize >= 40) {
    r.Seek(14);
    const uint16_t bpp = r.U16();
    const uint32_t compression = r.U32();
    r.Seek(32);
    const uint32_t used = r.U32();
    if (used > 0x10000) r.Fail();
    tableSize = size_t{used ? used : (bpp <= 8 ? 1u << bpp : 0u)} * 4;
    if (headerSize == 40 && compression == 3) tableSize += 12;
    if (headerSize == 40 && compression == 6) tableSize += 16;
  } else {
    r.Fail();
  }
  const size_t infoSize = headerSize + tableSize;
  if (infoSize > dib.size()) r.Fail();
  return {dib.first(infoSize), dib.subspan(infoSize)};
}

size_t TEmfWriter::Begin(uint32_t type) {
  const size_t start = body_.Size();
  body_.U32(type);
  body_.U32(0);
  return start;
}

void TEmfWriter::End(size_t start) {
  while (body_.Size() % 4) body_.U8(0);
  body_.PatchU32(start + 4, static_cast<uint32_t>(body_.Size() - start));
  ++records_;
}

void TEmfWriter::Simple(uint32_t type, std::initializer_list<int32_t> args) {
  const size_t start = Begin(type);
  for (int32_t a : args) body_.I32(a);
  End(start);
}

void TEmfWriter::UseHandle(uint32_t index) {
  if (!(index & kStockObject)) handles_ = std::max(handles_, index + 1);
}

void TEmfWriter::Copy(std::span<const uint8_t> record) {
  body_.Append(record);
  ++records_;
}

std::vector<uint8_t> TEmfWriter::Finish(const TEmfHeader& h) const {
  constexpr uint32_t kHeaderSize = 108, kEofSize = 20;
  TByteWriter w;
  w.U32(EMR_HEADER);
  w.U32(kHeaderSize);
  for (int32_t v : h.bounds) w.I32(v);
  for (int32_t v : h.frame) w.I32(v);
  w.U32(kEmfSignature);
  w.U32(0x10000);
  w.U32(static_cast<uint32_t>(kHeaderSize + body_.Size() + kEofSize));
  w.U32(static_cast<uint32_t>(records_ + 2));
  w.U16(static_cast<uint16_t>(std::min<uint32_t>(handles_, 0xFFFF)));
  w.U16(0);
  w.U32(0);  // no description
  w.U32(0);
  w.U32(0);  // no palette
  for (int32_t v : h.device) w.I32(v);
  for (int32_t v : h.millimetres) w.I32(v);
  w.U32(0);  // no pixel format
  w.U32(0);
  w.U32(0);  // no OpenGL
  for (int32_t v : h.millimetres) w.I32(static_cast<int32_t>(std::min<int64_t>(int64_t{v} * 1000, INT32_MAX)));
  w.Append(body_.Bytes());
  w.U32(EMR_EOF);
  w.U32(kEofSize);
  w.U32(0);
  w.U32(16);
  w.U32(kEofSize);
  return std::move(w.Bytes());
}

size_t TWmfWriter::Begin(uint16_t function) {
  const size_t start = body_.Size();
  body_.U32(0);
  body_.U16(function);
  return start;
}

void TWmfWriter::End(size_t start) {
  if (body_.Size() % 2) body_.U8(0);
  const uint32_t words = static_cast<uint32_t>((body_.Size() - start) / 2);
  body_.PatchU32(start, words);
  maxRecordWords_ = std::max(maxRecordWords_, words);
}

void TWmfWriter::Simple(uint16_t function, std::initializer_list<int16_t> args) {
  const size_t start = Begin(function);
  for (int16_t a : args) body_.I16(a);
  End(start);
}

uint16_t TWmfWriter::Occupy() {
  auto free = std::find(slots_.begin(), slots_.end(), false);
  const size_t slot = static_cast<size_t>(free - slots_.begin());
  if (free == slots_.end())
    slots_.push_back(true);
  else
    *free = true;
  return static_cast<uint16_t>(slot);
}

void TWmfWriter::Free(uint16_t slot) {
  if (slot < slots_.size()) slots_[slot] = false;
}

std::vector<uint8_t> TWmfWriter::Finish() const {
  constexpr uint32_t kHeaderWords = 9, kEofWords = 3;
  TByteWriter w;
  w.U16(1);  // in memory
  w.U16(kHeaderWords);
  w.U16(0x0300);
  w.U32(static_cast<uint32_t>(kHeaderWords + body_.Size() / 2 + kEofWords));
  w.U16(static_cast<uint16_t>(slots_.size()));
  w.U32(maxRecordWords_);
  w.U16(0);
  w.Append(body_.Bytes());
  w.U32(kEofWords);
  w.U16(META_EOF);
  return std::move(w.Bytes());
}

}  // namespace zortf
