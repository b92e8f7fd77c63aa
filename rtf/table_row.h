// What a stretch of a table row holds, as an RTF reader sees it: whether anything in it shows,
// how many cells end in it, and where the row ends. Block commands that stand at the start of a
// row's first cell or at the end of its last cell take whole rows; this is how the template finds
// out that they do.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "rtf/reader.h"

namespace zortf::rtf {

struct RowStretch {
  bool shows = false;  // text, a character, a picture or a tag delimiter stands in it
  int cells = 0;       // \cell words
  // Behind the \row that ends the row, and behind the closing braces after it that close groups
  // the stretch opened; npos when no \row came.
  size_t rowEnd = std::string_view::npos;
  int depth = 0;  // the group depth where the reading stopped
};

// The control words that stand for a character of the text.
inline constexpr std::array<std::string_view, 12> kCharacterWords{
    "tab", "bullet", "emdash", "endash", "emspace", "enspace", "qmspace",
    "lquote", "rquote", "ldblquote", "rdblquote", "line"};

// Reads bytes[from, to) (to at most the size) up to the first \row, which it reads as well.
// `depth` is the group depth the stretch starts at relative to the row's start, so that the
// braces after \row that close the row's own groups count as the row's.
inline RowStretch ReadRowStretch(std::string_view bytes, size_t from, size_t to, int depth = 0) {
  RowStretch r;
  Reader reader(bytes.substr(0, std::min(to, bytes.size())), from, depth);
  for (;;) {
    const Token t = reader.Next();
    switch (t.kind) {
      case TokenKind::kEnd:
        r.depth = reader.Depth();
        return r;
      case TokenKind::kText:
        for (size_t k = t.begin; k < t.end; ++k)
          if (bytes[k] != ' ' && bytes[k] != '\r' && bytes[k] != '\n') r.shows = true;
        break;
      case TokenKind::kHexChar:
      case TokenKind::kUnicode: r.shows = true; break;
      case TokenKind::kControlSymbol:
        if (t.value != '-' && t.value != '*' && t.value != '\r' && t.value != '\n') r.shows = true;
        break;
      case TokenKind::kGroupOpen: {
        // A destination that shows nothing is passed over whole; a picture or an object shows.
        const size_t p = reader.Pos();
        if (bytes.substr(p, 2) == "\\*") {
          int d = 1;
          Token g;
          while (d > 0 && (g = reader.Next()).kind != TokenKind::kEnd)
            d += g.kind == TokenKind::kGroupOpen ? 1 : g.kind == TokenKind::kGroupClose ? -1 : 0;
        } else if (bytes.substr(p, 5) == "\\pict" || bytes.substr(p, 7) == "\\object" || bytes.substr(p, 4) == "\\shp") {
          r.shows = true;
        }
        break;
      }
      case TokenKind::kGroupClose:
      case TokenKind::kBinary: break;
      case TokenKind::kControlWord:
        if (t.name == "cell") {
          ++r.cells;
        } else if (t.name == "row") {
          size_t end = t.end;
          int d = reader.Depth();
          while (d > 0) {
            while (end < bytes.size() && (bytes[end] == ' ' || bytes[end] == '\r' || bytes[end] == '\n')) ++end;
            if (end >= bytes.size() || bytes[end] != '}') break;
            ++end;
            --d;
          }
          r.rowEnd = end;
          r.depth = d;
          return r;
        } else {
          for (std::string_view w : kCharacterWords)
            if (t.name == w) r.shows = true;
        }
        break;
    }
  }
}

}  // namespace zortf::rtf
