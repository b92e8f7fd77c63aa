// Writing a value under a tag's format record: numbers in four notations and the accounting
// style, dates by pattern, Booleans as the component's words, hyperlinks; pictures and RTF
// fragments are handed to their writers.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/codepage.h"
#include "platform/date_time.h"
#include "platform/float_convert.h"
#include "platform/format_settings.h"
#include "expr/expression_host.h"
#include "expr/report_variables.h"
#include "program/command_stream.h"
#include "rtfout/document_writer.h"
#include "rtfout/text_to_rtf.h"
#include "program/format_table.h"

namespace zortf {

namespace {

constexpr int32_t kFIMG = 5;
constexpr int32_t kFLNK = 6;
constexpr int32_t kFFIXR = 7;
constexpr int32_t kFNUMR = 8;
constexpr int32_t kFDTM = 9;
constexpr int32_t kFBOOL = 10;
constexpr int32_t kFRTF = 11;

bool IsFloatFormat(int32_t id) {
  const TZoBaseFormatIDs* row = FormatFunctionById(id);
  return row && row->isfloat;
}

bool IsDateField(TFieldType t) { return t == TFieldType::ftDate || t == TFieldType::ftDateTime; }

// The value of a field that goes into the document as AsString writes it, trailing blanks removed:
// a value under a format that does not change it, of a type without a text of its own; none
// otherwise.
const TFieldValue* UnformattedValue(const TField& field, const TZoFieldFormat& fmt) {
  if (field.DataType() == TFieldType::ftBoolean || IsDateField(field.DataType()) || IsFloatFormat(fmt.fmtnumber) ||
      fmt.fmtnumber == kFDTM || fmt.fmtnumber == kFBOOL)
    return nullptr;
  return &field.Value();
}

// IntToStr(value) in `text`, without a string of its own.
StringView IntegerText(int64_t value, std::array<Char, 24>& text) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::copy(static_cast<const char*>(digits), end, text.begin());
  return StringView(text.data(), static_cast<size_t>(end - digits));
}

// The characters of a hyperlink's target that are written as a URL writes them (%hh): the quote,
// which would end the target's quoted argument in the HYPERLINK instruction and let the rest of the
// value add switches; the backslash, an escape to some readers (Word) and a plain character to
// others (LibreOffice), so that a target with one is a different link to each and one at its end
// escapes the closing quote; and tab, line feed, vertical tab, form feed and carriage return, which
// would become tabs, line and paragraph marks inside the instruction. The rest is txt2rtf's.
bool PercentEncodedInLinkTarget(Char c) { return c == u'"' || c == u'\\' || (c >= 9 && c <= 13); }

// The target with those characters as %hh, in upper-case hexadecimal digits.
String LinkTargetText(const String& target) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String text;
  text.reserve(target.size());
  for (const Char c : target) {
    if (PercentEncodedInLinkTarget(c)) {
      text += u'%';
      text += kHex[c >> 4];
      text += kHex[c & 15];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

bool ZeroOut(StringView s) {
  for (Char c : s)
    if (c >= u'1' && c <= u'9') return false;
  return true;
}

void TZoDocumentWriter::BeginRun() {
  threadDecimalSeparator_ = 0;
  pictureFilesRead_.clear();
  pictureFilesNotLoaded_.clear();
}

Char TZoDocumentWriter::ThreadDecimalSeparator() {
  if (threadDecimalSeparator_ == 0) threadDecimalSeparator_ = ThreadLocaleFormatSettings().DecimalSeparator;
  return threadDecimalSeparator_;
}

void TZoDocumentWriter::WriteText(StringView s) {
  if (s.empty()) return;
  textBytes_.clear();
  AppendAnsi(s, textBytes_);
  Out().WriteBytes(textBytes_);
}

void TZoDocumentWriter::WriteValueRun(StringView langText, StringView value, StringView residual) {
  // Built in storage kept for the next value, and written at once.
  const size_t n = PutValueRun(runBytes_, langText, value, residual, FormOf(settings_));
  Out().WriteBuffer(runBytes_.data(), static_cast<int64_t>(n));
}

bool TZoDocumentWriter::IsTrueText(const String& value) const {
  return value == host_.TrueValue() || UpperCaseAscii(value) == u"TRUE";
}

String TZoDocumentWriter::DatePattern(const TZoFieldFormat& fmt) {
  String pattern = Trim(stream_.StringAt(fmt.NDtStr()));
  if (host_.IsQuotedString(pattern)) return pattern.substr(1, pattern.size() - 2);
  // A pair of quotes with nothing inside is an empty pattern, as no pattern at all: no variable
  // can have that name.
  if (pattern.size() == 2 && host_.IsQuoteChar(pattern[0]) && host_.IsClosingQuote(pattern[0], pattern[1])) return {};
  if (!pattern.empty()) {
    variable_.SetVarName(pattern);
    return variable_.AsString();
  }
  return pattern;
}

namespace {

// The steps after a number is formatted: blanks trimmed, a zero cleared when `clearZero`, and for
// FFIXR and FNUMR the decimal separator `d` replaced by `rSeparator`, or `rTerminator` put in place
// of a fraction of zeros or after a number without one.
void FinishNumberText(String& t, int32_t fmtnumber, bool clearZero, Char d, Char rSeparator, Char rTerminator) {
  TrimInPlace(t);
  if (clearZero && ZeroOut(t)) {
    t.clear();
    return;
  }
  if (fmtnumber != kFFIXR && fmtnumber != kFNUMR) return;
  size_t p = t.find(d);
  if (p == String::npos) {
    t += rTerminator;
    return;
  }
  t[p] = rSeparator;
  if (p + 1 < t.size() && t.find_first_not_of(u'0', p + 1) == String::npos) {
    t.resize(p);
    t += rTerminator;
  }
}

}  // namespace

void TZoDocumentWriter::FormatNumberText(String& t, const TZoFieldFormat& fmt) {
  if (IsBlank(t)) return;
  const Char d = ThreadDecimalSeparator();
  if (d != u'.') {
    size_t dot = t.find(u'.');
    if (dot != String::npos) t[dot] = d;
  }
  Extended value = 0;
  const TFormatSettings& fs = settings_.formatSettings;
  if (!TryStrToFloat(t, value, fs)) return;
  const TZoBaseFormatIDs& row = *FormatFunctionById(fmt.fmtnumber);
  t = FloatToStrF(value, row.floatformat, fmt.precision, fmt.decimals, fs);
  FinishNumberText(t, fmt.fmtnumber, settings_.options.Contains(zoNumericFormatClearZero), d,
                   settings_.decimalRSeparator, settings_.decimalRTerminator);
}

void TZoDocumentWriter::WriteTextValue(StringView langText, const String& value, const TZoFieldFormat& fmt,
                                       const String& sout) {
  const TFormatSettings& fs = settings_.formatSettings;
  const int32_t id = fmt.fmtnumber;
  if (IsFloatFormat(id)) {
    String t = value;
    FormatNumberText(t, fmt);
    WriteValueRun(langText, t, sout);
  } else if (id == kFIMG) {
    WritePictureFromFile(value, fmt, sout);
  } else if (id == kFLNK) {
    WriteHyperlink(langText, value, sout);
  } else if (id == kFDTM) {
    String pattern = DatePattern(fmt);
    WriteValueRun(langText, FormatDateTime(pattern, StrToDateTime(value, fs), fs), sout);
  } else if (id == kFBOOL) {
    WriteValueRun(langText, IsTrueText(value) ? host_.TrueValue() : host_.FalseValue(), sout);
  } else if (id == kFRTF) {
    WriteRtfFragment(StringToAnsi(value), sout);
  } else {
    WriteValueRun(langText, value, sout);
  }
}

String TZoDocumentWriter::FieldValueText(const TField& field, const TZoFieldFormat& fmt) {
  const TFormatSettings& fs = settings_.formatSettings;
  if (field.DataType() == TFieldType::ftBoolean) return field.AsBoolean() ? host_.TrueValue() : host_.FalseValue();
  if (IsDateField(field.DataType())) {
    if (fmt.fmtnumber == kFDTM) return FormatDateTime(DatePattern(fmt), field.AsDateTime(), fs);
    String text = field.AsString();
    size_t blank = text.find(u' ');
    if (blank != String::npos && blank >= 8) text.resize(blank);
    return text;
  }
  if (IsFloatFormat(fmt.fmtnumber))
    if (const double* v = std::get_if<double>(&field.Value()); v && std::isfinite(*v)) {
      // FormatNumberText of the field's text reads back the number the text was written from (15
      // significant digits) when the separator it writes is the one it reads: then formatted from
      // the value, without the text.
      const Char threadSeparator = ThreadDecimalSeparator();
      const Char written = zortf::FormatSettings().DecimalSeparator;  // AsString's
      if ((written == u'.' ? threadSeparator : written) == fs.DecimalSeparator) {
        const TZoBaseFormatIDs& row = *FormatFunctionById(fmt.fmtnumber);
        String t = FloatToStrFOfGeneralText(*v, row.floatformat, fmt.precision, fmt.decimals, fs);
        FinishNumberText(t, fmt.fmtnumber, settings_.options.Contains(zoNumericFormatClearZero), threadSeparator,
                         settings_.decimalRSeparator, settings_.decimalRTerminator);
        return t;
      }
    }
  String text = field.AsString();
  TrimRightInPlace(text);
  if (IsFloatFormat(fmt.fmtnumber)) {
    FormatNumberText(text, fmt);
  } else if (fmt.fmtnumber == kFDTM) {
    text = FormatDateTime(DatePattern(fmt), StrToDateTime(text, fs), fs);
  } else if (fmt.fmtnumber == kFBOOL) {
    text = IsTrueText(text) ? host_.TrueValue() : host_.FalseValue();
  }
  return text;
}

void TZoDocumentWriter::WriteFieldValue(StringView langText, const TField& field, TZoFieldFormat fmt,
                                        const String& sout) {
  if (fmt.fmtnumber == kFIMG || field.DataType() == TFieldType::ftGraphic) {
    if (fmt.fmtnumber != kFIMG) {
      fmt.fmtnumber = kFIMG;
      fmt.SetImgFmt(0);
    }
    WritePictureFromBlob(field, fmt, sout);
  } else if (fmt.fmtnumber == kFLNK) {
    WriteHyperlink(langText, field.AsString(), sout);
  } else if (fmt.fmtnumber == kFRTF) {
    WriteRtfFragment(StringToAnsi(field.AsString()), sout);
  } else if (const TFieldValue* value = UnformattedValue(field, fmt); value && std::holds_alternative<String>(*value)) {
    // Text and integers are written from where the dataset holds them.
    WriteValueRun(langText, TrimRightView(std::get<String>(*value)), sout);
  } else if (value && std::holds_alternative<int64_t>(*value)) {
    std::array<Char, 24> text;
    WriteValueRun(langText, IntegerText(std::get<int64_t>(*value), text), sout);
  } else {
    WriteValueRun(langText, FieldValueText(field, fmt), sout);
  }
}

void TZoDocumentWriter::WriteHyperlink(StringView langText, const String& v, const String& sout) {
  String target = v, caption;
  size_t bar = v.find(u'|');
  if (bar == 0) {
    target.clear();
  } else if (bar != String::npos) {
    target = v.substr(0, bar);
    caption = v.substr(bar + 1);
  }
  if (caption.empty()) caption = target;
  String text = u"{\\field{\\*\\fldinst {\\lang";
  text += langText;
  text += u" HYPERLINK \"";
  AppendRtfText(text, LinkTargetText(target), FormOf(settings_));
  text += u"\" }}{\\fldrslt \\lang";
  text += langText;
  text += u' ';
  AppendRtfText(text, caption, FormOf(settings_));
  text += u"}}";
  text += sout;
  WriteText(text);
}

}  // namespace zortf
