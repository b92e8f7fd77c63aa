#include "platform/codepage.h"

#include <unicode/ucnv.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/exception.h"

namespace zortf {

namespace {

struct CodePageTables {
  int number = 0;
  std::array<Char, 256> toChar{};
  // The byte of every UTF-16 code unit, '?' where the code page has none: a table, because every
  // character of a document passes through it.
  std::array<unsigned char, 0x10000> toByte;

  unsigned char Byte(Char c) const { return toByte[c]; }
};

std::unique_ptr<CodePageTables> BuildTables(int number) {
  std::string name = "windows-" + std::to_string(number);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status) || ucnv_getMaxCharSize(conv) != 1) {
    if (conv) ucnv_close(conv);
    throw Exception(u"Code page " + IntToStr(number) + u" is not a single-byte Windows code page");
  }
  auto t = std::make_unique<CodePageTables>();
  t->number = number;
  t->toByte.fill(static_cast<unsigned char>('?'));
  // The first byte of a character wins, so scan downwards and let the lower bytes overwrite.
  for (int b = 255; b >= 0; --b) {
    char in = static_cast<char>(b);
    UChar out[4];
    status = U_ZERO_ERROR;
    ucnv_reset(conv);
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
    Char c = (U_SUCCESS(status) && n == 1) ? static_cast<Char>(out[0]) : static_cast<Char>(b);
    t->toChar[static_cast<size_t>(b)] = c;
    t->toByte[c] = static_cast<unsigned char>(b);
  }
  ucnv_close(conv);
  return t;
}

std::mutex gMutex;
std::unordered_map<int, std::unique_ptr<CodePageTables>> gCache;
std::atomic<const CodePageTables*> gCurrent{nullptr};

const CodePageTables& Tables(int number) {
  std::lock_guard lock(gMutex);
  auto& slot = gCache[number];
  if (!slot) slot = BuildTables(number);
  return *slot;
}

const CodePageTables& Current() {
  const CodePageTables* t = gCurrent.load(std::memory_order_acquire);
  if (!t) {
    t = &Tables(1252);
    gCurrent.store(t, std::memory_order_release);
  }
  return *t;
}

}  // namespace

void SetAnsiCodePage(int codePage) {
  gCurrent.store(&Tables(codePage), std::memory_order_release);
}

int AnsiCodePage() { return Current().number; }

Char AnsiByteToChar(unsigned char b) { return Current().toChar[b]; }

unsigned char CharToAnsiByte(Char c) { return Current().Byte(c); }

int AnsiCharset() {
  switch (AnsiCodePage()) {
    case 874: return 222;
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    default: return 0;
  }
}

String AnsiToString(std::string_view bytes) {
  const auto& t = Current();
  String r(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) r[i] = t.toChar[static_cast<unsigned char>(bytes[i])];
  return r;
}

std::string StringToAnsi(StringView s) {
  std::string r;
  AppendAnsi(s, r);
  return r;
}

void AppendAnsi(StringView s, std::string& out) {
  const CodePageTables& t = Current();
  const size_t at = out.size();
  out.resize(at + s.size());
  for (size_t i = 0; i < s.size(); ++i) out[at + i] = static_cast<char>(t.Byte(s[i]));
}

}  // namespace zortf
