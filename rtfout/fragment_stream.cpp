// The fragment re-writer: what each token and each control word of a fragment becomes in the
// document.
#include "rtfout/fragment_stream.h"

#include <algorithm>
#include <limits>

#include "platform/codepage.h"
#include "platform/float_convert.h"
#include "rtf/chars.h"
#include "rtf/declared_code_page.h"
#include "rtf/double_byte.h"

namespace zortf {

namespace {

// Whether an RTF reader would take text that begins with `c`, followed by `next`, as part of a
// control word written before it (letters, a parameter with its sign) or as its delimiter.
bool ContinuesWord(char c, int next) {
  return rtf::IsAsciiLetter(c) || rtf::IsAsciiDigit(c) || c == ' ' || (c == '-' && next >= 0 && rtf::IsAsciiDigit(next));
}

}  // namespace

TZoStream::TZoStream(bool inTable, TStream& source)
    : FStream(source),
      FInTable(inTable),
      FSize(source.Size()),
      FPos(source.Position()),
      FStyleTable(std::make_unique<TZOStyleStrings>(*this)),
      FFontTable(std::make_unique<TZOFontStrings>(*this)),
      FColorTable(std::make_unique<TZOColorStrings>()) {}

TZoStream::~TZoStream() = default;

bool TZoStream::Process() {
  if (!FOutStream) return false;
  const int declared = rtf::DeclaredCodePage(Ahead());
  if (IsAnsiCodePage(declared) && declared != AnsiCodePage()) FOwnCodePage = &TAnsiCodePage::Of(declared);
  for (;;) {
    const TZOkwType kind = GetToken();
    if (kind == kwOpen || kind == kwClose) FFallbackLeft = 0;
    if (kind == kwKeyWord) NoteUnicodeWord();
    if ((kind == kwHexChar || kind == kwChar) && FFallbackLeft > 0) {
      --FFallbackLeft;
    } else if (FOwnCodePage && (kind == kwHexChar || (kind == kwChar && static_cast<unsigned char>(FLastRead[0]) >= 128))) {
      WriteFromOwnCodePage();
      continue;
    }
    switch (kind) {
      case kwNone:
        // A fragment that ends inside its groups, or whose processing stops early, must not leave
        // the document's groups open.
        for (; FOutDepth > 0; --FOutDepth) Emit("}");
        return true;
      case kwOpen:
        // A group's opening is held back until the next token decides its fate.
        FPositionStack.push_back(FPos - 1);
        FlushPreWrite();
        FPreWrite = "{";
        break;
      case kwClose:
        if (!FPositionStack.empty()) FPositionStack.pop_back();
        FlushPreWrite();
        // A closing brace the fragment did not open would close a group of the document.
        if (FOutDepth > 0) {
          Emit("}");
          --FOutDepth;
        }
        break;
      case kwKeyDest:
        FPreWrite += "\\*";
        break;
      case kwKeyWord:
        DoKeyWord();
        break;
      default:
        Write(FLastRead);
        break;
    }
  }
}

void TZoStream::NoteUnicodeWord() {
  int32_t n = 0;
  if (FLastParam.empty() || !TryStrToInt(Utf8ToString(FLastParam), n)) return;
  if (FLastKey == "\\u") FFallbackLeft = FUnicodeCount;
  if (FLastKey == "\\uc") FUnicodeCount = std::max(n, 0);
}

void TZoStream::WriteFromOwnCodePage() {
  // The token just read, then the fragment's bytes after it: a double-byte character is read by the
  // rule of every RTF reading here.
  const auto read = static_cast<int64_t>(FLastRead.size());
  auto at = [&](int64_t k) {
    return k < read ? static_cast<int>(static_cast<unsigned char>(FLastRead[static_cast<size_t>(k)]))
                    : Peek(static_cast<int>(k - read));
  };
  const rtf::DoubleByteChar pair = rtf::DoubleByteCharAt(at, 0, *FOwnCodePage);
  Char c = pair.c;
  if (pair.length > 0) {
    FPos += pair.length - read;
  } else {
    c = FOwnCodePage->ByteToChar(static_cast<unsigned char>(
        read == 4 ? rtf::HexDigitValue(FLastRead[2]) * 16 + rtf::HexDigitValue(FLastRead[3]) : at(0)));
  }
  Write("{\\uc1\\u" + std::to_string(static_cast<int16_t>(c)) + " ?}");
}

void TZoStream::Emit(std::string_view bytes) {
  FOutStream->WriteBytes(bytes);
  FWordOpen = false;
}

void TZoStream::FlushPreWrite() {
  if (FPreWrite.empty()) return;
  if (FPreWrite.front() == '{') ++FOutDepth;
  Emit(FPreWrite);
  FPreWrite.clear();
}

// Text right after a control word that ended without a delimiter (something between them was left
// out) would run into the word: a blank ends the word first. A blank that follows a "\par" without
// delimiter belongs to it and is blanked with it.
void TZoStream::Write(std::string_view text) {
  FlushPreWrite();
  // A text of one byte is the token just read; the fragment's next byte follows it.
  if (FWordOpen && !text.empty() && ContinuesWord(text[0], text.size() > 1 ? static_cast<unsigned char>(text[1]) : Peek(0))) {
    if (FLastParPosition >= 0 && FLastParDelimeter.empty() && FOutStream->Position() == FLastParPosition + 4)
      FLastParDelimeter = " ";
    Emit(" ");
  }
  Emit(text);
}

void TZoStream::WriteWord(std::string_view word) {
  Write(word);
  FWordOpen = FLastDelimeter.empty();
}

// A word that is not written leaves a carriage return for the blank that ended it, so that the
// word before it stays delimited from the text after it.
void TZoStream::DropWord() {
  if (FLastDelimeter == " ") Write("\r");
}

void TZoStream::DoKeyWord() {
  const TZOkwAction row = FindControlWord(FLastKey);
  // A group that opens with "\*" and a word the table does not know is a destination that
  // readers which do not know the word leave out, whole (document properties, encapsulated HTML).
  if (row.n.empty() && FPreWrite == "{\\*") {
    DoBlock(TZOkwAction{FLastKey, amSkipBlock, kwpNone});
    return;
  }
  switch (row.a) {
    case amSkip:
      DropWord();
      break;
    case amSave:
      WriteWord(FLastRead);
      break;
    case amSaveChange:
      SaveChange(row);
      break;
    case amSaveRun:
      if (row.proc == kwpPar) {
        FlushPreWrite();
        FLastParPosition = FOutStream->Position();
        FLastParDelimeter = FLastDelimeter;
        WriteWord("\\par" + FLastDelimeter);
      } else if (row.proc == kwpBin) {
        SaveBinary();
      }
      break;
    case amSkipRun:
      if (row.proc == kwpDefFont) FDefFont = FLastParam;
      DropWord();
      break;
    case amSaveBlock:
      if (row.proc == kwpListText && !ListsMerged()) {
        DropWord();
        break;
      }
      DoBlock(row);
      break;
    case amSkipBlock:
    case amReadBlockRun:
      DoBlock(row);
      break;
    case amSkipInTable:
      if (FInTable) {
        DropWord();
      } else {
        WriteWord(FLastRead);
      }
      break;
  }
}

void TZoStream::WriteTranslated(std::string_view name, TZOReplTable& table) {
  const int32_t number = table.Replace(StrToInt(AnsiToString(FLastParam)));
  WriteWord(std::string(name) + std::to_string(number) + FLastDelimeter);
}

void TZoStream::SaveChange(const TZOkwAction& row) {
  const bool inTable = FInTable;
  switch (row.proc) {
    case kwpFont: WriteTranslated("\\f", *FFontTable); break;
    case kwpBackColor: WriteTranslated("\\cb", *FColorTable); break;
    case kwpColor: WriteTranslated(FLastKey, *FColorTable); break;
    case kwpStyle: WriteTranslated("\\s", *FStyleTable); break;
    case kwpCharStyle: WriteTranslated("\\cs", *FStyleTable); break;
    case kwpSectionStyle: WriteTranslated("\\ds", *FStyleTable); break;
    case kwpTableStyle: WriteTranslated("\\ts", *FStyleTable); break;
    case kwpListOverride: WriteListOverride(); break;
    case kwpPlain: WriteWord("\\plain\\f" + FNewDefFont + FLastDelimeter); break;
    case kwpHighlight: WriteTranslated("\\highlight", *FColorTable); break;
    case kwpRow: WriteWord((inTable ? "\\line" : "\\row") + FLastDelimeter); break;
    case kwpNumberingFont: WriteTranslated("\\pnf", *FFontTable); break;
    case kwpPard: WriteWord((inTable ? "\\pard\\intbl" : "\\pard") + FLastDelimeter); break;
    case kwpCellColor:
      if (inTable) {
        DropWord();
      } else {
        WriteTranslated(FLastKey, *FColorTable);
      }
      break;
    default: break;
  }
}

// "\binN" is followed by N bytes of data that are no RTF: they go to the output unchanged, with
// the count of the bytes the fragment really has.
void TZoStream::SaveBinary() {
  int64_t count = 0;
  for (char c : FLastParam) {
    if (c == '-') break;
    count = std::min<int64_t>(count * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
  }
  count = std::min(count, FSize - FPos);
  Write("\\bin" + std::to_string(count) + " ");
  std::string data(static_cast<size_t>(count), '\0');
  FStream.SetPosition(FPos);
  FStream.ReadBuffer(data.data(), count);
  Emit(data);
  FPos += count;
}

void TZoStream::DoBlock(const TZOkwAction& row) {
  if (FPositionStack.empty()) {
    DropWord();
    return;
  }
  // The group's "{" is already in the output when a token before this word was written.
  const bool openWritten = FPreWrite.empty() || FPreWrite.front() != '{';
  const int64_t wordEnd = FPos;
  FPos = FPositionStack.back();
  FPositionStack.pop_back();
  FPreWrite.clear();
  if (row.a == amSkipBlock) {
    SkipBlock();
  } else if (row.a == amSaveBlock) {
    CopyBlock(row.proc == kwpFootnote);
  } else {
    const std::string group = ReadBlock();
    if (row.proc == kwpFontTable) FFontTable->ReadFontTable(group);
    if (row.proc == kwpColorTable) FColorTable->ReadColorTable(group);
    if (row.proc == kwpStyleSheet) FStyleTable->ReadStyleSheet(group);
    if (row.proc == kwpListTable) ReadListTable(group);
    if (row.proc == kwpListOverrideTable) ReadListOverrideTable(group);
  }
  // The group reader may see an end before the word where the tokens did not ("\BIN" is binary
  // data for the tokens only); the input never goes back behind the word.
  FPos = std::max(FPos, wordEnd);
  if (openWritten) {
    Emit("}");
    --FOutDepth;
  }
}

}  // namespace zortf
