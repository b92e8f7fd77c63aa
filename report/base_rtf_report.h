// TZoBaseRTFReport: what the report component knows of RTF: the character set and language of
// the output, the option set, the font, colour, style and information tables captured from the
// template, the table-row state and the \uc skip-count state.
#pragma once

#include <vector>

#include "report/base_report.h"
#include "rtfout/colors.h"
#include "rtfout/list_tables.h"
#include "rtfout/table_lists.h"
#include "rtfout/text_to_rtf.h"
#include "rtf/header_table.h"
#include "rtf/template_cursor.h"
#include "rtf/unicode_skip.h"

namespace zortf {

// Where the final tables go into the output: n1 and n2 are positions in the temporary stream;
// id names the table that belongs at n2 by its record kind (rkFontTable, rkColorTable,
// rkStyleSheet, rkInfo, rkListTable, rkListOverrideTable; 0 none).
struct TZoOutTabRec {
  int32_t n1 = 0;
  int32_t n2 = 0;
  int32_t id = 0;
  bool operator==(const TZoOutTabRec&) const = default;
};
using TZoOutTabArray = std::vector<TZoOutTabRec>;

// The next characters of the template as PeekText gives them, as written and upper-cased (ASCII).
using TZoLookahead = rtf::Lookahead;

class TZoBaseRTFReport : public TZoBaseReport {
 public:
  TZoBaseRTFReport();
  ~TZoBaseRTFReport() override;

  // Published properties.
  uint8_t Charset() const { return FCharset; }
  void SetCharset(uint8_t value);
  uint16_t Lang() const { return FLang; }
  void SetLang(uint16_t value);
  TZoRTFOptions Options() const { return FOptions; }
  void SetOptions(TZoRTFOptions value);

  // The code page a run reads the template in and writes values in: 0 (the default) for the one
  // the template declares (\ansicpgN) when it is a Windows ANSI code page, else the process's
  // (SetAnsiCodePage); or one of those code pages, whatever the template declares. Throws
  // Exception for any other number.
  int CodePage() const { return FCodePage; }
  // How this run writes the characters above 127 (UnicodeByDefault and the template's fonts).
  TextForm TextFormOfRun() const;
  void SetCodePage(int value);
  // The code page of a run of the loaded template.
  int RunCodePage() const;

  // Public, unpublished properties: the per-run table lists, the table state and the palette.
  TZoFontStringList* RTFFont() const { return FRTFFont.get(); }
  TZoColorStringList* RTFColor() const { return FRTFColor.get(); }
  TStringList* RTFStyle() const { return FRTFStyle.get(); }
  TStringList* RTFDocInfo() const { return FRTFDocInfo.get(); }
  TZoListTables* RTFLists() const { return FRTFLists.get(); }
  bool InTable() const { return FInTable; }
  void SetInTable(bool v) { FInTable = v; }
  const TZoColorArray& ColorTable() const { return FColorTable; }
  uint16_t ColorCount() const { return FColorCount; }

  // The RTF form of a text: RTF's special characters escaped, \'hh for the characters 128 to 255,
  // and with UnicodeByDefault \u for the others (with the code page's byte as fallback); control
  // characters other than tab, line feed, vertical tab, form feed and carriage return dropped.
  String txt2rtf(const String& s) const;
  // txt2rtf(s) appended to out.
  void AppendRtfText(String& out, const String& s) const;
  // txt2rtf(s) in the code page's bytes, appended to out.
  void AppendRtfBytes(std::string& out, StringView s) const;
  // A formatted value as it goes into the document: \lang, the language number, a blank, the
  // value's RTF, then the tag's residual RTF.
  String ValueRun(const String& langText, const String& value, const String& residual) const;
  void AppendValueRun(String& out, const String& langText, const String& value, const String& residual) const;

  // The kind code of a tag text (commands, data tags, plain text); for data tags strips an outer
  // format call into fmt and reduces a simple tag to its token.
  int32_t ClassifyTag(String& text, TZoFieldFormat& fmt);

  // Quote characters of tag texts.
  bool IsQuoteChar(Char ch) override;
  bool IsClosingQuote(Char open, Char ch) override;
  bool IsQuotedString(const String& s) override;

  // A file name for the caller: Directory + Prefix + the tick count and a random number in
  // hexadecimal + ".doc" (or Extension). Raises EIOError when Directory does not exist.
  virtual String CreateFileName(const String& Directory, const String& Prefix);
  virtual String CreateFileName(const String& Directory, const String& Prefix, const String& Extension);

  // Template cursor reads that pass over control bytes.
  void ReadChar(uint8_t& ch);
  String PeekText(int n);
  // PeekText without allocating: fills out[0..n).
  void PeekInto(Char* out, int n) const;
  TZoLookahead LookAhead() const;

  // Splits a tag body into its plain text and the RTF codes that stood inside it.
  void ExtractTagText(const String& body, String& plain, String& codes);
  // After a command tag alone in its paragraph: consumes the paragraph mark and returns the codes
  // between the tag and it; otherwise consumes nothing and returns the empty text.
  String TakeCommandParagraph();
  // Passes over the group whose opening brace was just read (writing it when `write` is set).
  void SkipGroup(bool write);

  // Table marks of the command stream.
  void CmPutFontTable() { PutEmpty(rkFontTable); }
  void CmPutColorTable() { PutEmpty(rkColorTable); }
  void CmPutStyleSheet() { PutEmpty(rkStyleSheet); }
  void CmPutInfo() { PutEmpty(rkInfo); }
  void CmPutListTable() { PutEmpty(rkListTable); }
  void CmPutListOverrideTable() { PutEmpty(rkListOverrideTable); }

  // Final tables of the output.
  void MarkOutTab(int32_t id);
  void WriteFontTable();
  void WriteColorTable();
  void WriteStyleSheet();
  // The list tables at the mark `id` (rkListTable, rkListOverrideTable): the template's, with the
  // lists that fragments added, and the other one too when the template has none. At the mark of
  // the last table that comes before them (style sheet, colour or font table), both when the
  // template has neither and fragments added lists.
  void WriteListTables(int32_t id);
  const TZoOutTabArray& OutTab() const { return FOutTab; }


 protected:
  void DefinePublished(TFiler& filer) override;

  // The cursor over the template bytes, moving Fpnt.
  rtf::TemplateCursor Cursor() { return rtf::TemplateCursor(FPFile.data(), Flent, Fpnt); }

  // Header tables: each is captured once per run, the first time its group is met. With the cursor
  // behind the table's opening brace: false when this table was captured before; else captures it,
  // records its mark, and leaves the cursor behind the table.
  bool CaptureHeaderTable(rtf::HeaderTable table);
  // Creates the four empty table lists of a run, or frees them.
  void CreateTableLists();
  void FreeTableLists();

  TZoOutTabArray FOutTab;
  uint8_t FCharset = 1;
  int FCodePage = 0;
  // The template's fonts declare character sets other than the code page's: values write every
  // character above 127 as \u, which reads the same in a font of any set.
  bool FMultiScript = false;
  uint16_t FLang = 0;
  bool FIsFontTable = false;
  bool FIsColorTable = false;
  bool FIsStyle = false;
  bool FIsDocInfo = false;
  bool FIsListTable = false;
  bool FIsListOverrides = false;
  bool FInTable = false;
  uint16_t FDocColorCount = 0;
  TZoColorArray FDocColorTable;
  uint16_t FColorCount = 16;
  TZoColorArray FColorTable;
  std::unique_ptr<TZoFontStringList> FRTFFont;
  std::unique_ptr<TZoColorStringList> FRTFColor;
  std::unique_ptr<TStringList> FRTFStyle;
  std::unique_ptr<TStringList> FRTFDocInfo;
  std::unique_ptr<TZoListTables> FRTFLists;
  TZoRTFOptions FOptions;
  // The \uc state of the template, which the scanner and ExtractTagText follow.
  rtf::UnicodeSkip FUnicodeSkip;
};

}  // namespace zortf
