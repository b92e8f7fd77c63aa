#include "platform/codepage.h"

#include <unicode/ucnv.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/exception.h"

namespace zortf {

namespace {

struct AnsiCodePageRow {
  int number;
  int charset;
};
constexpr std::array<AnsiCodePageRow, 14> kAnsiCodePages{{
    {874, 222},
    {932, 128},
    {936, 134},
    {949, 129},
    {950, 136},
    {1250, 238},
    {1251, 204},
    {1252, 0},
    {1253, 161},
    {1254, 162},
    {1255, 177},
    {1256, 178},
    {1257, 186},
    {1258, 163},
}};

const AnsiCodePageRow* FindRow(int number) {
  for (const AnsiCodePageRow& row : kAnsiCodePages)
    if (row.number == number) return &row;
  return nullptr;
}

// The characters of `bytes` as the converter reads them, stopping at anything undefined; the
// number of UTF-16 units, or 0 when the bytes are no complete character.
int32_t Decode(UConverter* conv, const char* bytes, int32_t n, UChar out[4]) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(conv);
  ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const int32_t k = ucnv_toUChars(conv, out, 4, bytes, n, &status);
  return U_SUCCESS(status) ? k : 0;
}

// The bytes Windows writes for c (at most 2), stopping where it has none; their number, or 0.
int32_t EncodeWithIcu(UConverter* conv, Char c, char out[8]) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(conv);
  ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const UChar in = static_cast<UChar>(c);
  const int32_t k = ucnv_fromUChars(conv, out, 8, &in, 1, &status);
  return U_SUCCESS(status) ? k : 0;
}

}  // namespace

struct TAnsiCodePageBuilder {
  static std::unique_ptr<TAnsiCodePage> Build(int number);
};

std::unique_ptr<TAnsiCodePage> TAnsiCodePageBuilder::Build(int number) {
  const AnsiCodePageRow* row = FindRow(number);
  std::string name = "windows-" + std::to_string(number);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = row ? ucnv_open(name.c_str(), &status) : nullptr;
  if (!conv || U_FAILURE(status)) {
    if (conv) ucnv_close(conv);
    throw Exception(u"Code page " + IntToStr(number) +
                    u" is not a Windows ANSI code page (874, 932, 936, 949, 950, 1250 to 1258)");
  }
  auto t = std::make_unique<TAnsiCodePage>();
  t->number_ = number;
  t->charset_ = row->charset;
  t->doubleByte_ = ucnv_getMaxCharSize(conv) > 1;
  if (t->doubleByte_) {
    UBool starters[256];
    status = U_ZERO_ERROR;
    ucnv_getStarters(conv, starters, &status);
    // The bytes of RTF's own syntax are ASCII in every code page, never the start of a pair.
    for (int b = 128; b < 256; ++b) t->lead_[static_cast<size_t>(b)] = U_SUCCESS(status) && starters[b];
  }
  t->toByte_.fill(static_cast<unsigned char>('?'));
  // The first byte of a character wins, so scan downwards and let the lower bytes overwrite.
  for (int b = 255; b >= 0; --b) {
    const char in = static_cast<char>(b);
    UChar out[4];
    const bool single = b < 128 || !t->lead_[static_cast<size_t>(b)];
    const Char c = single && b >= 128 && Decode(conv, &in, 1, out) == 1 ? static_cast<Char>(out[0]) : static_cast<Char>(b);
    t->toChar_[static_cast<size_t>(b)] = c;
    // A lead byte maps to the code unit of its value and back, so that bytes taken one by one
    // (header tables, literal RTF) come out as they came in.
    t->toByte_[c] = static_cast<unsigned char>(b);
  }
  if (t->doubleByte_) {
    t->pairToChar_.assign(0x10000, u'\uFFFD');
    t->toPair_.assign(0x10000, 0);
    for (int l = 128; l < 256; ++l) {
      if (!t->lead_[static_cast<size_t>(l)]) continue;
      for (int r = 0; r < 256; ++r) {
        const char in[2] = {static_cast<char>(l), static_cast<char>(r)};
        UChar out[4];
        if (Decode(conv, in, 2, out) != 1) continue;
        const Char c = static_cast<Char>(out[0]);
        t->pairToChar_[static_cast<size_t>(l << 8 | r)] = c;
        if (t->toPair_[c] != 0 || t->toByte_[c] != '?') continue;
        // Where several pairs read as one character, Windows writes the one the code page names.
        char bytes[8];
        if (EncodeWithIcu(conv, c, bytes) == 2)
          t->toPair_[c] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
      }
    }
  }
  ucnv_close(conv);
  return t;
}

namespace {

std::mutex gMutex;
std::unordered_map<int, std::unique_ptr<TAnsiCodePage>> gCache;
std::atomic<const TAnsiCodePage*> gCurrent{nullptr};
thread_local const TAnsiCodePage* tRun = nullptr;

}  // namespace

const TAnsiCodePage& TAnsiCodePage::Of(int codePage) {
  std::lock_guard lock(gMutex);
  auto& slot = gCache[codePage];
  if (!slot) slot = TAnsiCodePageBuilder::Build(codePage);
  return *slot;
}

const TAnsiCodePage& TAnsiCodePage::Current() {
  if (tRun) return *tRun;
  const TAnsiCodePage* t = gCurrent.load(std::memory_order_acquire);
  if (!t) {
    t = &Of(1252);
    gCurrent.store(t, std::memory_order_release);
  }
  return *t;
}

int TAnsiCodePage::Encode(Char c, unsigned char out[2]) const {
  const unsigned char b = toByte_[c];
  // A lead byte alone is no character: the code unit of its value has none.
  if ((b != '?' || c == u'?') && !lead_[b]) {
    out[0] = b;
    return 1;
  }
  if (!doubleByte_ || toPair_[c] == 0) return 0;
  out[0] = static_cast<unsigned char>(toPair_[c] >> 8);
  out[1] = static_cast<unsigned char>(toPair_[c] & 0xFF);
  return 2;
}

int CodePageOfCharset(int charset) {
  for (const AnsiCodePageRow& row : kAnsiCodePages)
    if (row.charset == charset) return row.number;
  return 0;
}

bool IsAnsiCodePage(int codePage) { return FindRow(codePage) != nullptr; }

void CheckAnsiCodePage(int codePage) { TAnsiCodePage::Of(codePage); }

void SetAnsiCodePage(int codePage) { gCurrent.store(&TAnsiCodePage::Of(codePage), std::memory_order_release); }

int AnsiCodePage() { return TAnsiCodePage::Current().Number(); }

TCodePageScope::TCodePageScope(int codePage) : saved_(tRun) { tRun = &TAnsiCodePage::Of(codePage); }

TCodePageScope::~TCodePageScope() { tRun = static_cast<const TAnsiCodePage*>(saved_); }

Char AnsiByteToChar(unsigned char b) { return TAnsiCodePage::Current().ByteToChar(b); }

unsigned char CharToAnsiByte(Char c) { return TAnsiCodePage::Current().SingleByte(c); }

bool AnsiIsDoubleByte() { return TAnsiCodePage::Current().DoubleByte(); }

bool AnsiLeadByte(unsigned char b) { return TAnsiCodePage::Current().Lead(b); }

Char AnsiPairToChar(unsigned char lead, unsigned char trail) { return TAnsiCodePage::Current().PairToChar(lead, trail); }

int CharToAnsiBytes(Char c, unsigned char out[2]) { return TAnsiCodePage::Current().Encode(c, out); }

int AnsiCharset() { return TAnsiCodePage::Current().Charset(); }

String AnsiToString(std::string_view bytes) {
  const TAnsiCodePage& t = TAnsiCodePage::Current();
  String r(bytes.size(), u'\0');
  size_t k = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (t.Lead(b) && i + 1 < bytes.size())
      r[k++] = t.PairToChar(b, static_cast<unsigned char>(bytes[++i]));
    else
      r[k++] = t.ByteToChar(b);
  }
  r.resize(k);
  return r;
}

std::string StringToAnsi(StringView s) {
  std::string r;
  AppendAnsi(s, r);
  return r;
}

void AppendAnsi(StringView s, std::string& out) {
  const TAnsiCodePage& t = TAnsiCodePage::Current();
  const size_t at = out.size();
  if (!t.DoubleByte()) {
    out.resize(at + s.size());
    for (size_t i = 0; i < s.size(); ++i) out[at + i] = static_cast<char>(t.SingleByte(s[i]));
    return;
  }
  out.reserve(at + s.size());
  for (const Char c : s) {
    unsigned char bytes[2];
    const int n = t.Encode(c, bytes);
    if (n == 0) out += '?';
    for (int i = 0; i < n; ++i) out += static_cast<char>(bytes[i]);
  }
}

}  // namespace zortf
