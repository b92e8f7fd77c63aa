// Locale settings for the conversions of numbers, money and dates to text and back, and the three
// places they come from: the process-wide settings, the thread locale's settings, and a component's
// own copy (a plain TFormatSettings value).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ustring.h"

namespace zortf {

struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  String CurrencyString = u"$";
  unsigned char CurrencyFormat = 0;     // placement of the currency string, 0..3 (kCurrencyFormats)
  unsigned char NegCurrFormat = 0;      // form of a negative amount, 0..15 (kNegCurrFormats)
  unsigned char CurrencyDecimals = 2;
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  String ShortDateFormat = u"M/d/yyyy";
  String LongDateFormat = u"dddd, MMMM d, yyyy";
  String ShortTimeFormat = u"h:mm AMPM";
  String LongTimeFormat = u"h:mm:ss AMPM";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  std::array<String, 12> ShortMonthNames{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  std::array<String, 12> LongMonthNames{u"January", u"February", u"March",     u"April",
                                        u"May",     u"June",     u"July",      u"August",
                                        u"September", u"October", u"November", u"December"};
  std::array<String, 7> ShortDayNames{u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  std::array<String, 7> LongDayNames{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                     u"Thursday", u"Friday", u"Saturday"};
  Char ListSeparator = u',';
  unsigned short TwoDigitYearCenturyWindow = 50;
  // The era of the Gregorian calendar, as the date patterns "g" and "gg" write it.
  String ShortEraName = u"AD";
  String LongEraName = u"Anno Domini";

  bool operator==(const TFormatSettings&) const = default;
};

// The marks of writing direction (LRM, RLM and the Arabic letter mark) that locales of
// right-to-left scripts put beside the separators of their dates: ICU writes Arabic dates
// "15\u200F/12\u200F/2026". They are invisible and say nothing of the date.
constexpr bool IsDirectionMark(Char c) { return c == u'\u200E' || c == u'\u200F' || c == u'\u061C'; }

// How a currency amount is laid out: '$' stands for CurrencyString, '1' for the digits of the
// amount, every other character is itself. Indexed by CurrencyFormat.
inline constexpr std::array<std::u16string_view, 4> kCurrencyFormats{u"$1", u"1$", u"$ 1", u"1 $"};

// The same for negative amounts, indexed by NegCurrFormat.
inline constexpr std::array<std::u16string_view, 16> kNegCurrFormats{
    u"($1)", u"-$1",  u"$-1",  u"$1-",  u"(1$)", u"-1$", u"1-$",   u"1$-",
    u"-1 $", u"-$ 1", u"1 $-", u"$ 1-", u"$ -1", u"1- $", u"($ 1)", u"(1 $)"};

// The settings of the user's locale. Numbers and money follow the first of LC_ALL, LC_NUMERIC,
// LANG that is set and not empty; dates and times the first of LC_ALL, LC_TIME, LANG. A locale that
// is unknown, "C" or "POSIX" gives the US English defaults of TFormatSettings{}.
TFormatSettings DefaultFormatSettings();

// A locale name in the form ICU and the rest of the platform use: "de_DE" for "de_DE.UTF-8@euro" or
// "de-DE"; empty for "", "C" and "POSIX".
std::string CanonicalLocaleName(std::string_view localeName);

// Whether ICU knows the locale of that name (its language, and its region where it names one), or
// the name is "C" or "POSIX".
bool IsKnownLocale(std::string_view localeName);

// The settings of a named locale (a language alone takes its most likely region's): "de_DE", "ru_RU.UTF-8", "en-US", "fr". Unknown, empty, "C" and
// "POSIX" give the US English defaults.
TFormatSettings FormatSettingsForLocale(std::string_view localeName);

// The process-wide settings, taken from the user's locale on first use. Not synchronised: change
// them before other threads format with them.
TFormatSettings& FormatSettings();
void SetFormatSettingsFromLocale(std::string_view localeName);

// The calling thread's locale name: the one given to SetThreadLocale on this thread, or else the
// user's locale (the first of LC_ALL, LANG that is set). An empty name returns the thread to the
// user's locale.
std::string ThreadLocale();
void SetThreadLocale(std::string_view localeName);

// The thread locale's settings, kept until that locale changes; changes made to FormatSettings() do not
// show here. While the thread has no locale of its own these are DefaultFormatSettings().
const TFormatSettings& ThreadLocaleFormatSettings();

}  // namespace zortf
