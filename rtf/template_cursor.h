// The cursor over a template's bytes as the template rules read it: 1-based, passing over control
// bytes, reading the end marker 26 at and past the end, and looking ahead as characters of the
// code page, upper-cased for comparisons with control-word names.
#pragma once

#include <cstdint>

#include "platform/codepage.h"
#include "platform/ustring.h"
#include "rtf/chars.h"
#include "rtf/double_byte.h"

namespace zortf::rtf {

// What the cursor reads at and past the end of the template.
inline constexpr uint8_t kEndMarker = 26;

// The next characters after the cursor, as written and upper-cased (ASCII), without allocating.
struct Lookahead {
  static constexpr int kSize = 12;
  Char raw[kSize];
  Char up[kSize];
  StringView Raw() const { return StringView(raw, kSize); }
  StringView Up() const { return StringView(up, kSize); }
};

// A view of the bytes [0, length) with a cursor `pnt` that it does not own: position p is the
// byte bytes[p - 1]. Cheap to make; the owner of the cursor may move it between reads.
class TemplateCursor {
 public:
  TemplateCursor(const uint8_t* bytes, int32_t length, int32_t& pnt) : bytes_(bytes), length_(length), pnt_(pnt) {}

  int32_t Pos() const { return pnt_; }
  void SetPos(int32_t p) { pnt_ = p; }
  void Advance(int32_t n) { pnt_ += n; }
  int32_t Length() const { return length_; }
  const uint8_t* Bytes() const { return bytes_; }
  bool AtEnd() const { return length_ < pnt_; }

  // The byte at position p, the end marker past the end; no control byte is passed over.
  uint8_t At(int32_t p) const { return p >= 1 && p <= length_ ? bytes_[p - 1] : kEndMarker; }

  // The double-byte character of `cp` whose form starts at position p (length 0 when none does).
  DoubleByteChar DoubleByteAt(int32_t p, const TAnsiCodePage& cp) const {
    return DoubleByteCharAt([this](int64_t k) { return k >= 1 && k <= length_ ? static_cast<int>(bytes_[k - 1]) : -1; }, p,
                            cp);
  }

  // Reads the next byte that is no control byte (tab and line feed count as text); the last byte
  // of the template is read whatever it is, and the end marker past it.
  uint8_t ReadChar() {
    uint8_t ch = 0;
    do {
      if (AtEnd()) {
        ch = kEndMarker;
      } else {
        ch = bytes_[pnt_ - 1];
        ++pnt_;
      }
    } while (IsSkippedControl(ch) && !AtEnd());
    return ch;
  }

  // The next n characters without moving: control bytes other than tab are passed over while more
  // bytes follow them, and the end marker fills what lies past the end.
  void PeekInto(Char* out, int n) const {
    int32_t p = pnt_;
    int k = 0;
    while (k < n) {
      if (length_ < p) {
        out[k++] = static_cast<Char>(kEndMarker);
        continue;
      }
      const uint8_t b = bytes_[p - 1];
      ++p;
      if (b < 32 && b != 9 && p <= length_) continue;
      out[k++] = AnsiByteToChar(b);
    }
  }

  Lookahead LookAhead() const {
    Lookahead la;
    constexpr int n = Lookahead::kSize;
    // Printable ASCII is the same character in every code page: the common case needs no lookup.
    bool plain = pnt_ >= 1 && pnt_ + n - 1 <= length_;
    if (plain) {
      const uint8_t* p = bytes_ + (pnt_ - 1);
      for (int i = 0; i < n; ++i) {
        if (p[i] < 32 || p[i] >= 128) {
          plain = false;
          break;
        }
        la.raw[i] = p[i];
        la.up[i] = UpperAscii<Char>(p[i]);
      }
    }
    if (!plain) {
      PeekInto(la.raw, n);
      for (int i = 0; i < n; ++i) la.up[i] = UpperAscii(la.raw[i]);
    }
    return la;
  }

 private:
  static bool IsSkippedControl(uint8_t b) { return b < 32 && b != 10 && b != 9; }

  const uint8_t* bytes_;
  int32_t length_;
  int32_t& pnt_;
};

}  // namespace zortf::rtf
