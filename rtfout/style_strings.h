// The style sheet of an inserted fragment merged into the document's: the document's styles keep
// their numbers, a fragment style that stands alone may reuse an equal document style, any other
// is added with the next free number and, once the whole sheet is read, has the font, colour and
// style numbers inside it translated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtfout/repl_table.h"

namespace zortf {

class TZoStream;

// One style entry, {\s2\ql heading;} held as kind 1, number 2 and the text "\ql heading;}".
struct TZOStyleStr {
  uint16_t n;
  // 0 no prefix, 1 paragraph ("{\s"), 2 character ("{\*\cs"), 3 section ("{\ds"), 4 table ("{\*\ts").
  uint8_t t;
  // The entry after its prefix and number, control characters removed.
  std::string text;
  // Added from the fragment and not yet translated inside.
  bool new_;
};

class TZOStyleStrings : public TZOReplTable {
 public:
  // owner: the re-writer whose font and colour tables translate the numbers inside new styles.
  explicit TZOStyleStrings(TZoStream& owner) : FOwnerZOS(owner) {}

  // Appends a document entry with its own number; false (and nothing changes) for a text that,
  // without its control characters, is shorter than six bytes or is not "{" ... ";}", or whose
  // number is above 65535.
  bool Add(std::string_view entry);
  // A fragment's entry: reused when it stands alone (no "\sbasedon" or "\slink", and "\snext", if
  // any, names the style itself) and an entry of the same text exists; otherwise appended with
  // the number one above the highest. Maps the fragment's number to it. False when refused.
  bool AddNew(std::string_view entry);
  // Translates the fonts ("\f"), colours ("\cf") and the first "\snext", "\sbasedon" and "\slink"
  // of every new entry; they are new no more.
  void CorrectNewStyles();
  // The entry at index in its document form, or the empty text outside the table.
  std::string GetString(int32_t index) const;
  int32_t HighNumber() const { return FHighNumber; }
  int32_t Count() const { return static_cast<int32_t>(FStrings.size()); }
  const TZOStyleStr& Strings(int32_t index) const { return FStrings.at(static_cast<size_t>(index)); }

  // Merges the fragment's style sheet group ({\stylesheet ...}): every style group in it goes to
  // AddNew, then CorrectNewStyles. A group of 17 bytes or less has no effect.
  void ReadStyleSheet(std::string_view group);

 private:
  // The entry parsed; `digits` receives the number as written.
  bool Parse(std::string_view entry, TZOStyleStr& style, std::string& digits) const;

  std::vector<TZOStyleStr> FStrings;
  int32_t FHighNumber = 0;
  TZoStream& FOwnerZOS;
};

}  // namespace zortf
