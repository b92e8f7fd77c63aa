// Dates and times as the runtime library keeps them: a TDateTime is a double counting days since
// 30 December 1899, its fractional part the time of day. Before that day the integer part counts
// days back and the fraction still runs forward: -1.25 is 29 December 1899, 06:00.
// Encoding, decoding, the clock, FormatDateTime patterns, and text to dates and times.
#pragma once

#include "platform/format_settings.h"
#include "platform/ustring.h"

namespace zortf {

using TDateTime = double;

bool IsLeapYear(int year);

// Year 1..9999, month 1..12, day 1..days of the month; EncodeDate raises EConvertError "Invalid
// argument to date encode" otherwise. TryEncodeDate leaves `date` untouched on failure.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);

// Hour 0..23, minute and second 0..59, millisecond 0..999; EncodeTime raises EConvertError
// "Invalid argument to time encode" otherwise.
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);

// The value is first rounded to the millisecond. Values before 1 January 0001, after
// 31 December 9999 23:59:59.999, infinite or NaN decode to all zeros.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);

// 1 = Sunday ... 7 = Saturday; 0 for a value that decodes to all zeros.
int DayOfWeek(TDateTime dt);

// The local clock: date and time, the date alone, the time alone (to the millisecond).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Writes `dt` by a pattern. Letters are case-insensitive:
//   c        ShortDateFormat, then a blank and LongTimeFormat unless the time is exactly midnight
//   d dd     day; ddd dddd short/long day name; ddddd ShortDateFormat; dddddd LongDateFormat
//   aaa aaaa short/long day name
//   e ee     year of the era (without / with leading zero); g gg short/long era name
//   m mm     month, or the minute right after an h/hh; mmm mmmm short/long month name
//   yy yyyy  two-digit / four-digit year
//   h hh     hour (12-hour when an am/pm follows); n nn minute; s ss second; z zzz millisecond
//   t tt     ShortTimeFormat / LongTimeFormat
//   am/pm a/p  "am"/"pm" or "a"/"p" in the case written; ampm TimeAMString / TimePMString
//   /  :     DateSeparator / TimeSeparator
//   '..' ".."  literal text; any other character is itself.
// An empty pattern means "c".
String FormatDateTime(StringView pattern, TDateTime dt, const TFormatSettings& settings);

String DateToStr(TDateTime dt, const TFormatSettings& settings);      // ShortDateFormat
String TimeToStr(TDateTime dt, const TFormatSettings& settings);      // LongTimeFormat
String DateTimeToStr(TDateTime dt, const TFormatSettings& settings);  // the pattern "c"

// Text to a date: two or three numbers separated by DateSeparator, in the order of the settings'
// ShortDateFormat (day-month-year, month-day-year or year-month-day); without a year, the current
// one; a year of one or two digits lands within TwoDigitYearCenturyWindow years before the current
// one (with a window of 0, in the current century). Blanks may surround the numbers.
// Text that form does not read may be an ISO 8601 date (YYYY-MM-DD, a time after it left out), and
// last the date as the locale writes it: the literal text of ShortDateFormat between and after its
// fields may stand for the separators and follow the last number, and where that text has marks of
// writing direction, marks may stand wherever a blank may, or alone for a separator.
// Raises EConvertError "'<s>' is not a valid date".
TDateTime StrToDate(StringView s, const TFormatSettings& settings);
bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& settings);

// Text to a time: hour[:minute[:second[<DecimalSeparator>millisecond]]], with TimeAMString,
// TimePMString, "AM" or "PM" before or after it (any case) for the 12-hour clock. The digits after
// the decimal separator are a number of milliseconds ("05.5" is 5 s 5 ms).
// Text that form does not read may be the time as LongTimeFormat or ShortTimeFormat writes it,
// read by that pattern: its words in any case, a blank of it for any blanks, its marks of writing
// direction optional. Its hour is on the 12-hour clock where a marker follows it; a marker before
// it leaves it on the 24-hour clock, as FormatDateTime writes it, and must agree with it.
// Raises EConvertError "'<s>' is not a valid time".
TDateTime StrToTime(StringView s, const TFormatSettings& settings);
bool TryStrToTime(StringView s, TDateTime& value, const TFormatSettings& settings);

// A date, optionally followed by a time; or a time alone (on day 0); then an ISO 8601 date or
// date-time, then a date in the locale's way of writing it as for StrToDate, with a time after it;
// last the date-time as the pattern "c" or "ddddd t" writes it, read by the pattern as for StrToTime.
// Raises EConvertError "'<s>' is not a valid date and time".
TDateTime StrToDateTime(StringView s, const TFormatSettings& settings);
bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& settings);

}  // namespace zortf
