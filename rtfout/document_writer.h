// TZoDocumentWriter: writes values into the document being made. A value arrives with its tag's
// format record and residual RTF and leaves as RTF: numbers in four notations and the accounting
// style, dates by pattern, Booleans as the report's words, hyperlinks, pictures, RTF fragments
// merged with their tables.
//
// The writer owns no setting. The report's properties decide how values are written, and an
// application may change them between runs or from an event during one, so the writer reads them
// where the report keeps them, through the references it is made with. What it owns is what one
// run of writing needs: the byte storage kept from value to value, the thread's decimal
// separator taken once, and the names of the picture files it read or could not load.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/limits.h"
#include "core/zo_types.h"
#include "platform/dataset.h"
#include "platform/format_settings.h"
#include "platform/picture.h"
#include "platform/stream.h"
#include "platform/ustring.h"
#include "program/row_content.h"
#include "rtfout/colors.h"
#include "rtfout/image_format.h"
#include "rtfout/list_tables.h"
#include "rtfout/picture_group.h"
#include "rtfout/table_lists.h"
#include "rtfout/text_to_rtf.h"

namespace zortf {

class TZoCommandStream;
class TZoExpressionHost;
class TZoReportVariable;

// The application's say over a picture's format: it may change the format, or put another object
// in its place.
using TZoOnImageFormat = std::function<void(int FormatIndex, std::unique_ptr<TZoImageFormat>& ImageFormat)>;

// The report's settings that decide how a value is written, read where the report keeps them.
struct TZoWriterSettings {
  const TZoRTFOptions& options;
  // The report's format settings: how value texts read as numbers and dates, and how they are
  // formatted.
  const TFormatSettings& formatSettings;
  // What FFIXR and FNUMR put in place of the decimal separator, and of a fraction of zeros.
  const Char& decimalRSeparator;
  const Char& decimalRTerminator;
  // \u for the characters above 255 (UnicodeByDefault), and for all above 127 when the template's
  // fonts declare several character sets.
  const bool& unicode;
  const bool& multiScript;
  const TZoLimits& limits;
  // The folder picture files must lie in (empty: any), the picture format event, and the palette
  // a picture's border colour is taken from.
  const String& pictureDir;
  // The template's file: a picture named relative to it is found beside it.
  const String& templateFile;
  const TZoOnImageFormat& onImageFormat;
  const TZoColorArray& palette;
  // Whether the output is inside a table row, which decides what a fragment's table words do.
  const bool& inTable;
};

// How the settings write the characters above 127.
inline TextForm FormOf(const TZoWriterSettings& settings) {
  return settings.multiScript ? TextForm::kAllUnicode : settings.unicode ? TextForm::kUnicode : TextForm::kCodePage;
}

// Where one run writes: the output stream and the header-table lists that values add to. The
// report creates them per run; the writer follows the pointers it is given the places of.
struct TZoWriterTargets {
  TStream*& output;
  std::unique_ptr<TZoFontStringList>& fonts;
  std::unique_ptr<TZoColorStringList>& colors;
  std::unique_ptr<TStringList>& styles;
  std::unique_ptr<TZoListTables>& lists;
};

// True when no character of s is a digit other than '0': the number text that zoNumericFormatClearZero
// clears.
bool ZeroOut(StringView s);

class TZoDocumentWriter {
 public:
  // host gives the report's true and false texts and its quote rule; variable is the report's
  // variable accessor, which an FDTM pattern naming a variable re-targets; stream holds the
  // pooled texts that format records name.
  TZoDocumentWriter(TZoExpressionHost& host, TZoReportVariable& variable, const TZoCommandStream& stream,
                    TZoWriterSettings settings, TZoWriterTargets targets)
      : host_(host), variable_(variable), stream_(stream), settings_(settings), targets_(targets) {}
  TZoDocumentWriter(const TZoDocumentWriter&) = delete;
  TZoDocumentWriter& operator=(const TZoDocumentWriter&) = delete;

  // Forgets what the last run learnt: the thread's separator, the picture files read.
  void BeginRun();
  // The picture files the run has read, by the names the template or the data gave them.
  const std::set<String>& PictureFilesRead() const { return pictureFilesRead_; }
  // The picture files the run could not load, each with the reason of its first failure; the
  // document shows "#Can't load file NAME" in their places. The file as it was looked for: the
  // name as given, or beside the template when found there.
  const std::map<String, String>& PictureFilesNotLoaded() const { return pictureFilesNotLoaded_; }

  // Text in the code page's bytes.
  void WriteText(StringView s);
  // \lang, the language number, a blank, the value's RTF, then the residual RTF.
  void WriteValueRun(StringView langText, StringView value, StringView residual);

  // A value's text under the format record `fmt`, then the residual RTF `sout`.
  void WriteTextValue(StringView langText, const String& value, const TZoFieldFormat& fmt, const String& sout);
  // A field's value under `fmt`; a picture field, or any field under FIMG, is written as a picture.
  void WriteFieldValue(StringView langText, const TField& field, TZoFieldFormat fmt, const String& sout);
  String FieldValueText(const TField& field, const TZoFieldFormat& fmt);
  // A number's text formatted for the float format `fmt` names; a text that is no number stays.
  void FormatNumberText(String& t, const TZoFieldFormat& fmt);
  // "target|caption" (or one of them) as a HYPERLINK field.
  void WriteHyperlink(StringView langText, const String& v, const String& sout);
  // The FDTM pattern of a format record: a quoted literal's inside (empty for a pair of quotes
  // alone), or the named variable's text.
  String DatePattern(const TZoFieldFormat& fmt);
  bool IsTrueText(const String& value) const;

  // Pictures (rtfout/picture_output.cpp).
  void WritePictureFromFile(const String& named, const TZoFieldFormat& fmt, const String& sout);
  void WritePictureFromBlob(const TField& field, const TZoFieldFormat& fmt, const String& sout);
  // A picture an application's function returned, written for the tag's format.
  void WritePictureObject(TPicture& picture, const TZoFieldFormat& fmt, const String& sout);
  // The {\pict group of a picture: a Windows metafile, or an enhanced one.
  void WriteWmfPicture(const TPicture& picture, const TZoFieldFormat& fmt);
  void WriteEmfPicture(const TPicture& picture, const TZoFieldFormat& fmt);

  // RTF (rtfout/fragment_output.cpp): a fragment (bytes) merged into the document with its
  // tables, then the residual RTF; a function's RTF result, the stream's bytes from its start,
  // unchanged, then the residual RTF.
  void WriteRtfFragment(const std::string& rtf, const String& sout);
  void WriteRtfStream(TStream& rtf, const String& sout);

 private:
  TStream& Out() const { return *targets_.output; }
  // The thread's decimal separator, asked for once a run: the locale does not change within one,
  // and asking is slow next to formatting a number.
  Char ThreadDecimalSeparator();
  void WritePictureGroup(const TPicture& picture, const TZoFieldFormat& fmt, TZoPictureForm form);

  TZoExpressionHost& host_;
  TZoReportVariable& variable_;
  const TZoCommandStream& stream_;
  TZoWriterSettings settings_;
  TZoWriterTargets targets_;
  Char threadDecimalSeparator_ = 0;
  std::set<String> pictureFilesRead_;
  std::map<String, String> pictureFilesNotLoaded_;
  std::string textBytes_;
  std::string runBytes_;
};

}  // namespace zortf
