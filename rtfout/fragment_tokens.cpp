// Reading an RTF fragment as tokens: each token is read from at most 100 bytes ahead of the input
// position, which then moves past the bytes the token took.
#include <algorithm>

#include "rtfout/fragment_stream.h"

namespace zortf {

namespace {

constexpr int kLookAhead = 100;
constexpr int64_t kWindowBytes = 4096;

bool IsLetter(int b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool IsDigit(int b) { return b >= '0' && b <= '9'; }
bool IsControlSymbol(int b) {
  return b == '\\' || b == '-' || b == '_' || b == '{' || b == '}' || b == '~';
}

}  // namespace

int TZoStream::Peek(int k) {
  if (k >= kLookAhead) return -1;
  const int64_t at = FPos + k;
  if (at >= FSize) return -1;
  if (at < FWindowStart || at >= FWindowStart + static_cast<int64_t>(FWindow.size())) {
    FWindowStart = FPos;
    FWindow.resize(static_cast<size_t>(std::min(kWindowBytes, FSize - FPos)));
    FStream.SetPosition(FPos);
    FWindow.resize(static_cast<size_t>(FStream.Read(FWindow.data(), static_cast<int64_t>(FWindow.size()))));
    if (at >= FWindowStart + static_cast<int64_t>(FWindow.size())) return -1;
  }
  return static_cast<unsigned char>(FWindow[static_cast<size_t>(at - FWindowStart)]);
}

TZOkwType TZoStream::GetToken() {
  FLastRead.clear();
  FLastKey.clear();
  FLastParam.clear();
  FLastDelimeter.clear();
  // The bytes [from, to) of the look-ahead.
  auto bytes = [this](int from, int to) {
    std::string s;
    for (int k = from; k < to; ++k) s += static_cast<char>(Peek(k));
    return s;
  };
  TZOkwType kind = kwChar;
  const int b0 = Peek(0);
  if (b0 <= 0) return kwNone;
  if (b0 == '{') {
    kind = kwOpen;
    FLastRead = "{";
  } else if (b0 == '}') {
    kind = kwClose;
    FLastRead = "}";
  } else if (b0 != '\\') {
    FLastRead = std::string(1, static_cast<char>(b0));
  } else {
    const int b1 = Peek(1);
    if (IsLetter(b1)) {
      int k = 1;
      while (IsLetter(Peek(k))) ++k;
      const int nameEnd = k;
      if (Peek(k) == '-' && IsDigit(Peek(k + 1))) ++k;
      while (IsDigit(Peek(k))) ++k;
      FLastKey = bytes(0, nameEnd);
      FLastParam = bytes(nameEnd, k);
      if (Peek(k) == ' ') {
        FLastDelimeter = " ";
        ++k;
      }
      FLastRead = bytes(0, k);
      kind = kwKeyWord;
    } else if (b1 == '*') {
      kind = kwKeyDest;
      FLastRead = "\\*";
    } else if (IsControlSymbol(b1)) {
      kind = kwKeyChar;
      FLastRead = bytes(0, 2);
    } else if (b1 == '\'' && Peek(2) >= 0 && Peek(3) >= 0) {
      kind = kwHexChar;
      FLastRead = bytes(0, 4);
    } else if (b1 == '\r' || b1 == '\n') {
      // A backslash before a line break is a paragraph mark, written as "\par" with a blank
      // after it, as the next byte may be a letter.
      kind = kwKeyWord;
      FLastRead = bytes(0, 2);
      FLastKey = "\\par";
      FLastDelimeter = " ";
    } else {
      return kwNone;
    }
  }
  FPos += static_cast<int64_t>(FLastRead.size());
  return kind;
}

}  // namespace zortf
