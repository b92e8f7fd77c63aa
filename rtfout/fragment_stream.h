// TZoStream: the re-writer of an RTF fragment that goes into the document at a tag's place. It
// reads the fragment as RTF tokens, merges its font, colour and style tables into the document's,
// writes its body with every font, colour and style number translated, drops its header and
// document-level groups, copies pictures and objects unchanged, and makes its table words harmless
// inside a table row of the document.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/object.h"
#include "platform/stream.h"
#include "rtfout/color_strings.h"
#include "rtfout/control_words.h"
#include "rtfout/font_strings.h"
#include "rtfout/list_tables.h"
#include "rtfout/style_strings.h"

namespace zortf {

// The kinds of token of a fragment.
enum TZOkwType : uint8_t {
  kwNone,     // the end, or a sequence that ends processing
  kwOpen,     // "{"
  kwClose,    // "}"
  kwKeyDest,  // "\*"
  kwKeyWord,  // a control word
  kwKeyChar,  // a control symbol: "\\", "\-", "\_", "\{", "\}", "\~"
  kwHexChar,  // "\'" and two bytes
  kwChar,     // any other byte
};

class TZoStream : public TObject {
 public:
  // inTable: whether the fragment goes into a table row of the document, which decides what its
  // table words do; source: the fragment, referenced, read from its current position to its end.
  TZoStream(bool inTable, TStream& source);
  ~TZoStream() override;

  // Rewrites the whole fragment into OutStream and closes, at the end, every group it opened
  // there and did not close. False only when no output stream is set.
  bool Process();

  void SetOutStream(TStream* stream) { FOutStream = stream; }
  // The document's list tables, which receive the fragment's lists; without them the fragment's
  // paragraphs lose their list.
  void SetListTables(TZoListTables* lists) { FLists = lists; }
  TZOStyleStrings& StyleTable() { return *FStyleTable; }
  TZOColorStrings& ColorTable() { return *FColorTable; }
  TZOFontStrings& FontTable() { return *FFontTable; }

  // The fragment's default font ("\deff"'s parameter, empty until met), and that number in the
  // merged font table (set when the fragment's font table is read).
  const std::string& DefFont() const { return FDefFont; }
  const std::string& NewDefFont() const { return FNewDefFont; }
  void SetNewDefFont(std::string number) { FNewDefFont = std::move(number); }

  // Output position of the last "\par" written, -1 when none, and the delimiter written after it.
  int64_t LastParPosition() const { return FLastParPosition; }
  const std::string& LastParDelimeter() const { return FLastParDelimeter; }

 private:
  // Tokens (fragment_tokens.cpp).
  TZOkwType GetToken();
  // The byte `k` places after the input position within the look-ahead, or -1.
  int Peek(int k);
  // The look-ahead: the bytes from the input position on, at most 100.
  std::string_view Ahead();

  // Writing (fragment_stream.cpp): Emit writes bytes as they are, Write writes pending text
  // first, WriteWord writes a control word in its written form.
  void Emit(std::string_view bytes);
  void Write(std::string_view text);
  void WriteWord(std::string_view word);
  void FlushPreWrite();
  void DoKeyWord();
  void DropWord();
  void SaveChange(const TZOkwAction& row);
  void WriteTranslated(std::string_view name, TZOReplTable& table);
  void SaveBinary();
  void DoBlock(const TZOkwAction& row);
  // Text of a fragment in another code page than the document's: the character its bytes stand
  // for (both bytes of a double-byte one), written as \u, which reads the same in any code page.
  void WriteFromOwnCodePage();
  // Follows \uN and \ucN: the fallback bytes after a \u stay as they are.
  void NoteUnicodeWord();

  // Lists (fragment_lists.cpp): the fragment's list table and list override table, numbered
  // for the document; "\ls" translated, or dropped when its override is not the document's.
  void ReadListTable(std::string_view group);
  void ReadListOverrideTable(std::string_view group);
  void WriteListOverride();
  // The document's override number of a fragment's "\ls" number, -1 when its list was not merged.
  int32_t OverrideNumber(int32_t number) const;
  bool ListsMerged() const { return !FOverrides.empty(); }

  // Groups (fragment_groups.cpp): each starts with the input at the group's "{" and leaves it
  // after the group's closing brace, or at the fragment's end when the group does not close.
  void SkipBlock();
  // A group that does not close before the fragment ends is not copied. With `renumber`, the
  // font, colour, style and list numbers inside it are translated on the way.
  void CopyBlock(bool renumber = false);
  // The group's text with every font, colour, style and list number translated as the body's are.
  std::string Renumbered(std::string_view group);
  // The group's bytes, up to the fragment's end when it does not close.
  std::string ReadBlock();
  // Moves the input over the group, reading chunks of `chunk` bytes, and appends its bytes to
  // `collect` when given; false when the fragment ends before the group closes.
  bool PassGroup(int64_t chunk, std::string* collect);

  TStream& FStream;
  TStream* FOutStream = nullptr;
  const bool FInTable;
  int64_t FSize = 0;
  int64_t FPos = 0;  // the input position
  std::string FPreWrite;
  std::string FLastRead;
  std::string FLastKey;
  std::string FLastParam;
  std::string FLastDelimeter;
  int64_t FLastParPosition = -1;
  std::string FLastParDelimeter;
  // Input positions of the open "{", innermost last.
  std::vector<int64_t> FPositionStack;
  // Groups this fragment opened in the output and has not closed yet.
  int32_t FOutDepth = 0;
  // The output ends with a control word written without a delimiter.
  bool FWordOpen = false;
  std::string FDefFont;
  std::string FNewDefFont;
  std::unique_ptr<TZOStyleStrings> FStyleTable;
  std::unique_ptr<TZOFontStrings> FFontTable;
  std::unique_ptr<TZOColorStrings> FColorTable;
  TZoListTables* FLists = nullptr;
  // The fragment's list ids and override numbers, and theirs in the document.
  std::map<int32_t, int32_t> FListIds;
  std::map<int32_t, int32_t> FOverrides;
  // The bytes of the fragment from FWindowStart on, a cache for the look-ahead of the tokens.
  std::string FWindow;
  int64_t FWindowStart = 0;
  // The fragment's code page where it declares one other than the document's (else null), the
  // \uc count in force and the fallback bytes still to come after a \u.
  const TAnsiCodePage* FOwnCodePage = nullptr;
  int32_t FUnicodeCount = 1;
  int32_t FFallbackLeft = 0;
};

}  // namespace zortf
