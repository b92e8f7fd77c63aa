// Inserting an RTF fragment into the document being written: its tables merged into the run's
// font, colour and style lists, its body rewritten into the output, and its last paragraph mark
// blanked so that it runs on in the paragraph that holds the tag.
#pragma once

#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/ustring.h"
#include "rtfout/list_tables.h"

namespace zortf {

// The document's side of a merge: its font, colour and style lists and its list tables (none where
// a run has none), and whether the fragment goes into a table row.
struct TZoDocumentTables {
  TStringList* fonts = nullptr;
  TStringList* colors = nullptr;
  TStringList* styles = nullptr;
  bool inTable = false;
  TZoListTables* lists = nullptr;
};

// Merges the fragment held in `fragment` (read from its start) into `out` at its position.
// The document's font, colour and style lists give the document's entries and receive the
// merged tables. Unless keepPar, the last "\par" written is overwritten by carriage returns,
// the blank after it too, so the output keeps its length.
void InsertRtfStream(const TZoDocumentTables& tables, TStream& out, TStream& fragment, bool keepPar);
// The same for a fragment given as text, which becomes bytes through the ANSI code page.
void InsertRtfText(const TZoDocumentTables& tables, TStream& out, const String& text, bool keepPar);

}  // namespace zortf
