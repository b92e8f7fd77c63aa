// Report variables: the list, named handles and local values, the stored texts and their
// conversions, the component's variable operations and every message of the Part.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expr/report_variables.h"
#include "platform/component_stream.h"
#include "platform/date_time.h"
#include "platform/float_convert.h"
#include "platform/format_settings.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// Every test leaves the process-wide settings and the thread locale as it found them.
class ReportVariables : public ::testing::Test {
 protected:
  // Start from the US English settings everywhere, whatever the user's locale.
  void SetUp() override {
    saved_ = FormatSettings();
    UseLocale("C");
  }
  void TearDown() override {
    FormatSettings() = saved_;
    SetThreadLocale("");
  }
  // Process-wide settings and the thread locale both from one locale; a component (and so its
  // accessor) created afterwards takes its variables' decimal separator from it.
  static void UseLocale(const char* name) {
    SetFormatSettingsFromLocale(name);
    SetThreadLocale(name);
  }
  TFormatSettings saved_;
};

// The entries and their type objects, to show that a failure changed nothing.
struct Snapshot {
  std::vector<String> texts;
  std::vector<const TObject*> objects;
  std::vector<TZoDataType> types;
  explicit Snapshot(const TZoVarList& l) {
    for (int i = 0; i < l.Count(); ++i) {
      texts.push_back(l.Strings(i));
      objects.push_back(l.Objects(i));
      types.push_back(l.EntryType(i));
    }
  }
  bool operator==(const Snapshot&) const = default;
};

// ---- Lookup ----------------------------------------------------------------------------------------

TEST_F(ReportVariables, GetVarNumberIsOneBasedAndIgnoresAsciiCase) {
  TZoRTF r;
  r.CreateVar(u"First", u"a");
  r.CreateVar(u"Total", 0.0);
  EXPECT_EQ(r.GetVarNumber(u"First"), 1);
  EXPECT_EQ(r.GetVarNumber(u"Total"), 2);
  EXPECT_EQ(r.GetVarNumber(u"tOTAL"), 2);
  EXPECT_EQ(r.GetVarNumber(u"Missing"), 0);
  EXPECT_EQ(r.GetVarNumber(u""), 0);
}

TEST_F(ReportVariables, GetVarNumberDoesNotTrimSoALeadingBlankMakesASecondTotal) {
  TZoRTF r;
  r.CreateVar(u"Total", u"first");
  EXPECT_EQ(r.GetVarNumber(u" Total"), 0);
  EXPECT_EQ(r.GetVarNumber(u"Total "), 0);
  r.CreateVar(u" Total", u"second");  // the existence test does not see Total
  ASSERT_EQ(r.VarList().Count(), 2);
  EXPECT_EQ(r.VarList().Strings(1), u"Total=second") << "the entry stores the name trimmed";
  EXPECT_EQ(r.GetVarNumber(u"Total"), 1) << "the first of the two wins";
  EXPECT_EQ(r.VarByName(u"Total").AsString(), u"first");
}

TEST_F(ReportVariables, EntriesWithoutNameNeverMatch) {
  TZoRTF r;
  r.VarList().Add(u"Total");     // no "="
  r.VarList().Add(u"=Total");    // begins with "="
  r.VarList().Add(u"==");
  EXPECT_EQ(r.GetVarNumber(u"Total"), 0);
  EXPECT_EQ(r.GetVarNumber(u""), 0);
  // The name is the text before the first "=": "A=B=C" is A with the text B=C.
  r.VarList().Add(u"A=B=C");
  EXPECT_EQ(r.GetVarNumber(u"A"), 4);
  EXPECT_EQ(r.GetVarNumber(u"A=B"), 0);
  EXPECT_EQ(r.VarByName(u"a").AsString(), u"B=C");
}

TEST_F(ReportVariables, OnlyAsciiLettersCompareWithoutCase) {
  TZoRTF r;
  r.CreateVar(u"\u00E9t\u00E9", u"summer");
  EXPECT_EQ(r.GetVarNumber(u"\u00E9T\u00E9"), 1);
  EXPECT_EQ(r.GetVarNumber(u"\u00C9T\u00C9"), 0);
}

// ---- The accessor ------------------------------------------------------------------------------------

TEST_F(ReportVariables, VarByNameReturnsTheOneAccessorRetargeted) {
  TZoRTF r;
  r.CreateVar(u"A", u"alpha");
  r.CreateVar(u"B", u"beta");
  TZoReportVariable& a = r.VarByName(u"A");
  EXPECT_FALSE(a.Local());
  EXPECT_EQ(a.Name(), u"A");
  EXPECT_EQ(a.AsString(), u"alpha");
  TZoReportVariable& b = r.VarByName(u"B");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.AsString(), u"beta") << "a second call re-targets the handle the first returned";
}

TEST_F(ReportVariables, VarByNameOfAMissingNameCreatesNothingAndFailsOnUse) {
  TZoRTF r;
  TZoReportVariable& v = r.VarByName(u"Nope");
  EXPECT_EQ(v.Name(), u"Nope");
  EXPECT_EQ(r.VarList().Count(), 0);
  EXPECT_THROW_MSG(v.AsString(), EIOError, u"Get variable: report variable not found: Nope");
  EXPECT_EQ(r.VarList().Count(), 0);
}

TEST_F(ReportVariables, TotalWrittenThroughVarByNameKeepsTheNameAsWritten) {
  for (const char* locale : {"C", "en_US", "de_DE", "ru_RU"}) {
    SCOPED_TRACE(locale);
    UseLocale(locale);
    TZoRTF r;
    r.CreateVar(u"Total", 0.0);
    EXPECT_EQ(r.VarList().Strings(0), u"Total=0");
    r.VarByName(u"TOTAL").SetAsFloat(12.5);
    ASSERT_EQ(r.VarList().Count(), 1);
    EXPECT_EQ(r.VarList().Strings(0), u"TOTAL=12.5");
    EXPECT_EQ(r.VarList().EntryType(0), zodtNumber);
    EXPECT_EQ(r.VarByName(u"total").DataType(), zodtNumber);
    EXPECT_EQ(r.VarByName(u"total").AsFloat(), 12.5L);
  }
}

// A number stored into the list is read back as its text reads, and every reader of the list sees
// the text, though it is made only when read: a handle's readers before the text is made, the list's
// readers (and replacing the entry's object) make it.
TEST_F(ReportVariables, StoredNumberReadsAsItsTextBeforeAndAfterTheTextIsMade) {
  const Extended values[] = {12.5L, 0.1L + 0.2L, 1e15L, 1e16L, -1234567.25L, 0.00001L, 1e300L, 7};
  for (const char* locale : {"C", "de_DE", "ar_EG"}) {
    UseLocale(locale);
    for (const Extended x : values) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(static_cast<double>(x)));
      TZoRTF r;
      r.CreateVar(u"Total", 0.0);
      TZoReportVariable local(nullptr);  // the text written at once
      local.SetAsFloat(x);
      const String text = u"TOTAL=" + ZoNumberText(x, ThreadLocaleFormatSettings().DecimalSeparator);

      TZoReportVariable& total = r.VarByName(u"TOTAL");
      total.SetAsFloat(x);
      EXPECT_EQ(total.IntegerValue(), local.IntegerValue());
      EXPECT_EQ(total.AsFloat(), local.AsFloat());
      EXPECT_EQ(r.GetVarNumber(u"total"), 1);
      EXPECT_EQ(r.VarList().Values(u"Total"), text.substr(6));
      EXPECT_EQ(total.IntegerValue(), local.IntegerValue());
      EXPECT_EQ(total.AsFloat(), local.AsFloat());

      total.SetAsFloat(x);
      TZoVarList copy;
      copy.AssignStrings(r.VarList());
      EXPECT_EQ(copy.Strings(0), text);
      total.SetAsFloat(x);
      EXPECT_EQ(r.VarList().IndexOf(text), 0);
      total.SetAsFloat(x);
      r.VarList().SetObject(0, nullptr);
      EXPECT_EQ(r.VarList().Strings(0), text);
      EXPECT_EQ(r.VarList().EntryType(0), zodtUnknown);
      total.SetAsFloat(x);
      EXPECT_EQ(r.VarList().Strings(0), text);
      EXPECT_EQ(r.VarList().EntryType(0), zodtNumber);
    }
  }
}

TEST_F(ReportVariables, NumberReadsWithTheThreadLocaleSeparator) {
  // The accessor takes its settings from the thread locale when the component is created.
  SetThreadLocale("de_DE");
  TZoRTF r;
  r.CreateVar(u"Total", 0.0);
  r.VarByName(u"TOTAL").SetAsFloat(12.5);
  EXPECT_EQ(r.VarList().Strings(0), u"TOTAL=12.5");
  EXPECT_EQ(r.VarByName(u"Total").AsString(), u"12,5");
  SetThreadLocale("C");

  TZoRTF dotted;  // a "." separator: the text as stored
  dotted.CreateVar(u"Total", 12.5);
  EXPECT_EQ(dotted.VarByName(u"Total").AsString(), u"12.5");
}

TEST_F(ReportVariables, ASecondThreadLocaleChangeDoesNotReachAnExistingVariable) {
  SetThreadLocale("de_DE");
  TZoRTF r;
  SetThreadLocale("C");
  r.CreateVar(u"X", -0.5);
  EXPECT_EQ(r.VarByName(u"X").AsString(), u"-0,5");
}

// ---- Numbers -----------------------------------------------------------------------------------------

TEST_F(ReportVariables, EmptyOrBlankTextReadsZero) {
  TZoRTF r;
  for (const char16_t* text : {u"", u"   ", u"\t"}) {
    SCOPED_TRACE(Utf8(text));
    TZoReportVariable v(&r);
    v.SetLocal(true);
    v.SetAsString(text);
    EXPECT_EQ(v.AsFloat(), 0.0L);
    EXPECT_EQ(v.AsInteger(), 0);
  }
  r.VarList().Add(u"Empty=");
  EXPECT_EQ(r.VarByName(u"Empty").AsFloat(), 0.0L);
  EXPECT_EQ(r.VarByName(u"Empty").AsInteger(), 0);
}

TEST_F(ReportVariables, AsIntegerOfADecimalRaisesTheConversionError) {
  TZoRTF r;
  r.CreateVar(u"Total", 12.5);
  EXPECT_THROW_MSG(r.VarByName(u"Total").AsInteger(), EConvertError, u"'12.5' is not a valid integer value");
  r.CreateVar(u"Big", 1e20);
  EXPECT_EQ(r.VarList().Strings(1), u"Big=1E20");
  EXPECT_THROW_MSG(r.VarByName(u"Big").AsInteger(), EConvertError, u"'1E20' is not a valid integer value");
}

TEST_F(ReportVariables, AsFloatOfTextRaisesTheConversionError) {
  TZoRTF r;
  r.CreateVar(u"S", u"abc");
  EXPECT_THROW_MSG(r.VarByName(u"S").AsFloat(), EConvertError, u"'abc' is not a valid floating point value");
  EXPECT_THROW_MSG(r.VarByName(u"S").AsInteger(), EConvertError, u"'abc' is not a valid integer value");
}

TEST_F(ReportVariables, AsFloatUnderACommaLocaleParsesTheStoredDot) {
  UseLocale("de_DE");
  TZoRTF r;
  r.CreateVar(u"X", u"12.5");  // a string that looks like a stored number
  EXPECT_EQ(r.VarByName(u"X").AsFloat(), 12.5L);
  EXPECT_EQ(r.VarByName(u"X").AsString(), u"12.5") << "a string is not converted";
  r.VarByName(u"X").SetDataType(zodtNumber);
  EXPECT_EQ(r.VarByName(u"X").AsString(), u"12,5");
}

TEST_F(ReportVariables, AsFloatParsesUnderTheProcessWideSettings) {
  // The variable's own separator replaces the "."; the text is then parsed under the process-wide
  // settings. When the two disagree the parse fails, as the Part describes.
  SetThreadLocale("de_DE");
  TZoRTF r;
  SetFormatSettingsFromLocale("C");
  r.CreateVar(u"X", 12.5);
  EXPECT_THROW_MSG(r.VarByName(u"X").AsFloat(), EConvertError, u"'12,5' is not a valid floating point value");
}

TEST_F(ReportVariables, NumberWritersStoreTheCanonicalText) {
  TZoReportVariable v(nullptr);
  v.SetAsFloat(0.1L);
  EXPECT_EQ(v.AsString(), u"0.1");
  EXPECT_EQ(v.DataType(), zodtNumber);
  v.SetAsFloat(1.0L / 3.0L);
  EXPECT_EQ(v.AsString(), u"0.333333333333333");
  v.SetAsFloat(-1234567.25L);
  EXPECT_EQ(v.AsString(), u"-1234567.25");
  v.SetAsInteger(-42);
  EXPECT_EQ(v.AsString(), u"-42");
  EXPECT_EQ(v.AsInteger(), -42);
  v.SetAsInteger(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(v.AsString(), u"-9223372036854775808");
  EXPECT_EQ(v.AsInteger(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(v.DataType(), zodtNumber);
}

// Whole numbers are what the operators and functions compute with as 64-bit integers; any other
// text goes through Extended as before, so it must not be taken for one.
TEST_F(ReportVariables, WholeNumberTexts) {
  const struct {
    const char16_t* text;
    std::optional<int64_t> value;
  } cases[] = {
      {u"0", 0},
      {u"-0", 0},
      {u"007", 7},
      {u"3000000000", int64_t{3000000000}},
      {u"-3000000000", int64_t{-3000000000}},
      // the bounds of 64 bits and one beyond each
      {u"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {u"9223372036854775808", std::nullopt},
      {u"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {u"-9223372036854775809", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      // fractions, exponents, signs and blanks that FloatToStr never writes, hexadecimal, words
      {u"1.0", std::nullopt},
      {u"1E3", std::nullopt},
      {u"+5", std::nullopt},
      {u" 5", std::nullopt},
      {u"5 ", std::nullopt},
      {u"$FF", std::nullopt},
      {u"-", std::nullopt},
      {u"", std::nullopt},
      {u"abc", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    EXPECT_EQ(ZoWholeNumber(c.text), c.value);
  }
  TZoReportVariable v(nullptr);
  v.SetAsString(u"  ");
  EXPECT_EQ(v.IntegerValue(), std::optional<int64_t>(0)) << "a blank text reads as 0, as AsFloat reads it";
  v.SetAsFloat(2.5L);
  EXPECT_EQ(v.IntegerValue(), std::nullopt);
  v.SetAsInteger(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(v.IntegerValue(), std::numeric_limits<int64_t>::max());
}

// ---- Booleans ----------------------------------------------------------------------------------------

TEST_F(ReportVariables, AsBooleanRules) {
  TZoRTF r;
  r.SetTrueValue(u"Ja");
  r.SetFalseValue(u"Nein");
  struct Row {
    const char16_t* text;
    bool value;
  };
  const Row rows[] = {{u"Ja", true},     {u"ja", false},  {u"JA", false}, {u"True", true}, {u"tRuE", true},
                      {u"TRUE", true},   {u"1", false},   {u"", false},   {u"Nein", false}, {u"yes", false},
                      {u" true", false}, {u"false", false}};
  r.CreateVar(u"B", u"");
  for (const auto& row : rows) {
    r.VarByName(u"B").SetAsString(row.text);
    EXPECT_EQ(r.VarByName(u"B").AsBoolean(), row.value) << Utf8(row.text);
  }
}

TEST_F(ReportVariables, BooleanWritersUseTrueValueAndFalseValue) {
  TZoRTF r;
  r.CreateVar(u"T", true);
  r.CreateVar(u"F", false);
  EXPECT_EQ(r.VarList().Strings(0), u"T=True");
  EXPECT_EQ(r.VarList().Strings(1), u"F=False");
  EXPECT_EQ(r.VarList().EntryType(1), zodtBoolean);
  r.SetTrueValue(u"Ja");
  r.SetFalseValue(u"Nein");
  r.VarByName(u"T").SetAsBoolean(true);
  r.VarByName(u"F").SetAsBoolean(false);
  EXPECT_EQ(r.VarList().Strings(0), u"T=Ja");
  EXPECT_EQ(r.VarList().Strings(1), u"F=Nein");
  EXPECT_TRUE(r.VarByName(u"T").AsBoolean());
  EXPECT_FALSE(r.VarByName(u"F").AsBoolean());
}

TEST_F(ReportVariables, TrueValueEqualToFalseValueFallsBackToTrueAndFalse) {
  TZoRTF r;
  r.SetTrueValue(u"X");
  r.SetFalseValue(u"X");
  r.CreateVar(u"B", false);
  EXPECT_EQ(r.VarList().Strings(0), u"B=False");
  EXPECT_FALSE(r.VarByName(u"B").AsBoolean());
  r.VarByName(u"B").SetAsBoolean(true);
  EXPECT_EQ(r.VarList().Strings(0), u"B=True");
  EXPECT_TRUE(r.VarByName(u"B").AsBoolean());
  r.CreateVar(u"C", true);
  EXPECT_EQ(r.VarList().Strings(1), u"C=True");
  // "X" itself reads true: it equals TrueValue.
  r.VarByName(u"B").SetAsString(u"X");
  EXPECT_TRUE(r.VarByName(u"B").AsBoolean());
}

TEST_F(ReportVariables, LocalBooleansUseTheOwnersTextsOrTrueAndFalseWithoutOwner) {
  TZoRTF r;
  r.SetTrueValue(u"Oui");
  r.SetFalseValue(u"Non");
  TZoReportVariable owned(&r);
  owned.SetLocal(true);
  owned.SetAsBoolean(true);
  EXPECT_EQ(owned.AsString(), u"Oui");
  EXPECT_TRUE(owned.AsBoolean());
  owned.SetAsBoolean(false);
  EXPECT_EQ(owned.AsString(), u"Non");
  EXPECT_EQ(owned.DataType(), zodtBoolean);

  TZoReportVariable free(nullptr);
  free.SetAsBoolean(true);
  EXPECT_EQ(free.AsString(), u"True");
  free.SetAsBoolean(false);
  EXPECT_EQ(free.AsString(), u"False");
  EXPECT_FALSE(free.AsBoolean());
}

// ---- Dates -------------------------------------------------------------------------------------------

TEST_F(ReportVariables, CreateVarDateStoresTheDateOrTheDateAndTime) {
  SetFormatSettingsFromLocale("C");
  TZoRTF r;
  const TDateTime day = EncodeDate(2013, 1, 31);
  const TDateTime moment = day + EncodeTime(13, 45, 7, 89);
  r.CreateVarDate(u"D", moment, true);
  r.CreateVarDate(u"DT", moment, false);
  EXPECT_EQ(r.VarList().Strings(0), u"D={2013-01-31}");
  EXPECT_EQ(r.VarList().Strings(1), u"DT={2013-01-31,13:45:07:089}");
  EXPECT_EQ(r.VarList().EntryType(0), zodtDateTime);
  EXPECT_EQ(r.VarList().EntryType(1), zodtDateTime);

  TZoReportVariable& d = r.VarByName(u"D");
  EXPECT_EQ(d.AsDateTime(), day) << "midnight";
  EXPECT_EQ(d.AsDate(), day);
  EXPECT_EQ(d.AsString(), DateToStr(day, FormatSettings()));
  EXPECT_EQ(d.AsString(), u"1/31/2013");

  TZoReportVariable& dt = r.VarByName(u"DT");
  EXPECT_NEAR(dt.AsDateTime(), moment, 1e-9);
  EXPECT_EQ(dt.AsDate(), day) << "the date parse reads only the date";
  EXPECT_EQ(dt.AsString(), DateTimeToStr(dt.AsDateTime(), FormatSettings()));
  EXPECT_EQ(dt.AsString(), u"1/31/2013 1:45:07 PM");
}

TEST_F(ReportVariables, DateTextsFollowTheProcessWideSettings) {
  SetFormatSettingsFromLocale("de_DE");
  TZoRTF r;
  r.CreateVarDate(u"D", EncodeDate(2013, 1, 31), true);
  EXPECT_EQ(r.VarList().Strings(0), u"D={2013-01-31}") << "the stored form never depends on the locale";
  EXPECT_EQ(r.VarByName(u"D").AsString(), DateToStr(EncodeDate(2013, 1, 31), FormatSettings()));
  EXPECT_EQ(r.VarByName(u"D").AsString(), u"31.01.2013");
}

TEST_F(ReportVariables, DateWritersPadEveryPart) {
  TZoReportVariable v(nullptr);
  v.SetAsDate(EncodeDate(5, 2, 3));
  EXPECT_EQ(v.DataType(), zodtDateTime);
  v.SetDataType(zodtString);
  EXPECT_EQ(v.AsString(), u"{0005-02-03}");
  v.SetAsDate(EncodeDate(2013, 1, 31) + EncodeTime(23, 59, 59, 0));
  v.SetDataType(zodtString);
  EXPECT_EQ(v.AsString(), u"{2013-01-31}") << "the date part only";
  v.SetAsDateTime(EncodeDate(2013, 2, 3) + EncodeTime(4, 5, 6, 7));
  EXPECT_EQ(v.DataType(), zodtDateTime);
  v.SetDataType(zodtString);
  EXPECT_EQ(v.AsString(), u"{2013-02-03,04:05:06:007}");
  v.SetAsDateTime(EncodeDate(1899, 12, 30));
  v.SetDataType(zodtString);
  EXPECT_EQ(v.AsString(), u"{1899-12-30,00:00:00:000}");
}

TEST_F(ReportVariables, AsDateOfAShortTextRaisesTheDateError) {
  TZoRTF r;
  r.CreateVar(u"S", u"2013-01-31");
  EXPECT_THROW_MSG(r.VarByName(u"S").AsDate(), Exception, u"2013-01-31 is not a valid date value");
  EXPECT_THROW_MSG(r.VarByName(u"S").AsDateTime(), Exception, u"2013-01-31 is not a valid datetime value");
  // As a date-time value it is shorter than 12 characters and reads as stored.
  r.VarByName(u"S").SetDataType(zodtDateTime);
  EXPECT_EQ(r.VarByName(u"S").AsString(), u"2013-01-31");
  r.VarByName(u"S").SetAsString(u"");
  EXPECT_THROW_MSG(r.VarByName(u"S").AsDate(), Exception, u" is not a valid date value");
}

TEST_F(ReportVariables, DateParseReadsFixedPositionsOnly) {
  TZoReportVariable v(nullptr);
  v.SetAsString(u"x2013/01/31x");  // positions 1, 6, 9 and 12 are not examined
  EXPECT_EQ(v.AsDate(), EncodeDate(2013, 1, 31));
  v.SetAsString(u"{2013-01-31}trailing");
  EXPECT_EQ(v.AsDate(), EncodeDate(2013, 1, 31));
  // The time is read only from a text of exactly 25 characters with "," as its 12th.
  v.SetAsString(u"{2013-01-31,13:45:07:089}x");
  EXPECT_EQ(v.AsDateTime(), EncodeDate(2013, 1, 31));
  v.SetAsString(u"{2013-01-31;13:45:07:089}");
  EXPECT_EQ(v.AsDateTime(), EncodeDate(2013, 1, 31));
  v.SetAsString(u"{2013-01-31,13|45|07|089}");
  EXPECT_NEAR(v.AsDateTime(), EncodeDate(2013, 1, 31) + EncodeTime(13, 45, 7, 89), 1e-9);
}

TEST_F(ReportVariables, InvalidDatePartsRaiseTheConversionErrors) {
  TZoReportVariable v(nullptr);
  v.SetAsString(u"{2013-02-30}");
  EXPECT_THROW_MSG(v.AsDate(), EConvertError, u"Invalid argument to date encode");
  v.SetAsString(u"{20a3-01-31}");
  EXPECT_THROW_MSG(v.AsDate(), EConvertError, u"'20a3' is not a valid integer value");
  v.SetAsString(u"{2013-01-31,25:00:00:000}");
  EXPECT_THROW_MSG(v.AsDateTime(), EConvertError, u"Invalid argument to time encode");
  v.SetAsString(u"{2013-01-31,1x:00:00:000}");
  EXPECT_THROW_MSG(v.AsDateTime(), EConvertError, u"'1x' is not a valid integer value");
  // AsString of a date-time value parses too.
  v.SetAsString(u"{2013-13-01}");
  v.SetDataType(zodtDateTime);
  EXPECT_THROW_MSG(v.AsString(), EConvertError, u"Invalid argument to date encode");
}

TEST_F(ReportVariables, AsStringOfADateTimeChoosesByTheTwelfthCharacter) {
  SetFormatSettingsFromLocale("C");
  TZoReportVariable v(nullptr);
  v.SetAsString(u"{2013-01-31,}");  // "," at 12: a date and time at midnight
  v.SetDataType(zodtDateTime);
  EXPECT_EQ(v.AsString(), DateTimeToStr(EncodeDate(2013, 1, 31), FormatSettings()));
  EXPECT_EQ(v.AsString(), u"1/31/2013");
  v.SetAsString(u"{2013-01-31,23:59:59:999}");
  v.SetDataType(zodtDateTime);
  EXPECT_EQ(v.AsString(), u"1/31/2013 11:59:59 PM");
}

// ---- Types -------------------------------------------------------------------------------------------

TEST_F(ReportVariables, DataTypeTextAndNumber) {
  struct Row {
    TZoDataType type;
    const char16_t* text;
    int32_t number;
  };
  const Row rows[] = {{zodtUnknown, u"Unknown", -1},
                      {zodtString, u"String", 0},
                      {zodtNumber, u"Number", 1},
                      {zodtBoolean, u"Boolean", 2},
                      {zodtDateTime, u"DateTime", 3}};
  TZoReportVariable v(nullptr);
  for (const auto& row : rows) {
    v.SetDataType(row.type);
    EXPECT_EQ(v.DataType(), row.type);
    EXPECT_EQ(v.DataTypeText(), row.text);
    EXPECT_EQ(v.DataTypeNumber(), row.number);
  }
}

TEST_F(ReportVariables, DataTypeWriterChangesOnlyTheType) {
  TZoRTF r;
  r.CreateVar(u"N", 2.5);
  r.VarByName(u"N").SetDataType(zodtString);
  EXPECT_EQ(r.VarList().Strings(0), u"N=2.5");
  EXPECT_EQ(r.VarList().EntryType(0), zodtString);
}

TEST_F(ReportVariables, DesignTimeEntryWithoutTypeObject) {
  SetThreadLocale("de_DE");
  TZoRTF r;
  r.VarList().Add(u"Loose=1.5");
  ASSERT_EQ(r.VarList().Objects(0), nullptr);
  TZoReportVariable& v = r.VarByName(u"Loose");
  EXPECT_EQ(v.DataType(), zodtUnknown);
  EXPECT_EQ(v.DataTypeNumber(), -1);
  EXPECT_EQ(v.DataTypeText(), u"Unknown");
  EXPECT_EQ(v.AsString(), u"1.5") << "an unknown type reads as stored";
  EXPECT_EQ(r.VarList().Objects(0), nullptr) << "reading gives no type object";
  v.SetDataType(zodtNumber);
  ASSERT_NE(r.VarList().Objects(0), nullptr);
  EXPECT_EQ(v.AsString(), u"1,5");
}

// The streamed "VarDataTypes" codes are the variables' DataTypeNumber.
TEST_F(ReportVariables, VarDataTypesStoresEachVariablesDataTypeNumber) {
  TZoRTF r;
  r.SetName(u"ZoRTF1");
  r.CreateVar(u"S", u"s");
  r.CreateVar(u"N", 1.0);
  r.CreateVar(u"B", true);
  r.CreateVarDate(u"D", EncodeDate(2013, 1, 31), true);
  r.VarList().Add(u"Loose=1");
  r.CreateVar(u"U", u"u");
  r.VarByName(u"U").SetDataType(zodtUnknown);

  std::string expected = "VarDataTypes = {\n    06000000";
  for (int i = 0; i < r.VarList().Count(); ++i) {
    int32_t code = r.VarByName(r.VarList().Names(i)).DataTypeNumber();
    for (int b = 0; b < 4; ++b) {
      static const char kHex[] = "0123456789ABCDEF";
      auto byte = static_cast<uint8_t>(static_cast<uint32_t>(code) >> (8 * b));
      expected += kHex[byte >> 4];
      expected += kHex[byte & 15];
    }
  }
  expected += "}";
  EXPECT_EQ(expected, "VarDataTypes = {\n    06000000" "00000000" "01000000" "02000000" "03000000" "FFFFFFFF" "FFFFFFFF}");

  TMemoryStream s;
  SaveComponent(s, r, "TZoRTF");
  std::string text(s.View());
  EXPECT_NE(text.find(expected), std::string::npos) << text;

  s.SetPosition(0);
  TZoRTF back;
  LoadComponent(s, back, "TZoRTF");
  ASSERT_EQ(back.VarList().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    String name = back.VarList().Names(i);
    EXPECT_EQ(back.VarByName(name).DataTypeNumber(), r.VarByName(name).DataTypeNumber()) << Utf8(name);
  }
}

// ---- Local variables ---------------------------------------------------------------------------------

TEST_F(ReportVariables, CreateMakesALocalValueExactlyWithoutOwner) {
  TZoRTF r;
  TZoReportVariable named(&r);
  EXPECT_FALSE(named.Local());
  EXPECT_EQ(named.Name(), u"");
  TZoReportVariable free(nullptr);
  EXPECT_TRUE(free.Local());
  EXPECT_EQ(free.Name(), u"");
  EXPECT_EQ(free.DataType(), zodtUnknown);
  EXPECT_EQ(free.AsString(), u"");
}

TEST_F(ReportVariables, SetLocalEmptiesTheValueOnlyOnAChange) {
  TZoRTF r;
  r.CreateVar(u"A", u"entry");
  TZoReportVariable v(&r);
  v.SetVarName(u"A");
  v.SetLocal(true);
  v.SetAsString(u"own");
  v.SetLocal(true);  // same mode: nothing changes
  EXPECT_EQ(v.AsString(), u"own");
  EXPECT_EQ(v.DataType(), zodtString);
  EXPECT_EQ(r.VarList().Strings(0), u"A=entry") << "a local value never touches the list";
  v.SetLocal(false);
  EXPECT_EQ(v.AsString(), u"entry") << "a handle again";
  v.SetLocal(true);
  EXPECT_EQ(v.AsString(), u"");
  EXPECT_EQ(v.DataType(), zodtUnknown);
}

TEST_F(ReportVariables, AVariableWithoutOwnerMadeNamedFindsNothing) {
  TZoReportVariable v(nullptr);
  v.SetLocal(false);
  v.SetVarName(u"X");
  EXPECT_THROW_MSG(v.AsString(), EIOError, u"Get variable: report variable not found: X");
  EXPECT_THROW_MSG(v.SetAsString(u"x"), EIOError, u"Set variable: report variable not found: X");
  EXPECT_THROW_MSG(v.ChangeVarName(u"Y"), EIOError, u"Report variable not found: X");
}

// ---- Renaming ----------------------------------------------------------------------------------------

TEST_F(ReportVariables, ChangeVarNameRewritesTheEntryAndTheHandle) {
  TZoRTF r;
  r.CreateVar(u"Total", 12.5);
  r.CreateVar(u"Empty", u"");
  TZoReportVariable& v = r.VarByName(u"total");
  const TObject* object = r.VarList().Objects(0);
  v.ChangeVarName(u"Sum");
  EXPECT_EQ(v.Name(), u"Sum");
  EXPECT_EQ(r.VarList().Strings(0), u"Sum=12.5");
  EXPECT_EQ(r.VarList().Objects(0), object) << "the type object stays";
  EXPECT_EQ(r.VarList().EntryType(0), zodtNumber);

  r.VarByName(u"Empty").ChangeVarName(u"Blank");
  EXPECT_EQ(r.VarList().Strings(1), u"Blank=");

  // The new name is not trimmed.
  r.VarByName(u"Sum").ChangeVarName(u" Spaced");
  EXPECT_EQ(r.VarList().Strings(0), u" Spaced=12.5");
  EXPECT_EQ(r.GetVarNumber(u"Spaced"), 0);
  EXPECT_EQ(r.GetVarNumber(u" Spaced"), 1);
}

TEST_F(ReportVariables, ChangeVarNameIgnoresCaseAndRefusesATakenName) {
  TZoRTF r;
  r.CreateVar(u"Total", 1.0);
  r.CreateVar(u"Other", 2.0);
  const Snapshot before(r.VarList());
  EXPECT_THROW_MSG(r.VarByName(u"Total").ChangeVarName(u"total"), EIOError,
                   u"Can't set variable name to total, because variable with the same name already exists");
  EXPECT_THROW_MSG(r.VarByName(u"Total").ChangeVarName(u"OTHER"), EIOError,
                   u"Can't set variable name to OTHER, because variable with the same name already exists");
  EXPECT_EQ(r.VarByName(u"Total").Name(), u"Total") << "the handle keeps its name after a failure";
  EXPECT_THROW_MSG(r.VarByName(u"Missing").ChangeVarName(u"Total"), EIOError, u"Report variable not found: Missing");
  EXPECT_THROW_MSG(r.VarByName(u"Missing").ChangeVarName(u"Fresh"), EIOError, u"Report variable not found: Missing");
  EXPECT_EQ(r.VarByName(u"x").Name(), u"x");
  EXPECT_TRUE(Snapshot(r.VarList()) == before);
}

TEST_F(ReportVariables, ChangeVarNameOfALocalVariableRenamesOnlyIt) {
  TZoRTF r;
  r.CreateVar(u"Total", 1.0);
  TZoReportVariable v(&r);
  v.SetLocal(true);
  v.SetVarName(u"Total");
  v.ChangeVarName(u"total");  // no check for a local variable
  EXPECT_EQ(v.Name(), u"total");
  EXPECT_EQ(r.VarList().Strings(0), u"Total=1");
}

TEST_F(ReportVariables, SetVarNameOnlyRetargets) {
  TZoRTF r;
  r.CreateVar(u"A", u"1");
  TZoReportVariable v(&r);
  v.SetVarName(u"Nowhere");
  EXPECT_EQ(v.Name(), u"Nowhere");
  EXPECT_EQ(r.VarList().Strings(0), u"A=1");
}

// ---- Creating and freeing ----------------------------------------------------------------------------

// Which CreateVar calls compile: a pointer never becomes a Boolean, and a date has its own name
// (CreateVarDate) instead of a three-argument CreateVar.
template <class T>
concept CreatableFrom = requires(TZoRTF& r, T value) { r.CreateVar(String(), value); };
template <class T>
concept CreatableAsDate = requires(TZoRTF& r, T value) { r.CreateVar(String(), value, true); };
static_assert(CreatableFrom<String> && CreatableFrom<const char16_t*> && CreatableFrom<double> &&
              CreatableFrom<Extended> && CreatableFrom<bool> && CreatableFrom<int> && CreatableFrom<float>);
static_assert(!CreatableFrom<const char*> && !CreatableFrom<int*>);
static_assert(!CreatableAsDate<TDateTime>);

TEST_F(ReportVariables, CreateVarOverloadsStoreTheirTypes) {
  TZoRTF r;
  r.CreateVar(u"  Padded  ", u"as is  ");
  r.CreateVar(u"D", 2.5);
  r.CreateVar(u"E", static_cast<Extended>(0.1L));
  r.CreateVar(u"I", 7);  // an integer is a number (the Double overload)
  r.CreateVar(u"B", true);
  r.CreateVar(u"L", u"literal");  // a string literal is a string, never a Boolean
  const std::pair<const char16_t*, TZoDataType> expected[] = {
      {u"Padded=as is  ", zodtString}, {u"D=2.5", zodtNumber}, {u"E=0.1", zodtNumber},
      {u"I=7", zodtNumber},            {u"B=True", zodtBoolean}, {u"L=literal", zodtString}};
  ASSERT_EQ(r.VarList().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.VarList().Strings(i), expected[i].first);
    EXPECT_EQ(r.VarList().EntryType(i), expected[i].second);
  }
}

TEST_F(ReportVariables, CreateVarReplacesTheComponentsCommaByADot) {
  // The number is written under the process-wide settings; the component's own separator is the
  // one turned back into ".".
  SetFormatSettingsFromLocale("de_DE");
  TZoRTF r;
  r.FormatSettings().DecimalSeparator = u',';
  r.CreateVar(u"D", 12.5);
  r.CreateVar(u"E", -0.25L);
  EXPECT_EQ(r.VarList().Strings(0), u"D=12.5");
  EXPECT_EQ(r.VarList().Strings(1), u"E=-0.25");
}

TEST_F(ReportVariables, CreateVarOfATakenNameFailsWithoutChange) {
  TZoRTF r;
  r.CreateVar(u"Total", 1.0);
  const Snapshot before(r.VarList());
  EXPECT_THROW_MSG(r.CreateVar(u"total", u"x"), EIOError, u"Can't add report variable total - variable already exists");
  EXPECT_THROW_MSG(r.CreateVar(u"TOTAL", 2.0), EIOError, u"Can't add report variable TOTAL - variable already exists");
  EXPECT_THROW_MSG(r.CreateVar(u"Total", 2.0L), EIOError, u"Can't add report variable Total - variable already exists");
  EXPECT_THROW_MSG(r.CreateVar(u"Total", false), EIOError, u"Can't add report variable Total - variable already exists");
  EXPECT_THROW_MSG(r.CreateVarDate(u"Total", 0.0, true), EIOError,
                   u"Can't add report variable Total - variable already exists");
  EXPECT_TRUE(Snapshot(r.VarList()) == before);
}

TEST_F(ReportVariables, FreeVarRemovesOneEntryOrNothing) {
  TZoRTF r;
  r.CreateVar(u"A", u"1");
  r.CreateVar(u"B", u"2");
  r.CreateVar(u"C", u"3");
  const Snapshot before(r.VarList());
  r.FreeVar(u"Missing");
  r.FreeVar(u" B");  // not trimmed: missing
  EXPECT_TRUE(Snapshot(r.VarList()) == before);
  r.FreeVar(u"b");
  ASSERT_EQ(r.VarList().Count(), 2);
  EXPECT_EQ(r.VarList().Strings(1), u"C=3");
  EXPECT_EQ(r.GetVarNumber(u"C"), 2);
  EXPECT_EQ(r.VarList().EntryType(1), zodtString);
}

TEST_F(ReportVariables, ClearVarsLeavesVarByNameUsable) {
  TZoRTF r;
  r.CreateVar(u"A", u"1");
  TZoReportVariable& v = r.VarByName(u"A");
  r.ClearVars();
  EXPECT_EQ(r.VarList().Count(), 0);
  EXPECT_EQ(v.Name(), u"") << "the accessor's name is emptied";
  EXPECT_THROW_MSG(v.AsString(), EIOError, u"Get variable: report variable not found: ");
  TZoReportVariable& x = r.VarByName(u"x");
  EXPECT_EQ(&x, &v);
  EXPECT_THROW_MSG(x.AsString(), EIOError, u"Get variable: report variable not found: x");
  r.CreateVar(u"x", u"back");
  EXPECT_EQ(x.AsString(), u"back");
  x.SetAsInteger(3);
  EXPECT_EQ(r.VarList().Strings(0), u"x=3");
}

// ---- Failures of a named variable ---------------------------------------------------------------------

TEST_F(ReportVariables, EveryReaderAndWriterOfAMissingVariableFailsWithoutChange) {
  TZoRTF r;
  r.CreateVar(u"Here", u"1");
  r.VarList().Add(u"Loose");
  const Snapshot before(r.VarList());
  TZoReportVariable& v = r.VarByName(u"Nope");
  const String get = u"Get variable: report variable not found: Nope";
  const String set = u"Set variable: report variable not found: Nope";
  EXPECT_THROW_MSG(v.AsString(), EIOError, get);
  EXPECT_THROW_MSG(v.AsFloat(), EIOError, get);
  EXPECT_THROW_MSG(v.AsInteger(), EIOError, get);
  EXPECT_THROW_MSG(v.AsDate(), EIOError, get);
  EXPECT_THROW_MSG(v.AsDateTime(), EIOError, get);
  EXPECT_THROW_MSG(v.AsBoolean(), EIOError, get);
  EXPECT_THROW_MSG(v.DataType(), EIOError, get);
  EXPECT_THROW_MSG(v.DataTypeText(), EIOError, get);
  EXPECT_THROW_MSG(v.DataTypeNumber(), EIOError, get);
  EXPECT_THROW_MSG(v.SetAsString(u"x"), EIOError, set);
  EXPECT_THROW_MSG(v.SetAsFloat(1.5L), EIOError, set);
  EXPECT_THROW_MSG(v.SetAsInteger(1), EIOError, set);
  EXPECT_THROW_MSG(v.SetAsDate(EncodeDate(2013, 1, 31)), EIOError, set);
  EXPECT_THROW_MSG(v.SetAsDateTime(EncodeDate(2013, 1, 31)), EIOError, set);
  EXPECT_THROW_MSG(v.SetAsBoolean(true), EIOError, set);
  EXPECT_THROW_MSG(v.SetDataType(zodtString), EIOError, set);
  // An entry without "=" is no variable named Loose.
  EXPECT_THROW_MSG(r.VarByName(u"Loose").SetAsString(u"x"), EIOError,
                   u"Set variable: report variable not found: Loose");
  EXPECT_TRUE(Snapshot(r.VarList()) == before);
}

TEST_F(ReportVariables, NamedWritersGiveTheEntryATypeObject) {
  TZoRTF r;
  r.VarList().Add(u"when=old");
  TZoReportVariable& v = r.VarByName(u"When");
  v.SetAsDate(EncodeDate(2013, 1, 31));
  EXPECT_EQ(r.VarList().Strings(0), u"When={2013-01-31}");
  EXPECT_EQ(r.VarList().EntryType(0), zodtDateTime);
  v.SetAsDateTime(EncodeDate(2013, 1, 31) + EncodeTime(0, 0, 0, 1));
  EXPECT_EQ(r.VarList().Strings(0), u"When={2013-01-31,00:00:00:001}");
  v.SetAsString(u"plain");
  EXPECT_EQ(r.VarList().Strings(0), u"When=plain");
  EXPECT_EQ(v.DataType(), zodtString);
}

}  // namespace
