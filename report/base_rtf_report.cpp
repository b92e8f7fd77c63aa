/*
 * Adds the RTF side of a report: it captures the template's header tables, writes the rebuilt ones
 * to the output and turns values into RTF text. CaptureHeaderTable fills the lists made by
 * CreateTableLists, sets a flag for each table and puts a mark into the command stream. The Write
 * methods later emit those lists and use the same flags to find a place for tables the template
 * lacks. What the font table shows about character sets also decides, through TextFormOfRun, how
 * the text methods write characters above 127.
 */
#include "report/base_rtf_report.h"

#include <algorithm>
#include <array>

#include "commands/classify.h"
#include "platform/codepage.h"
#include "platform/component_stream.h"
#include "rtf/declared_code_page.h"
#include "rtf/quote_marks.h"
#include "rtf/template_rules.h"
#include "rtfout/text_to_rtf.h"
#include "template/header_tables.h"

namespace zortf {

namespace {
// SetProperty receives these names together with the option byte, so their order has to follow the
// option bits.
constexpr std::array<std::string_view, kZoRTFOptionCount> kOptionNames{
    "zoGraphicsWmfCompatible", "zoGraphicsBinary", "zoClearMissedFields", "zoDotAsColon",
    "zoNumericFormatClearZero", "zoKeepFrtfPar", "zoProcessFormFields"};
}  // namespace

TZoBaseRTFReport::TZoBaseRTFReport() {
  FOutFile = u"outfile.doc";
  FOptions = TZoRTFOptions{zoGraphicsBinary, zoDotAsColon};
  for (const auto& c : kDefaultPalette) FColorTable.push_back(std::make_unique<TZoColor>(c.r, c.g, c.b));
}

TZoBaseRTFReport::~TZoBaseRTFReport() {
  FreeTableLists();
  FColorTable.clear();
  FDocColorTable.clear();
}

void TZoBaseRTFReport::SetCharset(uint8_t value) {
  if (value != FCharset) FCharset = value;
}

void TZoBaseRTFReport::SetCodePage(int value) {
  // 0 means no fixed code page and skips the check. The check runs before the assignment, so a
  // rejected number leaves the old setting in place.
  if (value != 0) CheckAnsiCodePage(value);
  FCodePage = value;
}

int TZoBaseRTFReport::RunCodePage() const {
  if (FCodePage != 0) return FCodePage;
  // Flent is -1 without a template; the clamp to 0 gives an empty view, where the bare cast to
  // size_t would give a huge length. A declared page that is not an ANSI one falls back to the
  // process's.
  const int declared = rtf::DeclaredCodePage(std::string_view(reinterpret_cast<const char*>(FPFile.data()),
                                                              static_cast<size_t>(std::max(Flent, 0))));
  return IsAnsiCodePage(declared) ? declared : AnsiCodePage();
}

void TZoBaseRTFReport::SetLang(uint16_t value) {
  if (value != FLang) FLang = value;
}

void TZoBaseRTFReport::SetOptions(TZoRTFOptions value) {
  if (value != FOptions) FOptions = value;
}

void TZoBaseRTFReport::DefinePublished(TFiler& filer) {
  TZoBaseReport::DefinePublished(filer);
  filer.IntegerProperty("Charset", FCharset, [this](int64_t v) { SetCharset(static_cast<uint8_t>(v)); });
  filer.IntegerProperty("Lang", FLang, [this](int64_t v) { SetLang(static_cast<uint16_t>(v)); });
  filer.SetProperty("Options", kOptionNames, FOptions.Byte(),
                    [this](uint32_t bits) { SetOptions(TZoRTFOptions::FromByte(static_cast<uint8_t>(bits))); });
}

void TZoBaseRTFReport::CreateTableLists() {
  // The capture flags are not reset here but in FreeTableLists, so the lists of an earlier run
  // must be freed first; otherwise CaptureHeaderTable would take the tables for captured and leave
  // the new lists empty.
  FRTFFont = std::make_unique<TZoFontStringList>();
  FRTFColor = std::make_unique<TZoColorStringList>();
  FRTFStyle = std::make_unique<TStringList>();
  FRTFDocInfo = std::make_unique<TStringList>();
  FRTFLists = std::make_unique<TZoListTables>();
}

void TZoBaseRTFReport::FreeTableLists() {
  FRTFFont.reset();
  FRTFColor.reset();
  FRTFStyle.reset();
  FRTFDocInfo.reset();
  FRTFLists.reset();
  FIsFontTable = FIsColorTable = FIsStyle = FIsDocInfo = FIsListTable = FIsListOverrides = false;
  FMultiScript = false;
}

void TZoBaseRTFReport::MarkOutTab(int32_t id) {
  // Each record starts where the previous one ended, so the records cover the temporary stream
  // without gaps: marks at positions 120 and 300 give (0, 120) and (120, 300).
  int32_t n1 = FOutTab.empty() ? 0 : FOutTab.back().n2;
  FOutTab.push_back(TZoOutTabRec{n1, static_cast<int32_t>(FTmpStream->Position()), id});
}

void TZoBaseRTFReport::WriteFontTable() {
  WriteText(u"{\\fonttbl");
  for (int i = 0; i < FRTFFont->Count(); ++i) WriteText(FRTFFont->Strings(i));
  WriteText(u"}");
  // A template without a colour table has no mark for one, so colours collected during the run are
  // written right behind the fonts.
  if (!FIsColorTable && FRTFColor->Count() > 0) WriteColorTable();
}

void TZoBaseRTFReport::WriteColorTable() {
  WriteText(u"{\\colortbl");
  for (int i = 0; i < FRTFColor->Count(); ++i) WriteText(FRTFColor->Strings(i));
  WriteText(u"}");
}

void TZoBaseRTFReport::WriteStyleSheet() {
  WriteText(u"{\\stylesheet");
  for (int i = 0; i < FRTFStyle->Count(); ++i) WriteText(FRTFStyle->Strings(i));
  WriteText(u"}");
}

void TZoBaseRTFReport::WriteListTables(int32_t id) {
  const TZoListTables& lists = *FRTFLists;
  // The last captured table that comes before the lists serves as their place when the template
  // has neither list table. With fonts and colours but no styles, the font mark writes nothing
  // here and the colour mark writes both.
  const int32_t lastBefore = FIsStyle ? rkStyleSheet : FIsColorTable ? rkColorTable : rkFontTable;
  // With both tables in the template, each mark writes its own. With only one of them, its mark
  // writes both, lists first, because overrides refer to lists.
  const bool lists_ = id == rkListTable || (id == rkListOverrideTable && !FIsListTable) ||
                      (id == lastBefore && !FIsListTable && !FIsListOverrides);
  const bool overrides = id == rkListOverrideTable || (id == rkListTable && !FIsListOverrides) ||
                         (id == lastBefore && !FIsListTable && !FIsListOverrides);
  if (lists_) FOutf->WriteBytes(lists.ListTableText());
  if (overrides) FOutf->WriteBytes(lists.OverrideTableText());
}

// The quote characters of tag texts, as the table of quote marks gives them.
bool TZoBaseRTFReport::IsQuoteChar(Char ch) { return rtf::IsTagQuote(ch); }

bool TZoBaseRTFReport::IsClosingQuote(Char open, Char ch) { return rtf::ClosesTagQuote(open, ch); }

bool TZoBaseRTFReport::IsQuotedString(const String& s) {
  // At least one character must stand between the quotes, so an empty pair is not a quoted text.
  if (s.size() < 3 || !IsQuoteChar(s.front()) || !IsClosingQuote(s.front(), s.back())) return false;
  // The closing quote may occur only at the end: 'ab' has it at index 3 of 4 characters and
  // passes, while 'a'b' has it at index 2 already and fails.
  return s.find(s.back(), 1) == s.size() - 1;
}

// Each header table is captured once per run, the first time its group is met; a mark records
// where the rebuilt table belongs.
bool TZoBaseRTFReport::CaptureHeaderTable(rtf::HeaderTable table) {
  switch (table) {
    case rtf::HeaderTable::kFonts:
      if (FIsFontTable) return false;
      // The result switches TextFormOfRun for the whole run, so values converted before this
      // capture could come out in another form.
      FMultiScript = CaptureFontTable(Cursor(), *FRTFFont, FCharset);
      CmPutFontTable();
      FIsFontTable = true;
      return true;
    case rtf::HeaderTable::kColors:
      if (FIsColorTable) return false;
      CaptureColorTable(Cursor(), *FRTFColor, FDocColorTable);
      FDocColorCount = static_cast<uint16_t>(FDocColorTable.size());
      CmPutColorTable();
      FIsColorTable = true;
      return true;
    case rtf::HeaderTable::kStyles:
      if (FIsStyle) return false;
      CollectGroups(Cursor(), rtf::HeaderTableWordBytes(table), *FRTFStyle);
      CmPutStyleSheet();
      FIsStyle = true;
      return true;
    case rtf::HeaderTable::kInfo:
      if (FIsDocInfo) return false;
      CollectGroups(Cursor(), rtf::HeaderTableWordBytes(table), *FRTFDocInfo);
      CmPutInfo();
      FIsDocInfo = true;
      return true;
    case rtf::HeaderTable::kLists:
    case rtf::HeaderTable::kListOverrides: {
      // A reference, so that setting it below marks the right one of the two flags.
      bool& captured = table == rtf::HeaderTable::kLists ? FIsListTable : FIsListOverrides;
      if (captured) return false;
      // Kept as written: a document whose fragments add no list gets its tables back unchanged.
      rtf::TemplateCursor cursor = Cursor();
      // Positions are 1-based and the cursor stands behind the brace. With the brace at position
      // 11 and a group of 20 bytes, open is 11 and behind is 31, so 20 bytes are copied from index
      // 10, both braces included.
      const int32_t open = cursor.Pos() - 1;
      const int32_t behind = rtf::BehindGroup(cursor);
      std::string group(reinterpret_cast<const char*>(cursor.Bytes()) + (open - 1), static_cast<size_t>(behind - open));
      // Moves Fpnt behind the group, as callers expect after a capture.
      cursor.SetPos(behind);
      if (table == rtf::HeaderTable::kLists) {
        FRTFLists->SetDocumentLists(std::move(group));
        CmPutListTable();
      } else {
        FRTFLists->SetDocumentOverrides(std::move(group));
        CmPutListOverrideTable();
      }
      captured = true;
      return true;
    }
    case rtf::HeaderTable::kNone:
      break;
  }
  // Reached only for kNone; the caller gets the same answer as for a table captured before.
  return false;
}

TextForm TZoBaseRTFReport::TextFormOfRun() const {
  // Fonts of several character sets outrank the UnicodeByDefault setting, which counts only when
  // FMultiScript is false.
  return FMultiScript ? TextForm::kAllUnicode : FUnicodeByDefault ? TextForm::kUnicode : TextForm::kCodePage;
}

String TZoBaseRTFReport::txt2rtf(const String& s) const {
  String out;
  AppendRtfText(out, s);
  return out;
}

void TZoBaseRTFReport::AppendRtfText(String& out, const String& s) const {
  zortf::AppendRtfText(out, s, TextFormOfRun());
}

void TZoBaseRTFReport::AppendRtfBytes(std::string& out, StringView s) const {
  zortf::AppendRtfBytes(out, s, TextFormOfRun());
}

String TZoBaseRTFReport::ValueRun(const String& langText, const String& value, const String& residual) const {
  String out;
  AppendValueRun(out, langText, value, residual);
  return out;
}

void TZoBaseRTFReport::AppendValueRun(String& out, const String& langText, const String& value,
                                      const String& residual) const {
  zortf::AppendValueRun(out, langText, value, residual, TextFormOfRun());
}

int32_t TZoBaseRTFReport::ClassifyTag(String& text, TZoFieldFormat& fmt) {
  return zortf::ClassifyTag(*this, *FCmStream, TZoBaseReport::FmtSett.CurrencyDecimals, text, fmt);
}

}  // namespace zortf
