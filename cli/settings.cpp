#include "cli/settings.h"

#include "cli/usage_error.h"
#include "expr/report_variables.h"
#include "platform/codepage.h"
#include "platform/float_convert.h"
#include "platform/format_settings.h"

namespace zortf {

namespace {

TZoRTFOptions WithOption(TZoRTFOptions options, const std::string& name) {
  if (auto with = WithOptionName(options, name)) return *with;
  throw EUsageError(Utf8ToString("--option " + name + ": unknown option; the options are " + OptionNames()));
}

// A number given on the command line is written with ".", whatever the locale.
Extended CommandLineNumber(const String& text) {
  TFormatSettings dot;
  dot.DecimalSeparator = u'.';
  return StrToFloat(text, dot);
}

void AddVariable(TZoRTF& report, const TVarOption& v) {
  switch (v.type) {
    case zodtBoolean: report.CreateVar(v.name, v.truth); break;
    case zodtNumber: report.CreateVar(v.name, CommandLineNumber(v.text)); break;
    case zodtDateTime: report.CreateVarDate(v.name, ZoParseDate(v.text), true); break;
    default: report.CreateVar(v.name, v.text); break;
  }
}

}  // namespace

void ApplyProcessSettings(const TCommandLine& cl) {
  try {
    SetAnsiCodePage(cl.codePage.value_or(1252));
  } catch (const Exception& e) {
    throw EUsageError(u"--codepage " + IntToStr(*cl.codePage) + u": " + e.Message());
  }
  if (cl.locale) {
    if (!IsKnownLocale(*cl.locale)) throw EUsageError(u"--locale " + Utf8ToString(*cl.locale) + u": no such locale");
    SetFormatSettingsFromLocale(*cl.locale);
    SetThreadLocale(*cl.locale);
  }
}

void ApplyReportSettings(const TCommandLine& cl, TZoRTF& report) {
  if (cl.locale) report.FormatSettings() = report.RtfFormatSettings() = ThreadLocaleFormatSettings();
  if (cl.trueValue) report.SetTrueValue(Utf8ToString(*cl.trueValue));
  if (cl.falseValue) report.SetFalseValue(Utf8ToString(*cl.falseValue));
  if (cl.lang) report.SetLang(static_cast<uint16_t>(*cl.lang));
  if (cl.charset) report.SetCharset(static_cast<uint8_t>(*cl.charset));
  if (cl.codePage) report.SetCodePage(*cl.codePage);
  if (cl.unicode) report.SetUnicodeByDefault(true);
  if (cl.pictureDir) report.SetPictureDir(Utf8ToString(*cl.pictureDir));
  if (cl.maxOutput) report.SetMaxOutputSize(*cl.maxOutput);
  TZoRTFOptions options = report.Options();
  for (const auto& name : cl.options) options = WithOption(options, name);
  report.SetOptions(options);
  for (const auto& v : cl.vars) AddVariable(report, v);
}

}  // namespace zortf
