#include "cli/settings.h"

#include <array>
#include <string_view>

#include "cli/usage_error.h"
#include "platform/codepage.h"
#include "platform/format_settings.h"

namespace zortf {

namespace {

// --option NAME: the option it adds to the component's options, or removes from them.
struct OptionName {
  std::string_view name;
  TZoRTFOption option;
  bool add;
};

constexpr std::array<OptionName, 7> kOptionNames{{
    {"wmf-compatible", zoGraphicsWmfCompatible, true},
    {"hex-graphics", zoGraphicsBinary, false},
    {"clear-missed-fields", zoClearMissedFields, true},
    {"no-dot-as-colon", zoDotAsColon, false},
    {"numeric-clear-zero", zoNumericFormatClearZero, true},
    {"keep-frtf-par", zoKeepFrtfPar, true},
    {"process-form-fields", zoProcessFormFields, true},
}};

TZoRTFOptions WithOption(TZoRTFOptions options, const std::string& name) {
  for (const auto& o : kOptionNames)
    if (o.name == name) return o.add ? options.With(o.option) : options.Without(o.option);
  throw EUsageError(Utf8ToString("--option " + name + ": unknown option; the options are " + OptionNames()));
}

// The stored text of a Boolean variable (the component's words; "True"/"False" when they are equal).
String BooleanText(const TZoRTF& report, bool truth) {
  if (report.TrueValue() == report.FalseValue()) return truth ? u"True" : u"False";
  return truth ? report.TrueValue() : report.FalseValue();
}

void AddVariable(TZoRTF& report, const TVarOption& v) {
  String text = v.type == zodtBoolean ? BooleanText(report, v.truth) : v.text;
  int i = report.VarList().Add(v.name + u"=" + text);
  report.VarList().SetEntryType(i, v.type);
}

}  // namespace

std::string OptionNames() {
  std::string names;
  for (const auto& o : kOptionNames) {
    if (!names.empty()) names += ", ";
    names += o.name;
  }
  return names;
}

void ApplyProcessSettings(const TCommandLine& cl) {
  try {
    SetAnsiCodePage(cl.codePage.value_or(1252));
  } catch (const Exception& e) {
    throw EUsageError(u"--codepage " + IntToStr(*cl.codePage) + u": " + e.Message());
  }
  if (cl.locale) {
    SetFormatSettingsFromLocale(*cl.locale);
    SetThreadLocale(*cl.locale);
  }
}

void ApplyReportSettings(const TCommandLine& cl, TZoRTF& report) {
  if (cl.locale) report.FormatSettings() = ThreadLocaleFormatSettings();
  if (cl.trueValue) report.SetTrueValue(Utf8ToString(*cl.trueValue));
  if (cl.falseValue) report.SetFalseValue(Utf8ToString(*cl.falseValue));
  if (cl.lang) report.SetLang(static_cast<uint16_t>(*cl.lang));
  if (cl.charset) report.SetCharset(static_cast<uint8_t>(*cl.charset));
  if (cl.unicode) report.SetUnicodeByDefault(true);
  TZoRTFOptions options = report.Options();
  for (const auto& name : cl.options) options = WithOption(options, name);
  report.SetOptions(options);
  for (const auto& v : cl.vars) AddVariable(report, v);
}

}  // namespace zortf
