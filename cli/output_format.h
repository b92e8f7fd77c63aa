// The type of document an output's name asks for, by its extension: RTF written as it is made, or
// a document that LibreOffice converts the RTF into.
#pragma once

#include <string>
#include <string_view>

namespace zortf {

struct TOutputFormat {
  std::string_view extension;  // lower case, without the dot
  std::string_view convertTo;  // LibreOffice's --convert-to argument; empty for RTF, which is not converted
  std::string_view name;       // for messages: "writing PDF needs LibreOffice"

  bool Converted() const { return !convertTo.empty(); }
};

// Every type an output may have. The filter of DOCX is named, since LibreOffice has several that
// write .docx; it is one argument, passed without a shell, so it holds no quotes.
inline constexpr TOutputFormat kOutputFormats[] = {
    {"rtf", "", "RTF"},
    {"doc", "", "RTF"},
    {"pdf", "pdf", "PDF"},
    {"docx", "docx:MS Word 2007 XML", "DOCX"},
    {"odt", "odt", "ODT"},
};

// The type of the output `output`, by its extension in any letter case; a name without one (a
// device such as /dev/stdout, a pipe) is RTF. Raises EUsageError, naming the extensions there
// are, for any other extension.
const TOutputFormat& OutputFormatOf(const std::string& output);

// As OutputFormatOf for the -o pattern of batch, whose extension is the one written after its last
// {Column} part: a pattern that ends in a part ("out/{Name}") has none, and its documents are RTF
// whatever the values make of their names.
const TOutputFormat& PatternFormatOf(const std::string& pattern);

}  // namespace zortf
