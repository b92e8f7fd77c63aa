// The process-wide ANSI code page: how template bytes become characters and characters become
// output bytes. One of the single-byte Windows code pages; Windows-1252 until changed.
#pragma once

#include <string>
#include <string_view>

#include "platform/ustring.h"

namespace zortf {

// Selects the code page by its Windows number (874, 1250..1258). Throws Exception for any other.
void SetAnsiCodePage(int codePage);
int AnsiCodePage();

// One byte to its character: a byte the code page leaves undefined maps to the code unit of the
// same value, as the Windows conversion does.
Char AnsiByteToChar(unsigned char b);
// One character to its byte: '?' when the code page has no byte for it.
unsigned char CharToAnsiByte(Char c);

// The RTF/Windows character set that stands for the current code page (0 for 1252, 204 for 1251,
// 238 for 1250, ...): what the default character set means on this system.
int AnsiCharset();

String AnsiToString(std::string_view bytes);
std::string StringToAnsi(StringView s);
// Appends s in the process's code page to out.
void AppendAnsi(StringView s, std::string& out);

}  // namespace zortf
