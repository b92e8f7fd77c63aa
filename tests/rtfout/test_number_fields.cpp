// Float fields under the number formats: a field's number is written as the text its value reads as
// (AsString), formatted; the same document as when the field holds that text, whatever the decimal
// separators of the process and of the component and the clearing of zeros.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "render_support.h"

using namespace zortf;

namespace {

constexpr std::string_view kTemplate =
    "{\\rtf1 \\\\SCAN(T)\\\\[\\\\FFIX(T:V,2)\\\\|\\\\FFIX(T:V,0)\\\\|\\\\FFIXR(T:V,2)\\\\|\\\\FNUM(T:V,1)\\\\|"
    "\\\\FNUMR(T:V,3)\\\\|\\\\FEXP(T:V,4)\\\\|\\\\FCUR(T:V,2)\\\\]\\\\ENDSCAN\\\\}";

const double kValues[] = {2.675,    0.125,  -0.005, 1234567.891, 1e20,  123456789012345.67, 0.1 + 0.2,
                          -0.0,     5e-7,   99.995, 1.0 / 3,     1e-30, 987654321.5,        -42};

// The values in a float field, and in a text field holding what AsString makes of each.
std::unique_ptr<TMemDataSet> Numbers(bool asText) {
  TMemDataSet numbers(u"T", {{u"V", TFieldType::ftFloat}});
  auto text = std::make_unique<TMemDataSet>(u"T", std::vector<TColumnDef>{{u"V", TFieldType::ftString}});
  for (const double v : kValues) {
    numbers.AppendRecord({v});
    numbers.Last();
    text->AppendRecord({numbers.Fields(0)->AsString()});
  }
  if (asText) return text;
  auto floats = std::make_unique<TMemDataSet>(u"T", std::vector<TColumnDef>{{u"V", TFieldType::ftFloat}});
  for (const double v : kValues) floats->AppendRecord({v});
  return floats;
}

std::string Render(Char processSeparator, Char componentSeparator, bool clearZero, bool asText) {
  TFormatSettings& process = zortf::FormatSettings();
  const TFormatSettings saved = process;
  process.DecimalSeparator = processSeparator;
  TZoRTF report;
  report.FormatSettings().DecimalSeparator = componentSeparator;
  report.FormatSettings().ThousandSeparator = componentSeparator == u',' ? u'.' : u',';
  if (clearZero) report.SetOptions(report.Options().With(zoNumericFormatClearZero));
  auto data = Numbers(asText);
  data->First();
  std::string out = zortf_test::Render(report, kTemplate, {data.get()});
  process = saved;
  return out;
}

TEST(NumberFields, AreFormattedAsTheTextTheirValueReadsAs) {
  for (const Char process : {u'.', u','})
    for (const Char component : {u'.', u','})
      for (const bool clearZero : {false, true}) {
        SCOPED_TRACE(std::string("process ") + static_cast<char>(process) + ", component " +
                     static_cast<char>(component) + (clearZero ? ", zeros cleared" : ""));
        EXPECT_EQ(Render(process, component, clearZero, false), Render(process, component, clearZero, true));
      }
}

// The figures themselves, under the default settings: 2.675 reads as "2.675" and rounds half away
// from zero at its third digit; 99.995 too, but 0.1 + 0.2 reads as "0.3".
TEST(NumberFields, FixedFormsRoundTheFifteenDigitText) {
  const std::string out = Render(u'.', u'.', false, false);
  for (const char* record :
       {"[\\lang0 2.68|\\lang0 3|\\lang0 2-68|\\lang0 2.7|\\lang0 2-675|\\lang0 2.67500000000000000E+0000|\\lang0 $2.68]",
        "[\\lang0 100.00|\\lang0 100|\\lang0 100=|\\lang0 100.0|\\lang0 99-995|\\lang0 9.99950000000000000E+0001|"
        "\\lang0 $100.00]",
        "[\\lang0 0.30|\\lang0 0|\\lang0 0-30|\\lang0 0.3|\\lang0 0-300|\\lang0 3.00000000000000000E-0001|\\lang0 $0.30]"})
    EXPECT_NE(out.find(record), std::string::npos) << record << "\n" << out;
}

}  // namespace
