// Text to RTF: the escapes of RTF's special characters, \'hh for the characters 128 to 255, and
// \u with a fallback byte for the others when the component writes Unicode; and the value run,
// the one shape in which a formatted value goes into the document.
#include "platform/codepage.h"
#include "report/base_rtf_report.h"

namespace zortf {

namespace {

bool StandsForItself(Char c) {
  return c < 128 && c != u'\\' && c != u'{' && c != u'}' && c != 9 && c != 11 && c != 12 && c != 13;
}

}  // namespace

String TZoBaseRTFReport::txt2rtf(const String& s) const {
  String out;
  AppendRtfText(out, s);
  return out;
}

void TZoBaseRTFReport::AppendRtfText(String& out, const String& s) const {
  const size_t start = out.size();
  out.reserve(start + s.size() + 8);
  bool wroteUnicode = false;
  std::string fallback;  // the whole text in the code page, computed when first needed
  for (size_t i = 0; i < s.size(); ++i) {
    // Runs of characters that stand for themselves are copied at once.
    size_t plain = i;
    while (plain < s.size() && StandsForItself(s[plain])) ++plain;
    if (plain > i) {
      out.append(s, i, plain - i);
      i = plain - 1;
      continue;
    }
    const Char c = s[i];
    switch (c) {
      case 9: out += u"\\tab "; continue;
      case 11: out += u"\\line "; continue;
      case 12: out += u"\\page "; continue;
      case 13: out += u"\\par "; continue;
      case u'\\': out += u"\\\\"; continue;
      case u'{': out += u"\\{"; continue;
      case u'}': out += u"\\}"; continue;
      default: break;
    }
    if (c >= 128 && c <= 255) {
      out += u"\\'";
      out += IntToHex(c, 2);
    } else if (c > 255 && FUnicodeByDefault) {
      if (fallback.empty()) fallback = StringToAnsi(s);
      out += u"\\u" + IntToStr(static_cast<int16_t>(c)) + u" \\'" +
             IntToHex(static_cast<unsigned char>(fallback[i]), 2);
      wroteUnicode = true;
    } else {
      out += c;
    }
  }
  if (wroteUnicode) {
    out.insert(start, u"{\\uc1 ");
    out += u'}';
  }
}

String TZoBaseRTFReport::ValueRun(const String& langText, const String& value, const String& residual) const {
  String out;
  AppendValueRun(out, langText, value, residual);
  return out;
}

void TZoBaseRTFReport::AppendValueRun(String& out, const String& langText, const String& value,
                                      const String& residual) const {
  out += u"\\lang";
  out += langText;
  out += u' ';
  AppendRtfText(out, value);
  out += residual;
}

void TZoBaseRTFReport::WriteValueRun(const String& langText, const String& value, const String& residual) {
  FRunText.clear();
  AppendValueRun(FRunText, langText, value, residual);
  WriteText(FRunText);
}

}  // namespace zortf
