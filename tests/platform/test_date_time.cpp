#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/date_time.h"
#include "platform/exception.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// ---- Settings the tests work with ---------------------------------------------------------------

const TFormatSettings kUS{};

TFormatSettings MakeGerman() {
  TFormatSettings s;
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'.';
  s.DateSeparator = u'.';
  s.TimeSeparator = u':';
  s.ShortDateFormat = u"dd.MM.yyyy";
  s.LongDateFormat = u"dddd, d. MMMM yyyy";
  s.ShortTimeFormat = u"hh:mm";
  s.LongTimeFormat = u"hh:mm:ss";
  s.TimeAMString = u"vorm.";
  s.TimePMString = u"nachm.";
  s.ShortMonthNames = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
  s.LongMonthNames = {u"Januar", u"Februar", u"März",      u"April",   u"Mai",      u"Juni",
                      u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  s.ShortDayNames = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
  s.LongDayNames = {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"};
  s.ShortEraName = u"n. Chr.";
  s.LongEraName = u"n. Chr.";
  return s;
}

TFormatSettings MakeRussian() {
  TFormatSettings s;
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'\u00A0';
  s.DateSeparator = u'.';
  s.TimeSeparator = u':';
  s.ShortDateFormat = u"dd.MM.yyyy";
  s.LongDateFormat = u"d MMMM yyyy 'г.'";
  s.ShortTimeFormat = u"h:mm";
  s.LongTimeFormat = u"h:mm:ss";
  s.ShortMonthNames = {u"янв.", u"февр.", u"март", u"апр.", u"май",  u"июнь",
                       u"июль", u"авг.",  u"сент.", u"окт.", u"нояб.", u"дек."};
  s.LongMonthNames = {u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
                      u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
  s.ShortDayNames = {u"вс", u"пн", u"вт", u"ср", u"чт", u"пт", u"сб"};
  s.LongDayNames = {u"воскресенье", u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота"};
  return s;
}

TFormatSettings MakeYearFirst() {
  TFormatSettings s;
  s.DateSeparator = u'-';
  s.ShortDateFormat = u"yyyy-MM-dd";
  return s;
}

const TFormatSettings kGerman = MakeGerman();
const TFormatSettings kRussian = MakeRussian();
const TFormatSettings kYearFirst = MakeYearFirst();

int CurrentYear() {
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  return year;
}

// ---- EncodeDate, EncodeTime ---------------------------------------------------------------------

struct DateCase {
  int year, month, day;
  TDateTime expected;
};

const DateCase kDates[] = {
    // day 0 and its neighbours
    {1899, 12, 30, 0},
    {1899, 12, 29, -1},
    {1899, 12, 31, 1},
    {1900, 1, 1, 2},
    {2000, 1, 1, 36526},
    {2024, 2, 29, 45351},
    {2024, 3, 1, 45352},
    // the ends of the range
    {1, 1, 1, -693593},
    {9999, 12, 31, 2958465},
};

TEST(EncodeDate, DaysSince30December1899) {
  for (const auto& c : kDates) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
    TDateTime date = 0.5;
    EXPECT_TRUE(TryEncodeDate(c.year, c.month, c.day, date));
    EXPECT_EQ(date, c.expected);
  }
}

struct BadDateCase {
  int year, month, day;
};

const BadDateCase kBadEncodings[] = {
    {2023, 2, 29}, {1900, 2, 29},  // not leap years
    {2024, 4, 31}, {2024, 1, 32}, {2024, 1, 0}, {2024, 0, 1}, {2024, 13, 1},
    {0, 12, 31},   {10000, 1, 1}, {-1, 1, 1},
};

TEST(EncodeDate, OutOfRangeRaises) {
  for (const auto& c : kBadEncodings) {
    EXPECT_THROW_MSG(EncodeDate(c.year, c.month, c.day), EConvertError, "Invalid argument to date encode");
    TDateTime date = 0.5;
    EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, date));
    EXPECT_EQ(date, 0.5);
  }
}

struct TimeCase {
  int hour, min, sec, msec;
  TDateTime expected;
};

const TimeCase kTimes[] = {
    {0, 0, 0, 0, 0.0},
    {6, 0, 0, 0, 0.25},
    {12, 0, 0, 0, 0.5},
    {18, 0, 0, 0, 0.75},
    {0, 0, 0, 1, 1.0 / 86400000},
    {23, 59, 59, 999, 86399999.0 / 86400000},
};

TEST(EncodeTime, FractionOfTheDay) {
  for (const auto& c : kTimes) {
    EXPECT_DOUBLE_EQ(EncodeTime(c.hour, c.min, c.sec, c.msec), c.expected) << c.hour << ":" << c.min;
  }
  for (const TimeCase& c : {TimeCase{24, 0, 0, 0, 0}, TimeCase{0, 60, 0, 0, 0}, TimeCase{0, 0, 60, 0, 0},
                            TimeCase{0, 0, 0, 1000, 0}, TimeCase{-1, 0, 0, 0, 0}, TimeCase{0, 0, -1, 0, 0}}) {
    EXPECT_THROW_MSG(EncodeTime(c.hour, c.min, c.sec, c.msec), EConvertError, "Invalid argument to time encode");
    TDateTime time = 0.5;
    EXPECT_FALSE(TryEncodeTime(c.hour, c.min, c.sec, c.msec, time));
    EXPECT_EQ(time, 0.5);
  }
}

TEST(IsLeapYear, GregorianRule) {
  const std::pair<int, bool> cases[] = {{2024, true}, {2023, false}, {2000, true}, {1900, false},
                                        {2100, false}, {2400, true}, {4, true}, {1, false}};
  for (const auto& [year, leap] : cases) EXPECT_EQ(IsLeapYear(year), leap) << year;
}

// ---- DecodeDate, DecodeTime, DayOfWeek ----------------------------------------------------------

struct DecodeCase {
  TDateTime value;
  int year, month, day, hour, min, sec, msec, dayOfWeek;
};

const DecodeCase kDecoded[] = {
    {0, 1899, 12, 30, 0, 0, 0, 0, 7},
    {2, 1900, 1, 1, 0, 0, 0, 0, 2},
    {36526.75, 2000, 1, 1, 18, 0, 0, 0, 7},
    {45351, 2024, 2, 29, 0, 0, 0, 0, 5},
    // before day 0 the integer part counts back and the fraction runs forward
    {-1.25, 1899, 12, 29, 6, 0, 0, 0, 6},
    {-0.5, 1899, 12, 30, 12, 0, 0, 0, 7},
    // the value is rounded to the millisecond first, which can reach the next day
    {0.99999999999, 1899, 12, 31, 0, 0, 0, 0, 1},
    // the ends of the range
    {-693593, 1, 1, 1, 0, 0, 0, 0, 2},
    {2958465 + 86399999.0 / 86400000, 9999, 12, 31, 23, 59, 59, 999, 6},
    // outside it, and not numbers: all zeros
    {-693594, 0, 0, 0, 0, 0, 0, 0, 0},
    {2958466, 0, 0, 0, 0, 0, 0, 0, 0},
    {1e300, 0, 0, 0, 0, 0, 0, 0, 0},
    {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0, 0, 0, 0},
    {std::numeric_limits<double>::infinity(), 0, 0, 0, 0, 0, 0, 0, 0},
};

TEST(DecodeDateTime, Table) {
  for (const auto& c : kDecoded) {
    int y = -1, m = -1, d = -1, h = -1, n = -1, s = -1, ms = -1;
    DecodeDateTime(c.value, y, m, d, h, n, s, ms);
    EXPECT_EQ((std::array{y, m, d, h, n, s, ms}), (std::array{c.year, c.month, c.day, c.hour, c.min, c.sec, c.msec}))
        << c.value;
    int y2 = -1, m2 = -1, d2 = -1, h2 = -1, n2 = -1, s2 = -1, ms2 = -1;
    DecodeDate(c.value, y2, m2, d2);
    DecodeTime(c.value, h2, n2, s2, ms2);
    EXPECT_EQ((std::array{y2, m2, d2, h2, n2, s2, ms2}), (std::array{y, m, d, h, n, s, ms})) << c.value;
    EXPECT_EQ(DayOfWeek(c.value), c.dayOfWeek) << c.value;
  }
}

// Every day from 1 January 0001 to 31 December 9999 decodes to a valid date that encodes back to
// it, one after the other.
TEST(DecodeDate, EveryDayRoundTrips) {
  int previousYear = 1, previousMonth = 1, previousDay = 0;
  for (int day = -693593; day <= 2958465; ++day) {
    int y = 0, m = 0, d = 0;
    DecodeDate(day, y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), day) << y << "-" << m << "-" << d;
    const bool next = (y == previousYear && m == previousMonth && d == previousDay + 1) ||
                      (y == previousYear && m == previousMonth + 1 && d == 1) || (y == previousYear + 1 && m == 1 && d == 1);
    ASSERT_TRUE(next) << y << "-" << m << "-" << d;
    previousYear = y, previousMonth = m, previousDay = d;
  }
}

TEST(Clock, NowIsDatePlusTime) {
  const TDateTime before = Now();
  const TDateTime date = Date();
  const TDateTime time = Time();
  const TDateTime after = Now();
  EXPECT_EQ(date, std::floor(date));
  EXPECT_GE(time, 0.0);
  EXPECT_LT(time, 1.0);
  EXPECT_LE(before, after);
  // around midnight the date may have moved on between the calls
  EXPECT_LE(std::floor(before), date);
  EXPECT_GE(std::floor(after), date);
  EXPECT_GE(CurrentYear(), 2024);
}

// ---- FormatDateTime -----------------------------------------------------------------------------

const TDateTime kAfternoon = 45356 + (14 * 3600000 + 7 * 60000 + 9 * 1000 + 45) / 86400000.0;  // Tue 5 Mar 2024 14:07:09.045
const TDateTime kMorning = 45621 + (9 * 3600000 + 5 * 60000 + 3 * 1000 + 7) / 86400000.0;      // Mon 25 Nov 2024 09:05:03.007
const TDateTime kMidnight = 45356;
const TDateTime kNoon = 45356.5;
const TDateTime kYearFive = EncodeDate(5, 6, 7);

struct PatternCase {
  const char16_t* pattern;
  TDateTime value;
  const TFormatSettings* settings;
  const char* expected;
};

const PatternCase kPatterns[] = {
    // days
    {u"d", kAfternoon, &kUS, "5"},
    {u"dd", kAfternoon, &kUS, "05"},
    {u"d", kMorning, &kUS, "25"},
    {u"ddd", kAfternoon, &kUS, "Tue"},
    {u"dddd", kAfternoon, &kUS, "Tuesday"},
    {u"ddddd", kAfternoon, &kUS, "3/5/2024"},
    {u"dddddd", kAfternoon, &kUS, "Tuesday, March 5, 2024"},
    {u"ddddddd", kAfternoon, &kUS, "Tuesday, March 5, 2024"},
    {u"aaa", kAfternoon, &kUS, "Tue"},
    {u"aaaa", kMorning, &kUS, "Monday"},
    // months
    {u"m", kAfternoon, &kUS, "3"},
    {u"mm", kAfternoon, &kUS, "03"},
    {u"m", kMorning, &kUS, "11"},
    {u"mmm", kAfternoon, &kUS, "Mar"},
    {u"mmmm", kAfternoon, &kUS, "March"},
    {u"mmmmm", kAfternoon, &kUS, "March"},
    // years, era
    {u"y", kAfternoon, &kUS, "24"},
    {u"yy", kAfternoon, &kUS, "24"},
    {u"yyy", kAfternoon, &kUS, "2024"},
    {u"yyyy", kAfternoon, &kUS, "2024"},
    {u"yy", kYearFive, &kUS, "05"},
    {u"yyyy", kYearFive, &kUS, "0005"},
    {u"e", kYearFive, &kUS, "5"},
    {u"ee", kYearFive, &kUS, "05"},
    {u"e", kAfternoon, &kUS, "2024"},
    {u"g", kAfternoon, &kUS, "AD"},
    {u"gg", kAfternoon, &kUS, "Anno Domini"},
    // hours, minutes, seconds, milliseconds
    {u"h", kAfternoon, &kUS, "14"},
    {u"hh", kAfternoon, &kUS, "14"},
    {u"h", kMorning, &kUS, "9"},
    {u"hh", kMorning, &kUS, "09"},
    {u"hh", kMidnight, &kUS, "00"},
    {u"n", kAfternoon, &kUS, "7"},
    {u"nn", kMorning, &kUS, "05"},
    {u"s", kAfternoon, &kUS, "9"},
    {u"ss", kMorning, &kUS, "03"},
    {u"z", kAfternoon, &kUS, "45"},
    {u"zz", kMorning, &kUS, "07"},
    {u"zzz", kMorning, &kUS, "007"},
    {u"hh:nn:ss.zzz", kAfternoon, &kUS, "14:07:09.045"},
    // m right after h (letters only count) is the minute
    {u"h:m", kAfternoon, &kUS, "14:7"},
    {u"hh:mm:ss", kMorning, &kUS, "09:05:03"},
    {u"hh 'h' mm", kAfternoon, &kUS, "14 h 07"},
    {u"hh d mm", kAfternoon, &kUS, "14 5 03"},
    {u"mm/dd/yyyy", kAfternoon, &kUS, "03/05/2024"},
    {u"DD.MM.YYYY", kAfternoon, &kUS, "05.03.2024"},
    // the 12-hour clock and its markers, in the case written
    {u"h am/pm", kAfternoon, &kUS, "2 pm"},
    {u"h AM/PM", kMorning, &kUS, "9 AM"},
    {u"h Am/pM", kAfternoon, &kUS, "2 pM"},
    {u"h a/p", kAfternoon, &kUS, "2 p"},
    {u"h A/P", kMorning, &kUS, "9 A"},
    {u"hh:nn ampm", kAfternoon, &kUS, "02:07 PM"},
    {u"h am/pm", kMidnight, &kUS, "12 am"},
    {u"h am/pm", kNoon, &kUS, "12 pm"},
    {u"h 'am/pm'", kAfternoon, &kUS, "14 am/pm"},  // quoted: no 12-hour clock
    {u"am", kAfternoon, &kUS, "a3"},             // neither marker: 'a' is itself, m the month
    // the settings' patterns
    {u"t", kAfternoon, &kUS, "2:07 PM"},
    {u"tt", kAfternoon, &kUS, "2:07:09 PM"},
    {u"t", kMorning, &kUS, "9:05 AM"},
    {u"tt", kMidnight, &kUS, "12:00:00 AM"},
    {u"c", kAfternoon, &kUS, "3/5/2024 2:07:09 PM"},
    {u"c", kMidnight, &kUS, "3/5/2024"},
    {u"", kAfternoon, &kUS, "3/5/2024 2:07:09 PM"},
    {u"c", -1.25, &kUS, "12/29/1899 6:00:00 AM"},
    // separators and literal text
    {u"d/m/y", kMorning, &kUS, "25/11/24"},
    {u"hh:nn", kMorning, &kUS, "09:05"},
    {u"'dd' \"mm\"", kAfternoon, &kUS, "dd mm"},
    {u"x[dd]x", kAfternoon, &kUS, "x[05]x"},
    {u"'unclosed", kAfternoon, &kUS, "unclosed"},
    // out of range: zeros and empty names
    {u"yyyy-mm-dd hh:nn [dddd]", 1e300, &kUS, "0000-00-00 00:00 []"},
    // German
    {u"c", kAfternoon, &kGerman, "05.03.2024 14:07:09"},
    {u"d/m/yyyy", kAfternoon, &kGerman, "5.3.2024"},
    {u"dddddd", kAfternoon, &kGerman, "Dienstag, 5. März 2024"},
    {u"ddd, d. mmm", kAfternoon, &kGerman, "Di, 5. Mär"},
    {u"t", kMorning, &kGerman, "09:05"},
    {u"h:nn ampm", kAfternoon, &kGerman, "2:07 nachm."},
    {u"yyyy g", kAfternoon, &kGerman, "2024 n. Chr."},
    // Russian
    {u"c", kAfternoon, &kRussian, "05.03.2024 14:07:09"},
    {u"dddddd", kAfternoon, &kRussian, "5 март 2024 г."},
    {u"dddd, t", kMorning, &kRussian, "понедельник, 9:05"},
    {u"mmm yyyy", kMorning, &kRussian, "нояб. 2024"},
};

TEST(FormatDateTime, EveryPatternLetter) {
  for (const auto& c : kPatterns)
    EXPECT_EQ(Utf8(FormatDateTime(c.pattern, c.value, *c.settings)), c.expected) << Utf8(c.pattern);
}

// Patterns that reach other patterns nest two deep, so a pattern that reaches itself ends.
TEST(FormatDateTime, NestedPatternsStopAtTheSecondLevel) {
  TFormatSettings s;
  s.ShortDateFormat = u"[ddddd]";
  s.LongTimeFormat = u"<c>";
  EXPECT_EQ(Utf8(FormatDateTime(u"ddddd", kAfternoon, s)), "[]");
  EXPECT_EQ(Utf8(FormatDateTime(u"c", kAfternoon, s)), "[] < >");
}

TEST(FormatDateTime, StrFunctionsUseTheSettingsPatterns) {
  EXPECT_EQ(Utf8(DateToStr(kAfternoon, kUS)), "3/5/2024");
  EXPECT_EQ(Utf8(TimeToStr(kAfternoon, kUS)), "2:07:09 PM");
  EXPECT_EQ(Utf8(DateTimeToStr(kAfternoon, kUS)), "3/5/2024 2:07:09 PM");
  EXPECT_EQ(Utf8(DateTimeToStr(kMidnight, kUS)), "3/5/2024");
  EXPECT_EQ(Utf8(DateToStr(kAfternoon, kGerman)), "05.03.2024");
  EXPECT_EQ(Utf8(TimeToStr(kAfternoon, kRussian)), "14:07:09");
}

// ---- Text to dates and times --------------------------------------------------------------------

struct RoundTripCase {
  const char16_t* text;
  const TFormatSettings* settings;
  int year, month, day;
  const char* written;  // DateToStr of the result
};

const RoundTripCase kDateRoundTrips[] = {
    {u"3/5/2024", &kUS, 2024, 3, 5, "3/5/2024"},
    {u"03/05/2024", &kUS, 2024, 3, 5, "3/5/2024"},
    {u" 3 / 5 / 2024 ", &kUS, 2024, 3, 5, "3/5/2024"},
    {u"12/31/1999", &kUS, 1999, 12, 31, "12/31/1999"},
    {u"2/29/2024", &kUS, 2024, 2, 29, "2/29/2024"},
    {u"1/1/0001", &kUS, 1, 1, 1, "1/1/0001"},
    {u"12/31/9999", &kUS, 9999, 12, 31, "12/31/9999"},
    {u"05.03.2024", &kGerman, 2024, 3, 5, "05.03.2024"},
    {u"5.3.2024", &kGerman, 2024, 3, 5, "05.03.2024"},
    {u"31.12.1999", &kGerman, 1999, 12, 31, "31.12.1999"},
    {u"29.02.2024", &kGerman, 2024, 2, 29, "29.02.2024"},
    {u"05.03.2024", &kRussian, 2024, 3, 5, "05.03.2024"},
    {u"1.1.2000", &kRussian, 2000, 1, 1, "01.01.2000"},
    {u"2024-03-05", &kYearFirst, 2024, 3, 5, "2024-03-05"},
    {u"2024-3-5", &kYearFirst, 2024, 3, 5, "2024-03-05"},
    // what the locale's form does not read may be an ISO date; a time after it is left out
    {u"1996-07-04", &kUS, 1996, 7, 4, "7/4/1996"},
    {u"1998-03-24 00:00:00.000", &kUS, 1998, 3, 24, "3/24/1998"},
    {u" 2024-03-05T14:07 ", &kGerman, 2024, 3, 5, "05.03.2024"},
};

TEST(StrToDate, TextToDateToText) {
  for (const auto& c : kDateRoundTrips) {
    const TDateTime date = StrToDate(c.text, *c.settings);
    EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day)) << Utf8(c.text);
    EXPECT_EQ(Utf8(DateToStr(date, *c.settings)), c.written) << Utf8(c.text);
    TDateTime tried = 0;
    EXPECT_TRUE(TryStrToDate(c.text, tried, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(tried, date);
  }
}

TEST(StrToDate, WithoutYearMeansTheCurrentYear) {
  EXPECT_EQ(StrToDate(u"3/5", kUS), EncodeDate(CurrentYear(), 3, 5));
  EXPECT_EQ(StrToDate(u"5.3", kGerman), EncodeDate(CurrentYear(), 3, 5));
}

TEST(StrToDate, TwoDigitYearsFollowTheCenturyWindow) {
  const int year = CurrentYear();
  auto twoDigits = [](int y) { return Ascii(std::to_string(y % 100 + 100).substr(1)); };
  // window 50: the fifty years before this one and the forty-nine after
  TFormatSettings s;
  EXPECT_EQ(StrToDate(u"1/1/" + twoDigits(year - 50), s), EncodeDate(year - 50, 1, 1));
  EXPECT_EQ(StrToDate(u"1/1/" + twoDigits(year - 51), s), EncodeDate(year + 49, 1, 1));
  EXPECT_EQ(StrToDate(u"1/1/" + twoDigits(year), s), EncodeDate(year, 1, 1));
  // window 0: always this century
  s.TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(StrToDate(u"1/1/" + twoDigits(year - 51), s), EncodeDate(year / 100 * 100 + (year - 51) % 100, 1, 1));
  EXPECT_EQ(StrToDate(u"1/1/0", s), EncodeDate(year / 100 * 100, 1, 1));
}

const RoundTripCase kDateTimeRoundTrips[] = {
    {u"3/5/2024 2:07:09 PM", &kUS, 2024, 3, 5, "3/5/2024 2:07:09 PM"},
    {u"3/5/2024 14:07:09", &kUS, 2024, 3, 5, "3/5/2024 2:07:09 PM"},
    {u"3/5/2024", &kUS, 2024, 3, 5, "3/5/2024"},
    {u"05.03.2024 14:07:09", &kGerman, 2024, 3, 5, "05.03.2024 14:07:09"},
    {u"5.3.2024 2:07:09 nachm.", &kGerman, 2024, 3, 5, "05.03.2024 14:07:09"},
    {u"05.03.2024 14:07:09", &kRussian, 2024, 3, 5, "05.03.2024 14:07:09"},
    {u"2024-03-05 14:07:09.000", &kUS, 2024, 3, 5, "3/5/2024 2:07:09 PM"},
    {u"2024-03-05T14:07", &kGerman, 2024, 3, 5, "05.03.2024 14:07:00"},
    {u"2024-03-05", &kRussian, 2024, 3, 5, "05.03.2024"},
};

TEST(StrToDateTime, TextToDateTimeToText) {
  for (const auto& c : kDateTimeRoundTrips) {
    const TDateTime value = StrToDateTime(c.text, *c.settings);
    EXPECT_EQ(std::floor(value), EncodeDate(c.year, c.month, c.day)) << Utf8(c.text);
    EXPECT_EQ(Utf8(DateTimeToStr(value, *c.settings)), c.written) << Utf8(c.text);
  }
}

TEST(StrToDateTime, TimeAloneAndDatesBeforeDayZero) {
  EXPECT_DOUBLE_EQ(StrToDateTime(u"10:30", kUS), 0.4375);
  EXPECT_DOUBLE_EQ(StrToDateTime(u"12/29/1899 6:00 AM", kUS), -1.25);
  EXPECT_DOUBLE_EQ(StrToDateTime(u"12/30/1899 6:00 AM", kUS), 0.25);
}

// The digits after an ISO time's point are a fraction of the second, as ISO 8601 has it.
TEST(StrToDateTime, IsoFractionsOfASecond) {
  const TDateTime day = EncodeDate(2024, 3, 5);
  EXPECT_DOUBLE_EQ(StrToDateTime(u"2024-03-05 14:07:09.5", kUS), day + EncodeTime(14, 7, 9, 500));
  EXPECT_DOUBLE_EQ(StrToDateTime(u"2024-03-05 14:07:09.05", kUS), day + EncodeTime(14, 7, 9, 50));
  EXPECT_DOUBLE_EQ(StrToDateTime(u"2024-03-05T14:07:09.045", kUS), day + EncodeTime(14, 7, 9, 45));
  EXPECT_DOUBLE_EQ(StrToDateTime(u"1899-12-29 06:00", kUS), -1.25);
}

struct TimeTextCase {
  const char16_t* text;
  const TFormatSettings* settings;
  int hour, min, sec, msec;
};

const TimeTextCase kTimeTexts[] = {
    {u"14:07", &kUS, 14, 7, 0, 0},
    {u"9", &kUS, 9, 0, 0, 0},
    {u"14:07:09", &kUS, 14, 7, 9, 0},
    {u" 14 : 07 ", &kUS, 14, 7, 0, 0},
    // the milliseconds are the number after the decimal separator, not a fraction
    {u"14:07:09.5", &kUS, 14, 7, 9, 5},
    {u"14:07:09,045", &kGerman, 14, 7, 9, 45},
    // markers before or after, any case; 12 AM is midnight, 12 PM noon
    {u"2:07 PM", &kUS, 14, 7, 0, 0},
    {u"2:07 pm", &kUS, 14, 7, 0, 0},
    {u"PM 2:07", &kUS, 14, 7, 0, 0},
    {u"12:00 AM", &kUS, 0, 0, 0, 0},
    {u"12:30 PM", &kUS, 12, 30, 0, 0},
    {u"11:59:59 PM", &kUS, 23, 59, 59, 0},
    {u"2:07 nachm.", &kGerman, 14, 7, 0, 0},
    {u"2:07 NACHM.", &kGerman, 14, 7, 0, 0},
    {u"2:07 vorm.", &kGerman, 2, 7, 0, 0},
    {u"2:07 PM", &kGerman, 14, 7, 0, 0},  // "AM" and "PM" are understood in every locale
};

TEST(StrToTime, Table) {
  for (const auto& c : kTimeTexts) {
    const TDateTime time = StrToTime(c.text, *c.settings);
    EXPECT_DOUBLE_EQ(time, EncodeTime(c.hour, c.min, c.sec, c.msec)) << Utf8(c.text);
    TDateTime tried = -1;
    EXPECT_TRUE(TryStrToTime(c.text, tried, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(tried, time);
  }
}

// ---- Malformed text -----------------------------------------------------------------------------

struct BadTextCase {
  const char16_t* text;
  const TFormatSettings* settings;
};

const BadTextCase kBadDateTexts[] = {
    {u"abc", &kUS},        {u"", &kUS},          {u"3", &kUS},          {u"3/", &kUS},
    {u"3/5/", &kUS},       {u"2/30/2024", &kUS}, {u"13/1/2024", &kUS},  {u"0/5/2024", &kUS},
    {u"3/5/2024x", &kUS},  {u"3-5-2024", &kUS},  {u"3/5/2024 10:00", &kUS},
    {u"1/1/10000", &kUS},  {u"05/03/2024", &kGerman}, {u"5.13.2024", &kGerman},
    {u"2024/03/05", &kYearFirst},
    // not ISO dates either
    {u"2024-02-30", &kUS}, {u"24-03-05", &kUS}, {u"2024-03-05 25:00", &kUS}, {u"2024-03-05T14", &kUS},
    {u"2024-03-05 14:07:09.1234", &kUS}, {u"2024-03-05 14:07:09.", &kUS}, {u"2024-03-05x", &kUS},
};

const BadTextCase kBadTimes[] = {
    {u"abc", &kUS},      {u"", &kUS},          {u"25:00", &kUS},      {u"10:60", &kUS},
    {u"10:", &kUS},      {u"10:30:", &kUS},    {u"10:30:15.", &kUS},  {u"10.30", &kUS},
    {u"10:30 XM", &kUS}, {u"13:00 PM", &kUS},  {u"0:30 AM", &kUS},    {u"10:30:15:10", &kUS},
    {u"10.30", &kRussian}, {u"14:07:09.5", &kGerman},
};

const BadTextCase kBadDateTimes[] = {
    {u"", &kUS},     {u"hello", &kUS},     {u"3/5/2024 25:00", &kUS}, {u"3/5/2024 10:00 junk", &kUS},
    {u"3/5/2024 10:00:00:00", &kUS},      {u"05.03.2024 14.07", &kGerman},
    {u"2024-03-05 14:07:60", &kUS},       {u"2024-03-05  14:07", &kUS}, {u"2024-13-05", &kGerman},
};

TEST(StrToDate, MalformedTextRaises) {
  for (const auto& c : kBadDateTexts) {
    EXPECT_THROW_MSG(StrToDate(c.text, *c.settings), EConvertError, u"'" + String(c.text) + u"' is not a valid date");
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToDate(c.text, value, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(value, 7);
  }
  EXPECT_THROW_MSG(StrToDate(u"x", kUS), EConvertError, "'x' is not a valid date");
}

TEST(StrToTime, MalformedTextRaises) {
  for (const auto& c : kBadTimes) {
    EXPECT_THROW_MSG(StrToTime(c.text, *c.settings), EConvertError, u"'" + String(c.text) + u"' is not a valid time");
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToTime(c.text, value, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(value, 7);
  }
  EXPECT_THROW_MSG(StrToTime(u"x", kUS), EConvertError, "'x' is not a valid time");
}

TEST(StrToDateTime, MalformedTextRaises) {
  for (const auto& c : kBadDateTimes) {
    EXPECT_THROW_MSG(StrToDateTime(c.text, *c.settings), EConvertError,
                     u"'" + String(c.text) + u"' is not a valid date and time");
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToDateTime(c.text, value, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(value, 7);
  }
  EXPECT_THROW_MSG(StrToDateTime(u"x", kUS), EConvertError, "'x' is not a valid date and time");
}

}  // namespace
