/*
 * Turns typed text into RTF, and RTF back into the text a reader sees, so that documentation
 * examples can be compared with rendered documents. One direction escapes character by character
 * and wraps the result in a fixed header and ending, which RtfBody cuts off again. The other is a
 * single left-to-right scan, where ReadControlWord splits off control words and a stack of group
 * states decides which characters reach the result.
 */
#include "rtf_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/codepage.h"
#include "platform/ustring.h"

namespace zortf_docs {

namespace {

// RtfBody searches for the tail of this header, from its line break on, so the two must change
// together.
constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n\\pard\\plain ";
constexpr std::string_view kEnd = "\\par \n}\n";

// Groups whose text a reader never sees.
constexpr std::array<std::string_view, 12> kHiddenGroups{"fonttbl",  "colortbl", "stylesheet", "info",
                                                         "fldinst",  "object",   "themedata",  "listtable",
                                                         "listoverridetable", "generator", "xmlnstbl", "pict"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A control word at `at` (just after its backslash): its name, its parameter and where it ends,
// a blank that delimits it included.
struct ControlWord {
  std::string name;
  bool hasParameter = false;
  long parameter = 0;
  size_t end = 0;
};

ControlWord ReadControlWord(std::string_view rtf, size_t at) {
  ControlWord w;
  size_t i = at;
  while (i < rtf.size() && IsLetter(rtf[i])) w.name += rtf[i++];
  // A minus belongs to the parameter only when a digit follows; in \tab-x it stays text.
  bool negative = i < rtf.size() && rtf[i] == '-' && i + 1 < rtf.size() && IsDigit(rtf[i + 1]);
  if (negative) ++i;
  while (i < rtf.size() && IsDigit(rtf[i])) {
    w.hasParameter = true;
    w.parameter = w.parameter * 10 + (rtf[i++] - '0');
  }
  if (negative) w.parameter = -w.parameter;
  // Only one blank delimits the word; a second one is text.
  if (i < rtf.size() && rtf[i] == ' ') ++i;
  w.end = i;
  return w;
}

// What a group that opens at `at` (just after its brace) is: hidden, a picture, or text.
enum class GroupKind { kText, kHidden, kPicture };

GroupKind KindOfGroup(std::string_view rtf, size_t at) {
  if (at + 1 >= rtf.size() || rtf[at] != '\\') return GroupKind::kText;
  if (rtf[at + 1] == '*') return GroupKind::kHidden;
  const ControlWord w = ReadControlWord(rtf, at + 1);
  // Must come before the list, which also holds pict, or a picture would vanish without its mark.
  if (w.name == "pict") return GroupKind::kPicture;
  for (std::string_view hidden : kHiddenGroups)
    if (w.name == hidden) return GroupKind::kHidden;
  return GroupKind::kText;
}

// The character of a control word that stands for one, or 0.
char16_t CharacterWord(const std::string& name) {
  if (name == "lquote") return u'\u2018';
  if (name == "rquote") return u'\u2019';
  if (name == "ldblquote") return u'\u201C';
  if (name == "rdblquote") return u'\u201D';
  if (name == "endash") return u'\u2013';
  if (name == "emdash") return u'\u2014';
  if (name == "bullet") return u'\u2022';
  if (name == "tab" || name == "cell") return u'\t';
  if (name == "par" || name == "line" || name == "row") return u'\n';
  if (name == "page") return u'\f';
  return 0;
}

}  // namespace

std::string TypedTextToRtf(std::string_view utf8) {
  const zortf::String text = zortf::Utf8ToString(utf8);
  std::string rtf;
  for (char16_t c : text) {
    if (c == u'\\') {
      rtf += "\\\\";
    } else if (c == u'{') {
      rtf += "\\{";
    } else if (c == u'}') {
      rtf += "\\}";
    } else if (c == u'\t') {
      rtf += "\\tab ";
    } else if (c == u'\n') {
      rtf += "\\par \n";
    } else if (c < 128) {
      rtf += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      const unsigned char b = zortf::CharToAnsiByte(c);
      if (b != '?' && zortf::AnsiByteToChar(b) == c) {
        rtf += "\\'";
        rtf += kHex[b >> 4];
        rtf += kHex[b & 15];
      } else {
        rtf += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
      }
    }
  }
  return rtf;
}

std::string RtfDocument(std::string_view body) { return std::string(kHeader) + std::string(body) + std::string(kEnd); }

std::optional<std::string> RtfBody(std::string_view document) {
  const std::string_view open = "\n\\pard\\plain ";
  const size_t start = document.find(open);
  if (start == std::string_view::npos || !document.ends_with(kEnd)) return std::nullopt;
  const size_t from = start + open.size();
  const size_t to = document.size() - kEnd.size();
  if (to < from) return std::nullopt;
  return std::string(document.substr(from, to - from));
}

std::string RtfText(std::string_view rtf) {
  struct State {
    bool hidden = false;
    long fallback = 1;  // \ucN: the characters after \uN that stand in for it
  };
  std::vector<State> groups{State{}};
  zortf::String text;
  long toDrop = 0;  // fallback characters of the last \uN still to pass over
  // Hidden characters return before the count, so they use up no fallback.
  auto emit = [&](char16_t c) {
    if (groups.back().hidden) return;
    if (toDrop > 0) {
      --toDrop;
      return;
    }
    text += c;
  };
  size_t i = 0;
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c == '{') {
      State inner = groups.back();
      const GroupKind kind = KindOfGroup(rtf, i + 1);
      // Added directly, since the group's own content is hidden from here on; a picture inside a
      // hidden group leaves no mark.
      if (kind == GroupKind::kPicture && !inner.hidden) text += u"[picture]";
      if (kind != GroupKind::kText) inner.hidden = true;
      groups.push_back(inner);
      ++i;
    } else if (c == '}') {
      // The bottom state stays even after a surplus closing brace, because groups.back() needs an
      // entry.
      if (groups.size() > 1) groups.pop_back();
      ++i;
    } else if (c == '\r' || c == '\n') {
      // Raw line breaks only lay out the RTF source; \par and \line make the visible ones.
      ++i;
    } else if (c != '\\') {
      emit(zortf::AnsiByteToChar(static_cast<unsigned char>(c)));
      ++i;
    } else if (i + 1 >= rtf.size()) {
      ++i;
    } else if (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}') {
      emit(static_cast<char16_t>(rtf[i + 1]));
      i += 2;
    } else if (rtf[i + 1] == '\'') {
      const int hi = i + 2 < rtf.size() ? HexDigit(rtf[i + 2]) : -1;
      const int lo = i + 3 < rtf.size() ? HexDigit(rtf[i + 3]) : -1;
      if (hi >= 0 && lo >= 0) emit(zortf::AnsiByteToChar(static_cast<unsigned char>(hi * 16 + lo)));
      // Passes over all four characters even when the digits are bad; running past the end just
      // stops the loop.
      i += 4;
    } else if (rtf[i + 1] == '~') {
      emit(u'\u00A0');
      i += 2;
    } else if (!IsLetter(rtf[i + 1])) {
      i += 2;  // another control symbol: \- \_ \* ...
    } else {
      const ControlWord w = ReadControlWord(rtf, i + 1);
      i = w.end;
      if (w.name == "bin") {
        // Skipped by count, since the bytes may hold braces: \bin4 followed by }{{ and a blank
        // must not touch the group stack.
        i += static_cast<size_t>(std::max(0L, w.parameter));  // binary data, not text
      } else if (w.name == "uc") {
        groups.back().fallback = w.parameter;
      } else if (w.name == "u") {
        // The cast to 16 bits undoes the sign: -10179 becomes 0xD83D again.
        emit(static_cast<char16_t>(static_cast<uint16_t>(w.parameter)));
        if (!groups.back().hidden) toDrop = groups.back().fallback;
      } else if (const char16_t ch = CharacterWord(w.name)) {
        emit(ch);
      }
    }
  }
  return zortf::StringToUtf8(text);
}

}  // namespace zortf_docs
