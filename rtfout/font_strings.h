// The font table of an inserted fragment merged into the document's: the document's fonts keep
// their numbers, a fragment font reuses a document font with the same entry text or is added
// with the next free number, and the map translates the fragment's font numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_list.h"
#include "rtfout/repl_table.h"

namespace zortf {

class TZoStream;

// One font entry, {\f0\fswiss Arial;} held as its number and the text after it.
struct TZOFontStr {
  uint16_t n;
  // Words without parameter that stand before the number, as Word writes a theme font
  // ("\flomajor" in {\flomajor\f31500\froman Times New Roman;}); mostly empty.
  std::string prefix;
  // The entry after its number, the closing brace included: "\fswiss Arial;}".
  std::string text;
};

class TZOFontStrings : public TZOReplTable {
 public:
  // owner: the re-writer whose default font the table reader translates.
  explicit TZOFontStrings(TZoStream& owner) : FOwnerZOS(owner) {}

  // Appends an entry with its own number; false (and nothing changes) for a text that is not a
  // font entry: "{", optional words without parameter, "\f", a number up to 65535, ..., "}", six
  // bytes at least.
  bool Add(std::string_view entry);
  // A fragment's entry: reuses the first entry with the same words and text, or is appended with
  // the number one above the highest; maps the fragment's number to it. False when refused.
  bool AddNew(std::string_view entry);
  // Add of every entry of the document's list (bytes through the ANSI code page); returns the
  // entries refused, in order.
  std::vector<String> AddFromList(const TStringList& list);
  // The entry at index in its document form, or the empty text outside the table.
  std::string GetString(int32_t index) const;
  int32_t HighNumber() const { return FHighNumber; }
  int32_t Count() const { return static_cast<int32_t>(FStrings.size()); }
  const TZOFontStr& Strings(int32_t index) const { return FStrings.at(static_cast<size_t>(index)); }

  // Merges the fragment's font table group ({\fonttbl ...}, both braces included): every font
  // group in it, and every font declared without braces of its own, goes to AddNew; then the
  // owner's default font is translated. A group of 16 bytes or less has no effect.
  void ReadFontTable(std::string_view group);

 private:
  bool Parse(std::string_view entry, TZOFontStr& font) const;

  std::vector<TZOFontStr> FStrings;
  int32_t FHighNumber = 0;
  TZoStream& FOwnerZOS;
};

}  // namespace zortf
