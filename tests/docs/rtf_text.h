// The two sides of a tag example: the RTF document a word processor saves for text that an author
// typed, and the text a reader sees in the document that zortf writes from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zortf_docs {

// Typed text (UTF-8) as a word processor writes it into RTF: a backslash becomes \\, a brace \{
// or \}, a tab \tab, a line break a paragraph mark, a character beyond ASCII \'hh in
// Windows-1252 or \uN followed by the fallback ? when that code page lacks it.
std::string TypedTextToRtf(std::string_view utf8);

// A whole one-font document around an RTF body: the header, "\pard\plain ", the body and a final
// paragraph mark.
std::string RtfDocument(std::string_view body);

// The body of a document that RtfDocument made, as zortf wrote it back: what stands between the
// "\pard\plain " that opens it and its final paragraph mark; none when the document has not that
// shape.
std::optional<std::string> RtfBody(std::string_view document);

// The text of an RTF document as a reader sees it, in UTF-8: a paragraph mark or \line is a line
// break, \tab a tab, \page a form feed; \'hh is a Windows-1252 byte, \uN a character whose
// fallback is dropped; the header tables, field instructions and other destinations are left
// out, and a picture shows as "[picture]".
std::string RtfText(std::string_view document);

}  // namespace zortf_docs
