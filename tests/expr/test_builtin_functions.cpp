// The named built-in functions: strings, numbers and their text, dates, datasets and conditions,
// each with its argument checks and messages. Values are taken from a report variable that the
// function's result is assigned to, so both its stored text and its type are seen.
#include <gtest/gtest.h>

#include "expr/builtin_ids.h"
#include "expr/evaluation.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "stored_value.h"

using namespace zortf;
using zortf_test::AssignedValue;
using zortf_test::Render;
using zortf_test::RenderBody;
using zortf_test::Stored;
using zortf_test::Utf8;

namespace {

// A report whose own settings the tests choose, and whose built-ins they may apply directly.
class Report : public TZoRTF {
 public:
  using TZoRTF::FMachine;
  // Changes only the report's own settings. FormatSettings() is a separate, process-wide object,
  // so a test that wants a comma in both places has to set both.
  void SetOwnDecimalSeparator(Char c) { FmtSett.DecimalSeparator = c; }
};

// One row of a table for ExpectValues: the expression as it stands in a tag, and the text and type
// it must leave in R. It is an aggregate, so a row reads {"POS('b','abcb')", N("2")}.
struct ValueCase {
  const char* expression;
  Stored value;
};

// Gives each test a fresh report with the variable R, a dataset Qr of two records and a dataset
// Empty of none. A test evaluates through Value when it wants the stored text and type, through
// Printed when it wants the output of a single tag, and through Body when several tags act on each
// other.
class Builtins : public ::testing::Test {
 protected:
  // The report is a member, so it is already constructed when this runs. Nothing set here can have
  // reached its constructor, which is why its own decimal separator is set explicitly next to the
  // process-wide settings.
  void SetUp() override {
    // The process-wide settings and the thread locale are both fixed, so that texts such as
    // 1/31/2013 and 1,234.50 do not depend on the machine the tests run on.
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
    report_.SetOwnDecimalSeparator(u'.');
    // One column for each kind of field the functions tell apart: text, number, truth value and
    // date with time. A wrong-type case can then use a field as well as a literal, as
    // LOWER(Qr:Price) does.
    orders_ = std::make_unique<TMemDataSet>(
        u"Qr", std::vector<TColumnDef>{{u"Name", TFieldType::ftString},
                                       {u"Price", TFieldType::ftFloat},
                                       {u"Paid", TFieldType::ftBoolean},
                                       {u"Shipped", TFieldType::ftDateTime}});
    // A date counts whole days and a time is a fraction of a day, so their sum is one moment. This
    // one is stored as {2013-01-31,14:30:00:000}.
    orders_->AppendRecord(
        {String(u"Chai"), 18.5, true, TDateTimeValue{EncodeDate(2013, 1, 31) + EncodeTime(14, 30, 0, 0)}});
    orders_->AppendRecord({String(u"Chang"), 19.0, false, TDateTimeValue{EncodeDate(2013, 2, 1)}});
    // Rendering starts from wherever the cursor stands, so the cursor is put on Chai here. Tests
    // that read Qr:Name, Qr:Paid or Qr:Shipped without moving first rely on that.
    orders_->First();
    // It has a column but no record, so the beginning and the end of the data coincide and both
    // flags are true at once.
    empty_ = std::make_unique<TMemDataSet>(u"Empty", std::vector<TColumnDef>{{u"Name", TFieldType::ftString}});
    empty_->First();
    // AssignedValue looks R up by name and needs it to exist. The empty string is only a start
    // value: each assignment replaces both the text and the type.
    report_.CreateVar(u"R", String());
  }
  // The settings and the locale outlive the fixture, so what a test switched to de_DE would
  // otherwise carry over into later tests of the same process. GoogleTest also calls this after a
  // failed assertion.
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }
  // The document {\rtf1 <body>} rendered; what stands between "{\rtf1 " and the final "}".
  std::string Body(const std::string& body) { return RenderBody(report_, body, {orders_.get(), empty_.get()}); }
  // The value of expression as R := expression stores it.
  Stored Value(const std::string& expression) {
    // The order of the datasets matters: by position Qr answers to the letter a and Empty to b,
    // while c names nothing. Adding or swapping a dataset here changes the tests that use such
    // letters.
    return AssignedValue(report_, expression, {orders_.get(), empty_.get()});
  }
  // The rows run in order on the same report, and each overwrites R. A mismatch is recorded
  // together with its expression and the next row still runs, whereas an exception from a row ends
  // the whole test.
  void ExpectValues(std::initializer_list<ValueCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.expression);
      EXPECT_EQ(Value(c.expression), c.value);
    }
  }
  // The value of one tag as printed.
  std::string Printed(const std::string& expression) { return Body("\\\\" + expression + "\\\\"); }

  // The report gets the datasets as plain pointers on each render, and the fixture keeps ownership
  // of them. Variables a test creates stay in this report until the test ends, so later
  // expressions of the same test can use them.
  Report report_;
  std::unique_ptr<TMemDataSet> orders_;
  std::unique_ptr<TMemDataSet> empty_;
};

// The four helpers S, N, B and D pair an expected text with its type, so that '5' as text and 5 as
// a number do not compare equal.
Stored S(const char* text) { return {text, zodtString}; }
// The text is the stored form, which has a point for the decimals whatever the locale. It is not
// the form a tag prints.
Stored N(const char* text) { return {text, zodtNumber}; }
Stored B(const char* text) { return {text, zodtBoolean}; }
// The text is the stored form in braces, with the year first and milliseconds last:
// {2013-01-31,14:30:05:000}. It always has both parts, so a bare date carries 00:00:00:000 and a
// bare time carries the day 1899-12-30.
Stored D(const char* text) { return {text, zodtDateTime}; }

// ---- Strings -------------------------------------------------------------------------------------

TEST_F(Builtins, StringFunctions) {
  report_.CreateVar(u"Blank", String(u"\t zo\u00EB \r\n"));
  ExpectValues({
      // TRIM removes every character up to the blank at both ends
      {"TRIM('  a b  ')", S("a b")},
      {"TRIM(Blank)", S("zo\u00EB")},
      {"TRIM(Qr:Name)", S("Chai")},
      // MID with a count: start below 1 counts as 1, the count is clipped at the end
      {"MID('abcdef',2,3)", S("bcd")},
      {"MID('abcdef',0,3)", S("abc")},
      {"MID('abcdef',-5,2)", S("ab")},
      {"MID('abcdef',5,10)", S("ef")},
      {"MID('abcdef',6,1)", S("f")},
      {"MID('abcdef',7,1)", S("")},
      {"MID('abc',5,2)", S("")},
      {"MID('abcdef',2,0)", S("")},
      {"MID('abcdef',2,-1)", S("")},
      // MID without a count: the tail, only for a start within the text
      {"MID('abcdef',4)", S("def")},
      {"MID('abcdef',1)", S("abcdef")},
      {"MID('abcdef',6)", S("f")},
      {"MID('abcdef',7)", S("")},
      {"MID('abcdef',0)", S("")},
      // SUBSTR and COPY are MID
      {"SUBSTR('abcdef',2,3)", S("bcd")},
      {"COPY('abcdef',2)", S("bcdef")},
      // POS compares code units, case-sensitively; an empty text is never found
      {"POS('b','abcb')", N("2")},
      {"POS('abc','abc')", N("1")},
      {"POS('','abc')", N("0")},
      {"POS('B','abc')", N("0")},
      {"POS('abcd','abc')", N("0")}});
}

TEST_F(Builtins, CaseMappingCoversEveryLetter) {
  // The name mixes an accented Latin letter with Cyrillic ones, so a mapping limited to A to Z
  // would leave part of it unchanged.
  report_.CreateVar(u"Name", String(u"Zo\u00EB \u0416\u0443\u043A"));
  // Called for its effect only: the assignment fills R, which is then read as UTF-16 and compared
  // without any conversion to UTF-8.
  Value("UPPER(Name)");
  EXPECT_EQ(report_.VarByName(u"R").AsString(), u"ZO\u00CB \u0416\u0423\u041A");
  Value("LOWER(Name)");
  EXPECT_EQ(report_.VarByName(u"R").AsString(), u"zo\u00EB \u0436\u0443\u043A");
  EXPECT_EQ(Value("UPPER('abc')"), S("ABC"));
}

TEST_F(Builtins, ACountOrStartMustBeAnInteger) {
  // A fraction is refused rather than rounded or cut, and the message quotes the number as text.
  // The next case does the same for the count, with a start that is valid.
  EXPECT_THROW_MSG(Value("MID('abcdef',2.5)"), EConvertError, "'2.5' is not a valid integer value");
  EXPECT_THROW_MSG(Value("MID('abcdef',1,0.5)"), EConvertError, "'0.5' is not a valid integer value");
}

// ---- Numbers and their text ----------------------------------------------------------------------

TEST_F(Builtins, StrWritesNumbers) {
  // The nearest double to 2.675 lies just below it, so plain double rounding to two places would
  // give 2.67 and not the expected 2.68. For the switch to the exponent form, 2^119 is about
  // 6.6E+35: 1E+35 lies below and keeps all its digits, 1E+36 lies above. The exponent form of
  // -1234.5 takes 21 characters, so a width of 23 puts two blanks before it.
  ExpectValues({
      // x alone: the shortest form of up to 15 significant digits
      {"STR(3.14159)", S("3.14159")},
      {"STR(1/3)", S("0.333333333333333")},
      {"STR(-12)", S("-12")},
      // a width: no decimals, rounded half away from zero, right-aligned, never cut
      {"STR(2.5,5)", S("    3")},
      {"STR(-2.5,1)", S("-3")},
      {"STR(2.4999,3)", S("  2")},
      {"STR(-0.4,3)", S("  0")},
      {"STR(1234567,3)", S("1234567")},
      {"STR(7,0)", S("7")},
      {"STR(7,-4)", S("7")},
      // width and decimals; below a width of 1 no padding at all
      {"STR(3.14159,8,2)", S("    3.14")},
      {"STR(3.14159,0,2)", S("3.14")},
      {"STR(3.14159,-3,2)", S("3.14")},
      {"STR(2.675,0,2)", S("2.68")},
      {"STR(-2.675,7,2)", S("  -2.68")},
      {"STR(0.005,0,2)", S("0.01")},
      {"STR(9.996,0,2)", S("10.00")},
      {"STR(3,0,3)", S("3.000")},
      // beyond the 18 significant digits of Extended, zeros
      {"STR(3.14159,0,20)", S("3.14159000000000000000")},
      {"STR(100000000000000000000,0)", S("100000000000000000000")},
      // negative decimals and magnitudes from 2^119 on: the exponent form of 15 digits
      {"STR(1234.5,0,-1)", S("1.23450000000000E+03")},
      {"STR(-1234.5,23,-1)", S("  -1.23450000000000E+03")},
      {"STR(1000000000000000000000000000000000000,0)", S("1.00000000000000E+36")},
      {"STR(100000000000000000000000000000000000,0)", S("100000000000000000000000000000000000")}});
}

TEST_F(Builtins, StrAndValTakeTheComponentsSeparatorForAPoint) {
  // The process-wide settings, the thread locale and the report's own separator all go to the
  // German form, so a point in the results cannot come from any of them.
  FormatSettings() = FormatSettingsForLocale("de_DE");
  SetThreadLocale("de_DE");
  report_.SetOwnDecimalSeparator(u',');
  EXPECT_EQ(Value("STR(2.5)"), S("2.5"));
  EXPECT_EQ(Value("STR(2.5,0,1)"), S("2.5"));
  // VAL turns the report's own separator into a point before it reads the number, so both
  // spellings give 12.5. With the point as own separator, as in the other tests, '12,5' is not a
  // number and gives 0.
  EXPECT_EQ(Value("VAL('12,5')"), N("12.5"));
  EXPECT_EQ(Value("VAL('12.5')"), N("12.5"));
  // only the first comma is the point
  EXPECT_EQ(Value("VAL('1,5,3')"), N("0"));
}

TEST_F(Builtins, NumberFunctions) {
  // Negative places round to the left of the point: ROUND(1250,-2) scales to 12.5, rounds away
  // from zero to 13 and scales back to 1300, while 1234.5 scales to 12.345 and gives 1200. VAL
  // accepts blanks before the number but not after it. In FORMATFLOAT the part after the semicolon
  // serves negative values, so its brackets replace the minus sign: -2.25 gives (2.3).
  ExpectValues({
      // VAL reads a whole number text or gives 0
      {"VAL('12.5')", N("12.5")},
      {"VAL('  7')", N("7")},
      {"VAL('-1.5e3')", N("-1500")},
      {"VAL('+.5')", N("0.5")},
      {"VAL('12x')", N("0")},
      {"VAL('7 ')", N("0")},
      {"VAL('1e')", N("0")},
      {"VAL('')", N("0")},
      {"VAL('12,5')", N("0")},
      {"VAL('1e9999')", N("0")},
      // INT truncates toward zero, FRAC keeps the sign
      {"INT(-2.7)", N("-2")},
      {"FRAC(-2.7)", N("-0.7")},
      {"INT(2.7)", N("2")},
      {"FRAC(2.25)", N("0.25")},
      {"INT(-0.5)", N("0")},
      // ROUND half away from zero, in Extended
      {"ROUND(2.5)", N("3")},
      {"ROUND(-2.5)", N("-3")},
      {"ROUND(2.4999)", N("2")},
      {"ROUND(-0.4)", N("0")},
      {"ROUND(2.449,1)", N("2.4")},
      {"ROUND(2.45,1)", N("2.5")},
      {"ROUND(1234.5,-2)", N("1200")},
      {"ROUND(1250,-2)", N("1300")},
      {"ROUND(2.675,2)", N("2.68")},
      {"ROUND(-2.675,2)", N("-2.68")},
      {"ROUND(1.005,2)", N("1.01")},
      // scaled beyond 2^31 the truncation is still exact
      {"ROUND(3000000000.5)", N("3000000001")},
      {"ROUND(-3000000000.5)", N("-3000000001")},
      {"ROUND(1234567.891,4)", N("1234567.891")},
      {"ROUND(12345678901.235,2)", N("12345678901.24")},
      // more places than Extended holds, or fewer than the value has
      {"ROUND(1.5,5000)", N("1.5")},
      {"ROUND(1234.5,-5000)", N("0")},
      // POWER: whole exponents by repeated squaring, others through the logarithm
      {"POWER(2,10)", N("1024")},
      {"POWER(0,5)", N("0")},
      {"POWER(5,0)", N("1")},
      {"POWER(0,0)", N("1")},
      {"POWER(4,0.5)", N("2")},
      {"POWER(2,-1)", N("0.5")},
      {"POWER(-2,3)", N("-8")},
      {"INTPOWER(2,-2)", N("0.25")},
      {"INTPOWER(-3,3)", N("-27")},
      {"INTPOWER(7,0)", N("1")},
      {"INTPOWER(1.5,2)", N("2.25")},
      // FORMATFLOAT: picture formats with the process-wide settings
      {"FORMATFLOAT('#,##0.00',1234.5)", S("1,234.50")},
      {"FORMATFLOAT('0000',7)", S("0007")},
      {"FORMATFLOAT('#.##',0.5)", S(".5")},
      {"FORMATFLOAT('0.0;(0.0)',-2.25)", S("(2.3)")},
      {"FORMATFLOAT('',1.5)", S("1.5")}});
}

TEST_F(Builtins, FormatFloatWritesTheProcessWideSeparators) {
  // Only the process-wide settings change here; the report's own separator is still the point from
  // SetUp. The comma in 1.234,50 therefore shows which of the two FORMATFLOAT follows. The picture
  // itself keeps its comma and point in every locale.
  FormatSettings() = FormatSettingsForLocale("de_DE");
  SetThreadLocale("de_DE");
  Value("FORMATFLOAT('#,##0.00',1234.5)");
  EXPECT_EQ(Utf8(report_.VarByName(u"R").AsString()), "1.234,50");
}

TEST_F(Builtins, FloatingPointFaults) {
  // An exponent that is not whole goes through the logarithm, which a negative base does not have.
  // With a whole exponent a negative base is fine, as POWER(-2,3) shows.
  EXPECT_THROW_MSG(Value("POWER(-8,0.5)"), EInvalidOp, "Invalid floating point operation");
  // A negative exponent means a reciprocal, so a base of zero is a division by zero. The case
  // after this one wants the same error for an exponent that is not whole, rather than a complaint
  // about the logarithm of zero.
  EXPECT_THROW_MSG(Value("POWER(0,-1)"), EZeroDivide, "Floating point division by zero");
  EXPECT_THROW_MSG(Value("POWER(0,-0.5)"), EZeroDivide, "Floating point division by zero");
  EXPECT_THROW_MSG(Value("INTPOWER(0,-1)"), EZeroDivide, "Floating point division by zero");
  // The exponent 5000 is chosen to pass even the range of an 80-bit extended number, about
  // 1.2E+4932. This case reaches the limit by repeated multiplication, and the next one, with
  // 5000.5, through the logarithm.
  EXPECT_THROW_MSG(Value("INTPOWER(10,5000)"), EOverflow, "Floating point overflow");
  EXPECT_THROW_MSG(Value("POWER(10,5000.5)"), EOverflow, "Floating point overflow");
  EXPECT_THROW_MSG(Value("INTPOWER(2,1.5)"), EConvertError, "'1.5' is not a valid integer value");
  EXPECT_THROW_MSG(Value("ROUND(2,0.5)"), EConvertError, "'0.5' is not a valid integer value");
}

// ---- Dates and times -----------------------------------------------------------------------------

TEST_F(Builtins, DateFunctions) {
  // A year of three digits shows the padding: YEAR gives the number 813, while SYEAR gives 0813
  // and DTOS gives 08130305. Without the zero the text would have seven characters and STOD could
  // not read it back.
  report_.CreateVarDate(u"Old", EncodeDate(813, 3, 5), true);
  // The seconds are not zero, so a conversion that drops them would be noticed.
  report_.CreateVarDate(u"Due", EncodeDate(2013, 1, 31) + EncodeTime(14, 30, 5, 0), false);
  ExpectValues({
      // parts as numbers and as padded text
      {"YEAR(Old)", N("813")},
      {"MONTH(Old)", N("3")},
      {"DAY(Old)", N("5")},
      {"SYEAR(Old)", S("0813")},
      {"SMONTH(Old)", S("03")},
      {"SDAY(Old)", S("05")},
      {"DTOS(Old)", S("08130305")},
      {"DTOS(Qr:Shipped)", S("20130131")},
      {"YEAR(Qr:Shipped)", N("2013")},
      // text by the process-wide settings; DATETIMETOSTR leaves out midnight
      {"DATETOSTR(Due)", S("1/31/2013")},
      {"DATETIMETOSTR(Due)", S("1/31/2013 2:30:05 PM")},
      {"DATETIMETOSTR(Old)", S("3/5/0813")},
      {"TIMETOSTR(Due)", S("2:30:05 PM")},
      // and back
      {"STRTODATE('1/31/2013')", D("{2013-01-31,00:00:00:000}")},
      {"STRTODATETIME('1/31/2013 14:30:05')", D("{2013-01-31,14:30:05:000}")},
      {"STRTOTIME('2:30 PM')", D("{1899-12-30,14:30:00:000}")},
      // STOD reads YYYYMMDD
      {"STOD('20130131')", D("{2013-01-31,00:00:00:000}")},
      {"STOD('08130305')", D("{0813-03-05,00:00:00:000}")},
      {"DTOS(STOD('20240229'))", S("20240229")}});
}

TEST_F(Builtins, DateFunctionsPrintTheirValues) {
  // The date lies at midnight, so only the day is printed. The time in the next case is a moment
  // on day zero, 1899-12-30, so the day is printed with it, and 14:30 comes out in the twelve-hour
  // form of the settings.
  EXPECT_EQ(Printed("STOD('20130131')"), "\\lang0 1/31/2013");
  EXPECT_EQ(Printed("STRTOTIME('14:30')"), "\\lang0 12/30/1899 2:30:00 PM");
}

TEST_F(Builtins, DatesThatDoNotParse) {
  // The checks of STOD come in steps: first the length of eight characters, then each part as an
  // integer, then the date as a whole. This text passes the first two and fails because February
  // has no day 31.
  EXPECT_THROW_MSG(Value("STOD('20130231')"), EConvertError, "Invalid argument to date encode");
  // The length is right, so the text is split into 2013, ab and 31, and the message quotes only
  // the part that is not a number.
  EXPECT_THROW_MSG(Value("STOD('2013ab31')"), EConvertError, "'ab' is not a valid integer value");
  // Seven characters are too few and nine, in the next case, too many; both are refused before the
  // digits are looked at. The quoted expression begins with R:= because Value wraps the function
  // in an assignment.
  EXPECT_THROW_MSG(Value("STOD('2013013')"), Exception,
                   "Operand of string type YYYYMMDD expected. Function \"STOD\", expression R:=STOD('2013013')");
  EXPECT_THROW_MSG(Value("STOD('201301310')"), Exception,
                   "Operand of string type YYYYMMDD expected. Function \"STOD\", expression R:=STOD('201301310')");
  // The settings put the month first, so 31 would have to be a month.
  EXPECT_THROW_MSG(Value("STRTODATE('31/1/2013')"), EConvertError, "'31/1/2013' is not a valid date");
  EXPECT_THROW_MSG(Value("STRTODATETIME('soon')"), EConvertError, "'soon' is not a valid date and time");
  EXPECT_THROW_MSG(Value("STRTOTIME('25:00')"), EConvertError, "'25:00' is not a valid time");
}

TEST_F(Builtins, TheClock) {
  // The clock is read before and after the three calls. Midnight may pass in between, so a result
  // may match either day; comparing with one reading alone would fail now and then.
  const String before = ZoDateText(Date());
  // The first 11 characters are the opening brace and the date, as in {2013-01-31. DATE must add
  // midnight to that, while NOW may add any time of day.
  const std::string today = Utf8(before.substr(0, 11));
  const Stored date = Value("DATE()");
  const Stored now = Value("NOW()");
  const Stored time = Value("TIME()");
  const String after = ZoDateText(Date());
  // the day may change between the two readings
  EXPECT_TRUE(date.text == Utf8(before.substr(0, 11)) + ",00:00:00:000}" ||
              date.text == Utf8(after.substr(0, 11)) + ",00:00:00:000}")
      << date;
  EXPECT_EQ(date.type, zodtDateTime);
  EXPECT_TRUE(now.text.starts_with(today) || now.text.starts_with(Utf8(after.substr(0, 11)))) << now;
  // The full stored form has 25 characters: 11 for the brace and the date, one for the comma, 12
  // for the time with its milliseconds and one for the closing brace.
  EXPECT_EQ(now.text.size(), 25u);
  EXPECT_TRUE(time.text.starts_with("{1899-12-30,")) << time;
  EXPECT_EQ(time.type, zodtDateTime);
}

// ---- Datasets ------------------------------------------------------------------------------------

TEST_F(Builtins, DataSetFlagsAndMoves) {
  // No move has been made on Empty since SetUp; both flags are true because there is no record to
  // stand on.
  EXPECT_EQ(Value("EOF(Empty)"), B("True"));
  EXPECT_EQ(Value("BOF(Empty)"), B("True"));
  EXPECT_EQ(Value("EOF(Qr)"), B("False"));
  // an alias may be a letter for the position in the run
  EXPECT_EQ(Value("EOF(b)"), B("True"));
  // the moves print nothing and last for the rest of the pass
  EXPECT_EQ(Body(R"(<\\NEXT(Qr)\\\\Qr:Name\\|\\{\b PRIOR(Qr)}\\\\Qr:Name\\|\\LAST(A)\\>)"),
            R"(<\lang0 Chang|{\b }\lang0 Chai|>)");
  // The moves act on the dataset itself and are not undone after the render: LAST(A) leaves the
  // cursor on Chang. PRIOR stands inside a group, yet its move still holds after the closing
  // brace, where Chai is printed.
  EXPECT_EQ(orders_->RecNo(), 2);
  // at the end of the data the cursor stays on the last record with the end flag set, where a
  // field tag writes a blank
  EXPECT_EQ(Body(R"(\\FIRST(Qr)\\\\BOF(Qr)\\ \\NEXT(Qr)\\\\BOF(Qr)\\ \\NEXT(Qr)\\\\EOF(Qr)\\<\\Qr:Name\\>)"),
            R"(\lang0 True \lang0 False \lang0 True< >)");
  // With two records, the first NEXT reaches Chang and clears the beginning flag, and the second
  // finds no further record and sets the end flag. Reaching the last record is not yet the end;
  // only the attempt to move past it is.
  EXPECT_EQ(orders_->RecNo(), 2);
}

TEST_F(Builtins, TheArgumentMustNameADataSetOfTheRun) {
  // The rows cover a field, a call that yields nothing, a text and a number where a dataset name
  // must stand, and then names that match no dataset. C fails because the run has only two
  // datasets, so the letters end at b. The wording differs slightly between the kinds of argument,
  // and the exact text is compared.
  const struct {
    const char* expression;
    const char* message;
  } cases[] = {
      {"EOF(Qr:Name)",
       "Illegal function use: EOF(Qr:Name) - dataset identifier expected as argument of function \"EOF\""},
      {"BOF(VAR(Q))",
       "Illegal function use: BOF(VAR(Q)) - dataset identifier expected as argument of function \"BOF\""},
      {"EOF('Qr')",
       "Illegal function use: EOF('Qr') - dataset identifier expected as a first argument of function \"EOF\""},
      {"NEXT(1)",
       "Illegal function use: NEXT(1) - dataset identifier expected as a first argument of function \"NEXT\""},
      {"EOF(Zz)", "Illegal function use: EOF(Zz) - dataset alias not found: Zz"},
      {"PRIOR(C)", "Illegal function use: PRIOR(C) - dataset alias not found: C"},
      {"FIRST(Nope)", "Illegal function use: FIRST(Nope) - dataset alias not found: Nope"},
      {"LAST(Nope)", "Illegal function use: LAST(Nope) - dataset alias not found: Nope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // Printed is used instead of Value so that the message quotes the tag alone, without an R:= in
    // front.
    EXPECT_THROW_MSG(Printed(c.expression), EIllegalFunctionUse, c.message);
  }
}

// ---- Conditions and SET --------------------------------------------------------------------------

TEST_F(Builtins, WhileTakesTheTruthOfFieldsAndVariables) {
  // The odd spelling shows that the text True counts in any mix of cases. The number 1 in the next
  // variable does not count as true.
  report_.CreateVar(u"Yes", String(u"tRuE"));
  report_.CreateVar(u"One", 1.0);
  ExpectValues({{"WHILE(Qr:Paid)", B("True")},
                {"WHILE(Qr:Name)", B("False")},
                {"WHILE(Yes)", B("True")},
                {"WHILE(One)", B("False")},
                {"WHILE(1=1)", B("True")}});
  // past the end a field is false, whatever it holds
  orders_->First();
  // Two moves are needed: the first goes from Chai to Chang, the second runs past the end and sets
  // the end flag.
  orders_->Next();
  orders_->Next();
  // The checks below are about a cursor past the end, so the test stops here if it is not there.
  ASSERT_TRUE(orders_->Eof());
  EXPECT_EQ(Value("WHILE(Qr:Paid)"), B("False"));
  // A variable does not depend on the dataset, so its truth stays the same wherever the cursor
  // stands.
  EXPECT_EQ(Value("WHILE(Yes)"), B("True"));
}

// IF and ELSIF are commands in a tag; the block commands apply them as the machine does here.
TEST_F(Builtins, IfAndElsIfAsValues) {
  // Supplies the result variables and handles used below, and the test deletes none of them
  // itself. It is declared first so that it lasts for all the calls.
  TZoEvaluation ev;
  // Fetched once and used throughout: a field object reads the record the cursor is on, so moving
  // the dataset changes its value without another lookup.
  TField* paid = orders_->FieldByName(u"Paid");
  // Applies one function directly by its id, with a single argument and a new result variable for
  // each call, and returns the result as a truth value. The expression text is fixed, which is why
  // the messages for ELSIF below also end in IF(x).
  auto apply = [&](int32_t id, TObject* arg) {
    TZoReportVariable* out = ev.temporaries.NewLocal(report_);
    report_.FMachine.ApplyBuiltin(ev, id, TZoUDFArgs{arg}, out, u"IF(x)");
    return out->AsBoolean();
  };
  EXPECT_TRUE(apply(fnIf, paid));
  EXPECT_TRUE(apply(fnElsIf, paid));
  // The Last and Next pair goes past the end from any position, whatever the number of records.
  orders_->Last();
  orders_->Next();
  EXPECT_FALSE(apply(fnIf, paid));
  EXPECT_FALSE(apply(fnElsIf, paid));
  // The handle holds only the name. The variable is created on the next line, after the handle,
  // and is still found, so the lookup happens when the function is applied.
  TZoReportVariable* handle = ev.temporaries.NewHandle(report_, u"Flag");
  report_.CreateVar(u"Flag", true);
  EXPECT_TRUE(apply(fnIf, handle));
  // a picture has no truth
  TPicture picture;
  // A picture is an object but neither a field nor a variable, so it falls through to the same
  // message as a null argument.
  EXPECT_THROW_MSG(apply(fnIf, &picture), Exception, "Operand type unknown. Function \"IF\", expression IF(x)");
  EXPECT_THROW_MSG(apply(fnElsIf, nullptr), Exception, "Operand type unknown. Function \"ELSIF\", expression IF(x)");
}

TEST_F(Builtins, SetAssignsTheValueAndItsType) {
  report_.CreateVar(u"X", String(u"old"));
  // In a raw string the two backslashes around a tag are written as they are; the ordinary
  // literals elsewhere need four. The empty angle brackets show that SET prints nothing.
  EXPECT_EQ(Body(R"(<\\SET(X,5)\\>)"), "<>");
  // X began as a string, so the new type must have come from the assigned value.
  EXPECT_EQ(report_.VarByName(u"X").DataType(), zodtNumber);
  EXPECT_EQ(Utf8(report_.VarByName(u"X").AsString()), "5");
  Body(R"(\\SET(X,Qr:Shipped)\\)");
  // Variable numbers start at 1 and list positions at 0, hence the subtraction. Reading the list
  // gives the stored form and not a text made for the locale.
  EXPECT_EQ(Utf8(report_.VarList().ValueFromIndex(report_.GetVarNumber(u"X") - 1)), "{2013-01-31,14:30:00:000}");
  // The value may be the result of another function, and X turns from a date back into a string.
  Body(R"(\\SET(X,MID('abc',2))\\)");
  EXPECT_EQ(Utf8(report_.VarByName(u"X").AsString()), "bc");
  EXPECT_EQ(report_.VarByName(u"X").DataType(), zodtString);
}

TEST_F(Builtins, IifTakesTheTypeOfTheChosenValue) {
  // Only the chosen branch decides the type: the same two values give a string or a number
  // depending on the condition.
  ExpectValues({{"IIF(TRUE,'a',1)", S("a")},
                {"IIF(FALSE,'a',1)", N("1")},
                {"IIF(Qr:Paid,Qr:Shipped,0)", D("{2013-01-31,14:30:00:000}")}});
  // The condition must be of boolean type. WHILE is more lenient and accepts a string, which it
  // takes as false unless it reads True.
  EXPECT_THROW_MSG(Value("IIF('yes',1,2)"), Exception,
                   "First operand of boolean type expected in function \"IIF\", expression R:=IIF('yes',1,2)");
}

// ---- Argument checks -----------------------------------------------------------------------------

// Every function checks its arguments in the order written: first that each is a field or a
// variable, then its type. VAR(...) yields nothing, which is neither.
TEST_F(Builtins, ArgumentMessages) {
  // U is added straight to the list because CreateVar would give it a type. It passes the first
  // check, being a variable, and then fails the type check, so it brings out the "expected"
  // messages where VAR(Z) brings out the "unknown" ones.
  report_.VarList().Add(u"U=untyped");  // an entry without a type: zodtUnknown
  // Rows such as MID(1,'x') have two wrong arguments and expect the message for the first, which
  // fixes the order of the checks. MID, COPY and SUBSTR share their messages, and FORMATFLOAT
  // reports itself as FLOATFORMAT. The uneven use of "function" and "functions" is part of the
  // exact text compared.
  const struct {
    const char* tag;
    const char* message;
  } cases[] = {
      {"TRIM(VAR(Z))", "Operand type unknown. Function \"TRIM\", expression TRIM(VAR(Z))"},
      {"TRIM(1)", "Operand of string type expected. Function \"TRIM\", expression TRIM(1)"},
      {"MID(VAR(Z),1)",
       "First operand type unknown. Functions \"MID\", \"COPY\", \"SUBSTR\", expression MID(VAR(Z),1)"},
      {"MID(1,'x')",
       "First operand of string type expected in functions \"MID\", \"COPY\", \"SUBSTR\", expression MID(1,'x')"},
      {"SUBSTR('a',VAR(Z))",
       "Second operand type unknown. Functions \"MID\", \"COPY\", \"SUBSTR\", expression SUBSTR('a',VAR(Z))"},
      {"COPY('a','x',U)",
       "Second operand of numeric type expected in functions \"MID\", \"COPY\", \"SUBSTR\","
       " expression COPY('a','x',U)"},
      {"MID('a',1,VAR(Z))",
       "Third operand type unknown. Functions \"MID\", \"COPY\", \"SUBSTR\", expression MID('a',1,VAR(Z))"},
      {"MID('a',1,U)",
       "Third operand of numeric type expected in functions \"MID\", \"COPY\", \"SUBSTR\", expression MID('a',1,U)"},
      {"UPPER(VAR(Z))", "Operand type unknown. Function \"UPPER\", expression UPPER(VAR(Z))"},
      {"UPPER(TRUE)", "Operand of string type expected. Function \"UPPER\", expression UPPER(TRUE)"},
      {"LOWER(VAR(Z))", "Operand type unknown. Function \"LOWER\", expression LOWER(VAR(Z))"},
      {"LOWER(Qr:Price)", "Operand of string type expected. Function \"LOWER\", expression LOWER(Qr:Price)"},
      {"POS(VAR(Z),'a')", "First operand type unknown. Function \"POS\", expression POS(VAR(Z),'a')"},
      {"POS(1,'a')", "First operand of string type expected in function \"POS\", expression POS(1,'a')"},
      {"POS('a',VAR(Z))", "Second operand type unknown. Functions \"POS\", expression POS('a',VAR(Z))"},
      {"POS('a',1)", "Second operand of string type expected in functions \"POS\", expression POS('a',1)"},
      {"STR(VAR(Z))", "First operand type unknown. Functions \"STR\", expression STR(VAR(Z))"},
      {"STR('1')", "First operand of numeric type expected in function \"STR\", expression STR('1')"},
      {"STR(1,VAR(Z))", "Second operand type unknown. Function \"STR\", expression STR(1,VAR(Z))"},
      {"STR(1,'5')", "Second operand of numeric type expected in functions \"STR\", expression STR(1,'5')"},
      {"STR(1,5,VAR(Z))", "Third operand type unknown. Function \"STR\", expression STR(1,5,VAR(Z))"},
      {"STR(1,5,'2')", "Third operand of numeric type expected in function \"STR\", expression STR(1,5,'2')"},
      {"VAL(VAR(Z))", "Operand type unknown. Function \"VAL\", expression VAL(VAR(Z))"},
      {"VAL(12)", "Operand of string type expected. Function \"VAL\", expression VAL(12)"},
      {"INT(VAR(Z))", "Operand type unknown. Function \"INT\", expression INT(VAR(Z))"},
      {"INT('1')", "Operand of numeric type expected. Function \"INT\", expression INT('1')"},
      {"FRAC(VAR(Z))", "Operand type unknown. Function \"FRAC\", expression FRAC(VAR(Z))"},
      {"FRAC(U)", "Operand of numeric type expected. Function \"FRAC\", expression FRAC(U)"},
      {"ROUND(VAR(Z))", "First operand type unknown. Functions \"ROUND\", expression ROUND(VAR(Z))"},
      {"ROUND('1',2)", "First operand of numeric type expected in function \"ROUND\", expression ROUND('1',2)"},
      {"ROUND(1,VAR(Z))", "Second operand type unknown. Function \"ROUND\", expression ROUND(1,VAR(Z))"},
      {"ROUND(1,'2')", "Second operand of numeric type expected in functions \"ROUND\", expression ROUND(1,'2')"},
      {"POWER(VAR(Z),2)", "First operand type unknown. Functions \"POWER\", expression POWER(VAR(Z),2)"},
      {"POWER('2',2)", "First operand of numeric type expected in function \"POWER\", expression POWER('2',2)"},
      {"POWER(2,VAR(Z))", "Second operand type unknown. Function \"POWER\", expression POWER(2,VAR(Z))"},
      {"POWER(2,'2')", "Second operand of numeric type expected in functions \"POWER\", expression POWER(2,'2')"},
      {"INTPOWER(VAR(Z),2)", "First operand type unknown. Functions \"INTPOWER\", expression INTPOWER(VAR(Z),2)"},
      {"INTPOWER('2',2)",
       "First operand of numeric type expected in function \"INTPOWER\", expression INTPOWER('2',2)"},
      {"INTPOWER(2,VAR(Z))", "Second operand type unknown. Function \"INTPOWER\", expression INTPOWER(2,VAR(Z))"},
      {"INTPOWER(2,'2')",
       "Second operand of integer numeric type expected in functions \"INTPOWER\", expression INTPOWER(2,'2')"},
      {"FORMATFLOAT(VAR(Z),1)",
       "First operand type unknown. Functions \"FLOATFORMAT\", expression FORMATFLOAT(VAR(Z),1)"},
      {"FORMATFLOAT(0,1)",
       "First operand of string type expected in function \"FLOATFORMAT\", expression FORMATFLOAT(0,1)"},
      {"FORMATFLOAT('0',VAR(Z))",
       "Second operand type unknown. Function \"FLOATFORMAT\", expression FORMATFLOAT('0',VAR(Z))"},
      {"FORMATFLOAT('0','1')",
       "Second operand of numeric type expected in functions \"FLOATFORMAT\", expression FORMATFLOAT('0','1')"},
      {"DATETOSTR(VAR(Z))", "Operand type unknown. Function \"DATETOSTR\", expression DATETOSTR(VAR(Z))"},
      {"DATETOSTR('1/1/2013')",
       "Operand of date/time type expected. Function \"DATETOSTR\", expression DATETOSTR('1/1/2013')"},
      {"DATETIMETOSTR(VAR(Z))", "Operand type unknown. Function \"DATETIMETOSTR\", expression DATETIMETOSTR(VAR(Z))"},
      {"DATETIMETOSTR(1)",
       "Operand of date/time type expected. Function \"DATETIMETOSTR\", expression DATETIMETOSTR(1)"},
      {"TIMETOSTR(VAR(Z))", "Operand type unknown. Function \"TIMETOSTR\", expression TIMETOSTR(VAR(Z))"},
      {"TIMETOSTR(1)", "Operand of date/time type expected. Function \"TIMETOSTR\", expression TIMETOSTR(1)"},
      {"STRTODATE(VAR(Z))", "Operand type unknown. Function \"STRTODATE\", expression STRTODATE(VAR(Z))"},
      {"STRTODATE(Qr:Shipped)",
       "Operand of string type expected. Function \"STRTODATE\", expression STRTODATE(Qr:Shipped)"},
      {"STRTODATETIME(VAR(Z))", "Operand type unknown. Function \"STRTODATETIME\", expression STRTODATETIME(VAR(Z))"},
      {"STRTODATETIME(1)", "Operand of string type expected. Function \"STRTODATETIME\", expression STRTODATETIME(1)"},
      {"STRTOTIME(VAR(Z))", "Operand type unknown. Function \"STRTOTIME\", expression STRTOTIME(VAR(Z))"},
      {"STRTOTIME(1)", "Operand of string type expected. Function \"STRTOTIME\", expression STRTOTIME(1)"},
      {"YEAR(VAR(Z))", "Operand type unknown. Function \"YEAR\", expression YEAR(VAR(Z))"},
      {"YEAR(2013)", "Operand of date/time type expected. Function \"YEAR\", expression YEAR(2013)"},
      {"MONTH(VAR(Z))", "Operand type unknown. Function \"MONTH\", expression MONTH(VAR(Z))"},
      {"MONTH('1')", "Operand of date/time type expected. Function \"MONTH\", expression MONTH('1')"},
      {"DAY(VAR(Z))", "Operand type unknown. Function \"DAY\", expression DAY(VAR(Z))"},
      {"DAY(U)", "Operand of date/time type expected. Function \"DAY\", expression DAY(U)"},
      {"SYEAR(VAR(Z))", "Operand type unknown. Function \"SYEAR\", expression SYEAR(VAR(Z))"},
      {"SYEAR(1)", "Operand of date/time type expected. Function \"SYEAR\", expression SYEAR(1)"},
      {"SMONTH(VAR(Z))", "Operand type unknown. Function \"SMONTH\", expression SMONTH(VAR(Z))"},
      {"SMONTH(1)", "Operand of date/time type expected. Function \"SMONTH\", expression SMONTH(1)"},
      {"SDAY(VAR(Z))", "Operand type unknown. Function \"SDAY\", expression SDAY(VAR(Z))"},
      {"SDAY(1)", "Operand of date/time type expected. Function \"SDAY\", expression SDAY(1)"},
      {"DTOS(VAR(Z))", "Operand type unknown. Function \"DTOS\", expression DTOS(VAR(Z))"},
      {"DTOS('20130131')", "Operand of date/time type expected. Function \"DTOS\", expression DTOS('20130131')"},
      {"STOD(VAR(Z))", "Operand type unknown. Function \"STOD\", expression STOD(VAR(Z))"},
      {"STOD(20130131)", "Operand of string type expected. Function \"STOD\", expression STOD(20130131)"},
      {"SET(X,VAR(Z))", "Second operand type unknown. Function \"SET\", expression SET(X,VAR(Z))"},
      {"SET(X,U)", "Operand type unknown. Function \"SET\", expression SET(X,U)"},
  };
  // The two SET rows need an existing variable as first argument, so that the only thing wrong is
  // the second one.
  report_.CreateVar(u"X", 0.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_THROW_MSG(Printed(c.tag), Exception, c.message);
  }
}

TEST_F(Builtins, SetNeedsANamedVariable) {
  // The three cases fail one step apart: a number is no identifier at all, a field is an
  // identifier but not a variable, and Nobody could be a variable but does not exist. SET does not
  // create a missing variable.
  EXPECT_THROW_MSG(Printed("SET(5,1)"), EIllegalFunctionUse,
                   "Illegal function use: SET(5,1)"
                   " - variable identifier expected as a first argument of function \"SET\"");
  EXPECT_THROW_MSG(Printed("SET(Qr:Name,1)"), EIllegalFunctionUse,
                   "Illegal function use: SET(Qr:Name,1) - variable expected as a first argument of function \"SET\"");
  EXPECT_THROW_MSG(Printed("SET(Nobody,1)"), EIOError, "Set variable: report variable not found: Nobody");
}

// The class and type of every argument are checked before any value is read.
TEST_F(Builtins, ChecksComeBeforeValues) {
  // Entered directly as text and then marked as a number, Bad passes a check of its type but fails
  // as soon as its value is read. That makes visible which of the two happens first.
  report_.VarList().Add(u"Bad=abc");
  report_.VarList().SetEntryType(report_.GetVarNumber(u"Bad") - 1, zodtNumber);
  // Both the second and the third argument are unusable here. The message names the third, so Bad
  // had not been converted when the types were checked.
  EXPECT_THROW_MSG(Printed("MID('abc',Bad,'x')"), Exception,
                   "Third operand of numeric type expected in functions \"MID\", \"COPY\", \"SUBSTR\", expression "
                   "MID('abc',Bad,'x')");
  // Without the wrong third argument the checks pass, and now reading Bad fails.
  EXPECT_THROW_MSG(Printed("MID('abc',Bad)"), EConvertError, "'abc' is not a valid floating point value");
  // A missing variable is reported by the lookup itself, before TRIM can complain about its
  // operand.
  EXPECT_THROW_MSG(Printed("TRIM(Nobody)"), EIOError, "Get variable: report variable not found: Nobody");
}

}  // namespace
