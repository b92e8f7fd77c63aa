// Reading an RTF fragment as tokens: each token is read from at most 100 bytes ahead of the input
// position, which then moves past the bytes the token took.
#include <algorithm>

#include "platform/codepage.h"
#include "rtf/reader.h"
#include "rtfout/fragment_stream.h"

namespace zortf {

namespace {

constexpr int kLookAhead = 100;
constexpr int64_t kWindowBytes = 4096;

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

std::string_view TZoStream::Ahead() {
  const int64_t n = std::min<int64_t>(kLookAhead, FSize - FPos);
  if (n <= 0) return {};
  Peek(static_cast<int>(n) - 1);  // refills the window when the look-ahead leaves it
  if (Peek(0) < 0) return {};
  const auto from = static_cast<size_t>(FPos - FWindowStart);
  const auto size = static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(FWindow.size() - from)));
  return std::string_view(FWindow).substr(from, size);
}

TZOkwType TZoStream::GetToken() {
  FLastRead.clear();
  FLastKey.clear();
  FLastParam.clear();
  FLastDelimeter.clear();
  const std::string_view ahead = Ahead();
  rtf::Reader reader(ahead);
  const rtf::Token t = reader.Next();
  TZOkwType kind = kwChar;
  switch (t.kind) {
    case rtf::TokenKind::kEnd:
      return kwNone;
    case rtf::TokenKind::kGroupOpen:
      kind = kwOpen;
      FLastRead = "{";
      break;
    case rtf::TokenKind::kGroupClose:
      kind = kwClose;
      FLastRead = "}";
      break;
    case rtf::TokenKind::kText:
      // One byte at a time: the writer decides about each.
      if (ahead[0] == '\0') return kwNone;
      FLastRead = ahead.substr(0, 1);
      // A double-byte character of the document's code page is read whole, whatever its second
      // byte; its \'hh second byte is read as the next token.
      if (!FOwnCodePage && AnsiIsDoubleByte() && AnsiLeadByte(static_cast<unsigned char>(ahead[0])) && ahead.size() > 1 &&
          !(ahead[1] == '\\' && ahead.size() > 2 && ahead[2] == '\''))
        FLastRead = ahead.substr(0, 2);
      break;
    case rtf::TokenKind::kControlWord:
    case rtf::TokenKind::kUnicode:
    case rtf::TokenKind::kBinary: {
      // \binN's data is read by the writer, which copies it as it stands.
      const size_t nameEnd = 1 + t.name.size();
      const size_t wordEnd = t.kind == rtf::TokenKind::kBinary ? t.dataBegin : t.end;
      const size_t numberEnd = wordEnd - (t.blankDelimiter ? 1 : 0);
      FLastKey = std::string(ahead.substr(0, nameEnd));
      FLastParam = std::string(ahead.substr(nameEnd, numberEnd - nameEnd));
      if (t.blankDelimiter) FLastDelimeter = " ";
      FLastRead = std::string(ahead.substr(0, wordEnd));
      kind = kwKeyWord;
      break;
    }
    case rtf::TokenKind::kControlSymbol:
      if (t.value == '*') {
        kind = kwKeyDest;
      } else if (IsControlSymbol(t.value)) {
        kind = kwKeyChar;
      } else if (t.value == '\r' || t.value == '\n') {
        // A backslash before a line break is a paragraph mark, written as "\par" with a blank
        // after it, as the next byte may be a letter.
        FLastRead = std::string(ahead.substr(0, 2));
        FLastKey = "\\par";
        FLastDelimeter = " ";
        FPos += static_cast<int64_t>(FLastRead.size());
        return kwKeyWord;
      } else {
        return kwNone;
      }
      FLastRead = std::string(ahead.substr(0, 2));
      break;
    case rtf::TokenKind::kHexChar:
      if (t.truncated) return kwNone;
      kind = kwHexChar;
      FLastRead = std::string(ahead.substr(0, 4));
      break;
  }
  FPos += static_cast<int64_t>(FLastRead.size());
  return kind;
}

}  // namespace zortf
