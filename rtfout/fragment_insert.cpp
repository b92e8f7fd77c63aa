// Inserting a fragment: the document's tables seed the merge tables, the re-writer runs, the
// merged tables replace the document's lists, and the last paragraph mark is blanked.
#include "rtfout/fragment_insert.h"

#include "platform/codepage.h"
#include "rtfout/fragment_stream.h"

namespace zortf {

namespace {

// The list's entries in table order. The document's entries that the table refused stay in the
// list after them, so that a merge never loses what the template declared.
template <class Table>
void WriteBack(TStringList* list, const Table& table, const std::vector<String>& refused) {
  if (!list) return;
  list->Clear();
  for (int32_t i = 0; i < table.Count(); ++i) list->Add(AnsiToString(table.GetString(i)));
  for (const auto& entry : refused) list->Add(entry);
}

}  // namespace

void InsertRtfStream(const TZoDocumentTables& tables, TStream& out, TStream& fragment, bool keepPar) {
  fragment.SetPosition(0);
  TZoStream zos(tables.inTable, fragment);
  zos.SetOutStream(&out);
  zos.SetListTables(tables.lists);

  std::vector<String> refusedFonts, refusedStyles;
  if (tables.fonts) refusedFonts = zos.FontTable().AddFromList(*tables.fonts);
  // A colour entry that is refused does not end in ";" and so defines no colour.
  if (TStringList* colors = tables.colors)
    for (int i = 0; i < colors->Count(); ++i) zos.ColorTable().Add(StringToAnsi(colors->Strings(i)));
  if (TStringList* styles = tables.styles)
    for (int i = 0; i < styles->Count(); ++i)
      if (!zos.StyleTable().Add(StringToAnsi(styles->Strings(i)))) refusedStyles.push_back(styles->Strings(i));

  zos.Process();

  WriteBack(tables.fonts, zos.FontTable(), refusedFonts);
  WriteBack(tables.colors, zos.ColorTable(), {});
  WriteBack(tables.styles, zos.StyleTable(), refusedStyles);

  if (!keepPar && zos.LastParPosition() >= 0) {
    const int64_t end = out.Position();
    out.SetPosition(zos.LastParPosition());
    out.WriteBytes(std::string(4 + zos.LastParDelimeter().size(), '\r'));
    out.SetPosition(end);
  }
}

void InsertRtfText(const TZoDocumentTables& tables, TStream& out, const String& text, bool keepPar) {
  TMemoryStream fragment;
  fragment.WriteBytes(StringToAnsi(text));
  InsertRtfStream(tables, out, fragment, keepPar);
}

}  // namespace zortf
