// Merging a fragment's styles into the document's style sheet.
#include "rtfout/style_strings.h"

#include <algorithm>
#include <array>

#include "platform/codepage.h"
#include "platform/float_convert.h"
#include "rtf/chars.h"
#include "rtf/group_end.h"
#include "rtfout/fragment_stream.h"
#include "rtfout/table_group.h"

namespace zortf {

namespace {

size_t DigitsEnd(std::string_view s, size_t from) {
  while (from < s.size() && rtf::IsAsciiDigit(s[from])) ++from;
  return from;
}

int32_t NumberOf(std::string_view digits) { return StrToInt(AnsiToString(digits)); }

constexpr int32_t kMaxStyleNumber = 0xFFFF;

// The prefixes of styles that carry a number, in the order they are tried, with the kind each
// gives and where the number begins.
struct StylePrefix {
  std::string_view text;
  uint8_t kind;
};
constexpr std::array<StylePrefix, 7> kNumberedPrefixes{{
    {"{\\s", 1},
    {"{\\*\\cs", 2},
    {"{\\*\\ds", 3},
    {"{\\*\\ts", 4},
    {"{\\cs", 2},
    {"{\\ds", 3},
    {"{\\ts", 4},
}};

// The document form of each kind's prefix, before the number.
constexpr std::array<std::string_view, 5> kOutputPrefixes{"{", "{\\s", "{\\*\\cs", "{\\ds", "{\\*\\ts"};

// The digits after the first `word`, or none when the word is missing.
bool DigitsAfter(std::string_view text, std::string_view word, std::string_view& digits) {
  size_t at = text.find(word);
  if (at == std::string_view::npos) return false;
  size_t start = at + word.size();
  digits = text.substr(start, DigitsEnd(text, start) - start);
  return true;
}

// The text without its first "\snext" and the digits after it.
std::string WithoutNext(std::string_view text) {
  size_t at = text.find("\\snext");
  if (at == std::string_view::npos) return std::string(text);
  size_t end = DigitsEnd(text, at + 6);
  return std::string(text.substr(0, at)) + std::string(text.substr(end));
}

// Every `word` directly followed by a digit gets its number translated by `map`.
std::string TranslateEvery(std::string_view text, std::string_view word, TZOReplTable& map) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, from)) {
    size_t digits = at + word.size();
    if (digits >= text.size() || !rtf::IsAsciiDigit(text[digits])) {
      out += text.substr(from, digits - from);
      from = digits;
      continue;
    }
    size_t end = DigitsEnd(text, digits);
    out += text.substr(from, digits - from);
    out += std::to_string(map.Replace(NumberOf(text.substr(digits, end - digits))));
    from = end;
  }
  out += text.substr(from);
  return out;
}

// The first `word` gets the number after it translated by `map`; a word without digits fails as
// the integer conversion of the empty text does.
std::string TranslateFirst(std::string_view text, std::string_view word, TZOReplTable& map) {
  size_t at = text.find(word);
  if (at == std::string_view::npos) return std::string(text);
  size_t digits = at + word.size(), end = DigitsEnd(text, digits);
  return std::string(text.substr(0, digits)) + std::to_string(map.Replace(NumberOf(text.substr(digits, end - digits)))) +
         std::string(text.substr(end));
}

}  // namespace

bool TZOStyleStrings::Parse(std::string_view entry, TZOStyleStr& style, std::string& digits) const {
  std::string clean;
  for (char c : entry)
    if (static_cast<unsigned char>(c) > 31) clean += c;
  if (clean.size() < 6 || clean.front() != '{' || clean.compare(clean.size() - 2, 2, ";}") != 0) return false;
  style.new_ = false;
  for (const auto& p : kNumberedPrefixes) {
    if (clean.compare(0, p.text.size(), p.text) != 0 || !rtf::IsAsciiDigit(clean[p.text.size()])) continue;
    size_t end = DigitsEnd(clean, p.text.size());
    digits = clean.substr(p.text.size(), end - p.text.size());
    int32_t number = 0;
    if (!TryStrToInt(AnsiToString(digits), number) || number > kMaxStyleNumber) return false;
    style.t = p.kind;
    style.n = static_cast<uint16_t>(number);
    style.text = clean.substr(end);
    return true;
  }
  // A style without a number is the paragraph style 0.
  style.t = 1;
  style.n = 0;
  style.text = clean.substr(1);
  digits = "0";
  return true;
}

bool TZOStyleStrings::Add(std::string_view entry) {
  TZOStyleStr style;
  std::string digits;
  if (!Parse(entry, style, digits)) return false;
  FHighNumber = std::max<int32_t>(FHighNumber, style.n);
  FStrings.push_back(std::move(style));
  return true;
}

bool TZOStyleStrings::AddNew(std::string_view entry) {
  TZOStyleStr style;
  std::string digits;
  if (!Parse(entry, style, digits)) return false;
  // An entry that, as written back, is not one whole group for readers would unbalance the
  // document (removing line breaks can make "\" and a brace an escaped brace).
  if (!rtf::IsWholeGroup(std::string(kOutputPrefixes[style.t]) + digits + style.text)) return false;
  const int32_t old = style.n;
  std::string_view nextDigits;
  const bool hasNext = DigitsAfter(style.text, "\\snext", nextDigits);
  const bool standsAlone = style.text.find("\\sbasedon") == std::string::npos &&
                           style.text.find("\\slink") == std::string::npos && (!hasNext || nextDigits == digits);
  int32_t number = -1;
  if (standsAlone) {
    const std::string key = WithoutNext(style.text);
    for (const auto& s : FStrings) {
      if ((s.text.find("\\snext") != std::string::npos) != hasNext) continue;
      if (WithoutNext(s.text) == key) {
        number = s.n;
        break;
      }
    }
  }
  if (number < 0) {
    number = FHighNumber + 1;
    FHighNumber = number;
    style.n = static_cast<uint16_t>(number);
    style.new_ = true;
    FStrings.push_back(std::move(style));
  }
  AddReplacement(old, number);
  return true;
}

void TZOStyleStrings::CorrectNewStyles() {
  for (auto& s : FStrings) {
    if (!s.new_) continue;
    std::string text = TranslateEvery(s.text, "\\f", FOwnerZOS.FontTable());
    text = TranslateEvery(text, "\\cf", FOwnerZOS.ColorTable());
    for (std::string_view word : {"\\snext", "\\sbasedon", "\\slink"}) text = TranslateFirst(text, word, *this);
    s.text = std::move(text);
    s.new_ = false;
  }
}

std::string TZOStyleStrings::GetString(int32_t index) const {
  if (index < 0 || index >= Count()) return std::string();
  const TZOStyleStr& s = FStrings[static_cast<size_t>(index)];
  std::string prefix(kOutputPrefixes[s.t]);
  if (s.t != 0) prefix += std::to_string(s.n);
  return prefix + s.text;
}

void TZOStyleStrings::ReadStyleSheet(std::string_view group) {
  if (group.size() <= 17) return;
  ForEachTableEntry(group, [this](std::string_view entry) { AddNew(entry); });
  CorrectNewStyles();
}

}  // namespace zortf
