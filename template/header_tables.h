// Taking the font table, colour table, style sheet and information group out of the template.
// Each function starts with the cursor on the table's control word (after its opening brace) and
// leaves it behind the table's closing brace.
#pragma once

#include <cstdint>

#include "platform/string_list.h"
#include "rtf/template_cursor.h"
#include "rtfout/colors.h"
#include "rtfout/table_lists.h"

namespace zortf {

// Collects the groups of a table, after its word of `wordLength` bytes, into `list`; with
// `bareFonts`, also fonts declared without braces of their own. False when the template ends
// before the table does.
bool CollectGroups(rtf::TemplateCursor cursor, int32_t wordLength, TStringList& list, bool bareFonts = false);

// The font table into `fonts`. With `charsetSetting` 1 (the default) each font keeps the character
// set it declares, and a font that declares none takes the code page's; any other setting goes to
// every font that declares a set. The default set (1) is written as the code page's own number.
// Returns whether the fonts declare a set other than the code page's (the symbol set aside).
// Raises EBadRtfFormat when the table cannot be read.
bool CaptureFontTable(rtf::TemplateCursor cursor, TZoFontStringList& fonts, uint8_t charsetSetting);

// The colour table: its definitions into `colors`, its colours into `docColors`. Raises
// EBadRtfFormat when the template ends inside it or a red, green or blue has no number.
void CaptureColorTable(rtf::TemplateCursor cursor, TZoColorStringList& colors, TZoColorArray& docColors);

}  // namespace zortf
