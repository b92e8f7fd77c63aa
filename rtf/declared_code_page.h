// The code page a document declares: \ansicpgN among the control words of its header, before its
// first group (the font table) or text.
#pragma once

#include <string_view>

#include "rtf/reader.h"

namespace zortf::rtf {

// N of the document's \ansicpgN, or 0 when its header declares none.
inline int DeclaredCodePage(std::string_view rtf) {
  Reader reader(rtf);
  if (reader.Next().kind != TokenKind::kGroupOpen) return 0;
  for (;;) {
    const Token t = reader.Next();
    if (t.kind != TokenKind::kControlWord) return 0;
    if (t.name == "ansicpg") return t.hasNumber ? t.number : 0;
  }
}

}  // namespace zortf::rtf
