// Checked little-endian reading and writing of the binary picture formats (bitmaps, icons, metafiles).
// The reader checks every access against the end of its bytes and raises EInvalidGraphic with
// the format's name rather than reading past them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/little_endian.h"

namespace zortf {

class TByteReader {
 public:
  // `failure` is the message of a read past the end ("Invalid bitmap", ...).
  TByteReader(std::span<const uint8_t> bytes, const char16_t* failure) : bytes_(bytes), failure_(failure) {}

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  void Seek(size_t pos) {
    if (pos > bytes_.size()) Fail();
    pos_ = pos;
  }
  void Skip(size_t n) { Seek(Need(n) + n); }

  uint8_t U8() { return bytes_[Need(1)]; }
  uint16_t U16() { return LoadLE16(bytes_.data() + Need(2)); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() { return LoadLE32(bytes_.data() + Need(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  // The next n bytes, which stay owned by the reader's buffer.
  std::span<const uint8_t> Bytes(size_t n) {
    size_t p = Need(n);
    return bytes_.subspan(p, n);
  }
  // Bytes of the whole buffer from `offset`, `n` long, checked against its end.
  std::span<const uint8_t> At(size_t offset, size_t n) const {
    if (offset > bytes_.size() || n > bytes_.size() - offset) Fail();
    return bytes_.subspan(offset, n);
  }

  [[noreturn]] void Fail() const { throw EInvalidGraphic(failure_); }

 private:
  // Reserves n bytes at the position and moves past them; returns where they start.
  size_t Need(size_t n) {
    if (n > bytes_.size() - pos_) Fail();
    size_t p = pos_;
    pos_ += n;
    return p;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  const char16_t* failure_;
};

class TByteWriter {
 public:
  std::vector<uint8_t>& Bytes() { return out_; }
  const std::vector<uint8_t>& Bytes() const { return out_; }
  size_t Size() const { return out_.size(); }

  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    out_.resize(out_.size() + 2);
    StoreLE16(out_.data() + out_.size() - 2, v);
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    out_.resize(out_.size() + 4);
    StoreLE32(out_.data() + out_.size() - 4, v);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Append(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  // Rewrites 4 bytes already written at `pos`.
  void PatchU32(size_t pos, uint32_t v) { StoreLE32(out_.data() + pos, v); }
  void PatchU16(size_t pos, uint16_t v) { StoreLE16(out_.data() + pos, v); }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace zortf
