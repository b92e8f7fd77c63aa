// The header tables a template's groups may hold, which the report takes out of the document and
// writes again, merged, at the end.
#pragma once

namespace zortf::rtf {

enum class HeaderTable { kNone, kFonts, kColors, kStyles, kInfo, kLists, kListOverrides };

}  // namespace zortf::rtf
