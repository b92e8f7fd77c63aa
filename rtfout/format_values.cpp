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
#include "report/zortf.h"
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

bool TZoRTF::IsTrueText(const String& value) const {
  return value == FTrueValue || UpperCaseAscii(value) == u"TRUE";
}

String TZoRTF::DatePattern(const TZoFieldFormat& fmt) {
  String pattern = Trim(CmGetString(fmt.NDtStr()));
  if (IsQuotedString(pattern)) return pattern.substr(1, pattern.size() - 2);
  if (!pattern.empty()) return VarByName(pattern).AsString();
  return pattern;
}

namespace {

// The steps after a number is formatted: blanks trimmed, a zero cleared when `clearZero`, and for
// FFIXR and FNUMR the decimal separator `d` replaced by `rSeparator`, or `rTerminator` put in place
// of a fraction of zeros or after a number without one.
void FinishNumberText(String& t, int32_t fmtnumber, bool clearZero, Char d, Char rSeparator, Char rTerminator) {
  TrimInPlace(t);
  if (clearZero && TZoBaseReport::ZeroOut(t)) {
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

void TZoRTF::FormatNumberText(String& t, const TZoFieldFormat& fmt) {
  if (IsBlank(t)) return;
  // The thread's locale does not change within a run; asking for it is slow next to a number.
  if (FThreadDecimalSeparator == 0) FThreadDecimalSeparator = ThreadLocaleFormatSettings().DecimalSeparator;
  const Char d = FThreadDecimalSeparator;
  if (d != u'.') {
    size_t dot = t.find(u'.');
    if (dot != String::npos) t[dot] = d;
  }
  Extended value = 0;
  if (!TryStrToFloat(t, value, FormatSettings())) return;
  const TZoBaseFormatIDs& row = *FormatFunctionById(fmt.fmtnumber);
  t = FloatToStrF(value, row.floatformat, fmt.precision, fmt.decimals, FormatSettings());
  FinishNumberText(t, fmt.fmtnumber, FOptions.Contains(zoNumericFormatClearZero), d, FDecimalRSeparator,
                   FDecimalRTerminator);
}

void TZoRTF::WriteTextValue(const TZoPassContext& ctx, const String& value, const TZoFieldFormat& fmt,
                            const String& sout) {
  const int32_t id = fmt.fmtnumber;
  if (IsFloatFormat(id)) {
    String t = value;
    FormatNumberText(t, fmt);
    WriteValueRun(ctx.langText, t, sout);
  } else if (id == kFIMG) {
    WritePictureFromFile(ctx, value, fmt, sout);
  } else if (id == kFLNK) {
    WriteHyperlink(ctx, value, sout);
  } else if (id == kFDTM) {
    String pattern = DatePattern(fmt);
    WriteValueRun(ctx.langText, FormatDateTime(pattern, StrToDateTime(value, FormatSettings()), FormatSettings()), sout);
  } else if (id == kFBOOL) {
    WriteValueRun(ctx.langText, IsTrueText(value) ? FTrueValue : FFalseValue, sout);
  } else if (id == kFRTF) {
    WriteRtfFragment(ctx, StringToAnsi(value), sout);
  } else {
    WriteValueRun(ctx.langText, value, sout);
  }
}

String TZoRTF::FieldValueText(const TField& field, const TZoFieldFormat& fmt) {
  if (field.DataType() == TFieldType::ftBoolean) return field.AsBoolean() ? FTrueValue : FFalseValue;
  if (IsDateField(field.DataType())) {
    if (fmt.fmtnumber == kFDTM) return FormatDateTime(DatePattern(fmt), field.AsDateTime(), FormatSettings());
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
      if (FThreadDecimalSeparator == 0) FThreadDecimalSeparator = ThreadLocaleFormatSettings().DecimalSeparator;
      const Char written = zortf::FormatSettings().DecimalSeparator;  // AsString's
      if ((written == u'.' ? FThreadDecimalSeparator : written) == FormatSettings().DecimalSeparator) {
        const TZoBaseFormatIDs& row = *FormatFunctionById(fmt.fmtnumber);
        String t = FloatToStrFOfGeneralText(*v, row.floatformat, fmt.precision, fmt.decimals, FormatSettings());
        FinishNumberText(t, fmt.fmtnumber, FOptions.Contains(zoNumericFormatClearZero), FThreadDecimalSeparator,
                         FDecimalRSeparator, FDecimalRTerminator);
        return t;
      }
    }
  String text = field.AsString();
  TrimRightInPlace(text);
  if (IsFloatFormat(fmt.fmtnumber)) {
    FormatNumberText(text, fmt);
  } else if (fmt.fmtnumber == kFDTM) {
    text = FormatDateTime(DatePattern(fmt), StrToDateTime(text, FormatSettings()), FormatSettings());
  } else if (fmt.fmtnumber == kFBOOL) {
    text = IsTrueText(text) ? FTrueValue : FFalseValue;
  }
  return text;
}

void TZoRTF::WriteFieldValue(const TZoPassContext& ctx, const TField& field, TZoFieldFormat fmt, const String& sout) {
  if (fmt.fmtnumber == kFIMG || field.DataType() == TFieldType::ftGraphic) {
    if (fmt.fmtnumber != kFIMG) {
      fmt.fmtnumber = kFIMG;
      fmt.SetImgFmt(0);
    }
    WritePictureFromBlob(ctx, field, fmt, sout);
  } else if (fmt.fmtnumber == kFLNK) {
    WriteHyperlink(ctx, field.AsString(), sout);
  } else if (fmt.fmtnumber == kFRTF) {
    WriteRtfFragment(ctx, StringToAnsi(field.AsString()), sout);
  } else if (const TFieldValue* value = UnformattedValue(field, fmt); value && std::holds_alternative<String>(*value)) {
    // Text and integers are written from where the dataset holds them.
    WriteValueRun(ctx.langText, TrimRightView(std::get<String>(*value)), sout);
  } else if (value && std::holds_alternative<int64_t>(*value)) {
    std::array<Char, 24> text;
    WriteValueRun(ctx.langText, IntegerText(std::get<int64_t>(*value), text), sout);
  } else {
    WriteValueRun(ctx.langText, FieldValueText(field, fmt), sout);
  }
}

void TZoRTF::WriteHyperlink(const TZoPassContext& ctx, const String& v, const String& sout) {
  String target = v, caption;
  size_t bar = v.find(u'|');
  if (bar == 0) {
    target.clear();
  } else if (bar != String::npos) {
    target = v.substr(0, bar);
    caption = v.substr(bar + 1);
  }
  if (caption.empty()) caption = target;
  WriteText(u"{\\field{\\*\\fldinst {\\lang" + ctx.langText + u" HYPERLINK \"" + txt2rtf(LinkTargetText(target)) +
            u"\" }}{\\fldrslt \\lang" + ctx.langText + u" " + txt2rtf(caption) + u"}}" + sout);
}

}  // namespace zortf
