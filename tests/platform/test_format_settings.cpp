#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// ---- Locale names -------------------------------------------------------------------------------

struct NameCase {
  const char* name;
  const char* canonical;
};

const NameCase kNames[] = {
    // codeset and modifier dropped, BCP 47 hyphen turned into an underscore
    {"de_DE", "de_DE"},
    {"de_DE.UTF-8", "de_DE"},
    {"de_DE@euro", "de_DE"},
    {"ru_RU.KOI8-R@x", "ru_RU"},
    {"en-US", "en_US"},
    {"fr", "fr"},
    // the POSIX locale in its spellings means "no locale"
    {"C", ""},
    {"C.UTF-8", ""},
    {"POSIX", ""},
    {"", ""},
};

TEST(LocaleName, IsCanonicalised) {
  for (const auto& c : kNames) EXPECT_EQ(CanonicalLocaleName(c.name), c.canonical) << c.name;
}

// ---- US English defaults ------------------------------------------------------------------------

TEST(FormatSettingsDefaults, AreUsEnglish) {
  const TFormatSettings s;
  EXPECT_EQ(s.DecimalSeparator, u'.');
  EXPECT_EQ(s.ThousandSeparator, u',');
  EXPECT_EQ(Utf8(s.CurrencyString), "$");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.NegCurrFormat, 0);
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.DateSeparator, u'/');
  EXPECT_EQ(s.TimeSeparator, u':');
  EXPECT_EQ(Utf8(s.ShortDateFormat), "M/d/yyyy");
  EXPECT_EQ(Utf8(s.LongDateFormat), "dddd, MMMM d, yyyy");
  EXPECT_EQ(Utf8(s.ShortTimeFormat), "h:mm AMPM");
  EXPECT_EQ(Utf8(s.LongTimeFormat), "h:mm:ss AMPM");
  EXPECT_EQ(Utf8(s.TimeAMString), "AM");
  EXPECT_EQ(Utf8(s.TimePMString), "PM");
  EXPECT_EQ(Utf8(s.ShortMonthNames[0]), "Jan");
  EXPECT_EQ(Utf8(s.LongMonthNames[11]), "December");
  EXPECT_EQ(Utf8(s.ShortDayNames[0]), "Sun");
  EXPECT_EQ(Utf8(s.LongDayNames[6]), "Saturday");
  EXPECT_EQ(s.ListSeparator, u',');
  EXPECT_EQ(s.TwoDigitYearCenturyWindow, 50);
}

TEST(FormatSettingsForLocale, UnknownOrPosixLocaleGivesUsEnglish) {
  for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_YY", "qq", "zz-ZZ.UTF-8"})
    EXPECT_EQ(FormatSettingsForLocale(name), TFormatSettings{}) << name;
}

// ICU's data for the United States, converted, is exactly the built-in defaults: the date patterns,
// "AMPM" for the day period (with the narrow no-break space before it read as a blank), and the
// accounting form "($1)" for negative amounts.
TEST(FormatSettingsForLocale, UsEnglishFromIcuMatchesDefaults) {
  EXPECT_EQ(FormatSettingsForLocale("en_US"), TFormatSettings{});
  EXPECT_EQ(FormatSettingsForLocale("en_US.UTF-8"), TFormatSettings{});
}

// ---- Locales from ICU ---------------------------------------------------------------------------

TEST(FormatSettingsForLocale, German) {
  const TFormatSettings s = FormatSettingsForLocale("de_DE");
  EXPECT_EQ(s.DecimalSeparator, u',');
  EXPECT_EQ(s.ThousandSeparator, u'.');
  EXPECT_EQ(Utf8(s.CurrencyString), "€");
  EXPECT_EQ(s.CurrencyFormat, 3);  // "1 €"
  EXPECT_EQ(s.NegCurrFormat, 8);   // "-1 €"
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.DateSeparator, u'.');
  EXPECT_EQ(s.TimeSeparator, u':');
  EXPECT_EQ(Utf8(s.ShortDateFormat), "dd/MM/yyyy");
  EXPECT_EQ(Utf8(s.LongDateFormat), "dddd, d. MMMM yyyy");
  EXPECT_EQ(Utf8(s.ShortTimeFormat), "hh:mm");
  EXPECT_EQ(Utf8(s.LongTimeFormat), "hh:mm:ss");
  EXPECT_EQ(Utf8(s.LongMonthNames[2]), "März");
  EXPECT_EQ(Utf8(s.ShortMonthNames[9]), "Okt");
  EXPECT_EQ(Utf8(s.LongDayNames[1]), "Montag");
  EXPECT_EQ(Utf8(s.ShortDayNames[0]), "So");
  EXPECT_EQ(s.ListSeparator, u';');
}

TEST(FormatSettingsForLocale, Russian) {
  const TFormatSettings s = FormatSettingsForLocale("ru_RU");
  EXPECT_EQ(s.DecimalSeparator, u',');
  EXPECT_EQ(s.ThousandSeparator, u'\u00A0');
  EXPECT_EQ(Utf8(s.CurrencyString), "₽");
  EXPECT_EQ(s.CurrencyFormat, 3);
  EXPECT_EQ(s.NegCurrFormat, 8);
  EXPECT_EQ(s.DateSeparator, u'.');
  EXPECT_EQ(Utf8(s.ShortDateFormat), "dd/MM/yyyy");
  // the names stand alone, as Windows gives them: nominative "январь", not genitive "января"
  EXPECT_EQ(Utf8(s.LongMonthNames[0]), "январь");
  EXPECT_EQ(Utf8(s.LongDayNames[2]), "вторник");
  EXPECT_EQ(s.ListSeparator, u';');
}

TEST(FormatSettingsForLocale, NameSpellingsOfOneLocaleAgree) {
  const TFormatSettings german = FormatSettingsForLocale("de_DE");
  for (const char* name : {"de_DE.UTF-8", "de-DE", "de_DE@euro"})
    EXPECT_EQ(FormatSettingsForLocale(name), german) << name;
}

// Patterns from ICU become patterns FormatDateTime writes back as the locale does: the year first,
// literal words quoted, letters of other scripts left as they are.
struct PatternCase {
  const char* locale;
  const char* longDateFormat;
  const char* longDate;  // 5 March 2024 written with it
};

const PatternCase kPatterns[] = {
    {"en_US", "dddd, MMMM d, yyyy", "Tuesday, March 5, 2024"},
    {"de_DE", "dddd, d. MMMM yyyy", "Dienstag, 5. März 2024"},
    {"pt_BR", "dddd, d' de 'MMMM' de 'yyyy", "terça-feira, 5 de março de 2024"},
    {"ja_JP", "yyyy年M月d日dddd", "2024年3月5日火曜日"},
};

TEST(FormatSettingsForLocale, LongDatePatternsWriteTheLocalesDates) {
  for (const auto& c : kPatterns) {
    const TFormatSettings s = FormatSettingsForLocale(c.locale);
    EXPECT_EQ(Utf8(s.LongDateFormat), c.longDateFormat) << c.locale;
    EXPECT_EQ(Utf8(FormatDateTime(s.LongDateFormat, EncodeDate(2024, 3, 5), s)), c.longDate) << c.locale;
  }
}

TEST(FormatSettingsForLocale, YearFirstLocaleReadsItsOwnDates) {
  const TFormatSettings s = FormatSettingsForLocale("ja_JP");
  EXPECT_EQ(Utf8(s.ShortDateFormat), "yyyy/MM/dd");
  EXPECT_EQ(s.CurrencyDecimals, 0);
  EXPECT_EQ(Utf8(s.TimeAMString), "午前");
  EXPECT_EQ(StrToDate(DateToStr(EncodeDate(2024, 3, 5), s), s), EncodeDate(2024, 3, 5));
}

// Arabic patterns put a right-to-left mark before each separator. The separator is the slash, which
// a pattern's "/" writes; the marks stay in the locale's own form.
TEST(FormatSettingsForLocale, ArabicSeparatorIsTheSlashBesideItsMarks) {
  const TFormatSettings s = FormatSettingsForLocale("ar_SA");
  EXPECT_EQ(s.DateSeparator, u'/');
  EXPECT_EQ(Utf8(s.ShortDateFormat), "d\u200F/M\u200F/yyyy");
  EXPECT_EQ(Utf8(DateToStr(EncodeDate(2026, 12, 15), s)), "15\u200F/12\u200F/2026");
  EXPECT_EQ(Utf8(FormatDateTime(u"dd/mm/yyyy", EncodeDate(2026, 12, 5), s)), "05/12/2026");
}

// The time separator stands between two numbers: not the word after a day period (Ewe
// "a 'ga' h:mm"), nor a word between hour and minute where the long time has a separator
// (Dzongkha's short time "ཆུ་ཚོད་ h སྐར་མ་ mm a").
struct TimeSeparatorCase {
  const char* locale;
  const char* longTimeFormat;
  const char* longTime;  // 15:04:05 written with it
};

const TimeSeparatorCase kTimeSeparators[] = {
    {"ee", "AMPM' ga 'h:mm:ss", "ɣetrɔ ga 15:04:05"},
    {"dz", "ཆུ་ཚོད་h:mm:ss AMPM", "ཆུ་ཚོད་3:04:05 ཕྱི་ཆ་"},
    {"brx", "AMPM h:mm:ss", "बेलासे 15:04:05"},
};

TEST(FormatSettingsForLocale, TimeSeparatorStandsBetweenNumbers) {
  for (const auto& c : kTimeSeparators) {
    const TFormatSettings s = FormatSettingsForLocale(c.locale);
    EXPECT_EQ(s.TimeSeparator, u':') << c.locale;
    EXPECT_EQ(Utf8(s.LongTimeFormat), c.longTimeFormat) << c.locale;
    EXPECT_EQ(Utf8(TimeToStr(EncodeTime(15, 4, 5, 0), s)), c.longTime) << c.locale;
  }
}

// Dates as locales write them where the form has more than numbers and separators: marks of
// writing direction (read with them, without them, or standing alone for the separator, as the
// form of earlier versions had it), a word after the year, a blank between month and year.
struct LocaleDateCase {
  const char* locale;
  const char16_t* text;
  int year, month, day;
};

const LocaleDateCase kLocaleDates[] = {
    {"ar_SA", u"15\u200F/12\u200F/2026", 2026, 12, 15},
    {"ar_SA", u"15/12/2026", 2026, 12, 15},
    {"ar_SA", u"\u200F15\u200F/12\u200F/2026\u200F", 2026, 12, 15},
    {"ar_SA", u"15\u200F12\u200F2026", 2026, 12, 15},
    {"ar_EG", u"5\u200F/1\u200F/2031", 2031, 1, 5},
    {"ar_EG", u"5\u061C/1\u200E/2031", 2031, 1, 5},
    {"bg_BG", u"15.12.2026 г.", 2026, 12, 15},
    {"bg_BG", u"15.12.2026", 2026, 12, 15},
    {"kkj", u"15/12 2026", 2026, 12, 15},
    {"kkj", u"15/12/2026", 2026, 12, 15},
};

TEST(FormatSettingsForLocale, DatesReadAsTheLocaleWritesThem) {
  for (const auto& c : kLocaleDates) {
    const TFormatSettings s = FormatSettingsForLocale(c.locale);
    const TDateTime expected = EncodeDate(c.year, c.month, c.day);
    TDateTime date = 0, dateTime = 0;
    EXPECT_TRUE(TryStrToDate(c.text, date, s)) << c.locale << " " << Utf8(c.text);
    EXPECT_EQ(date, expected) << c.locale << " " << Utf8(c.text);
    EXPECT_TRUE(TryStrToDateTime(c.text, dateTime, s)) << c.locale << " " << Utf8(c.text);
    EXPECT_EQ(dateTime, expected) << c.locale << " " << Utf8(c.text);
  }
  const TFormatSettings arabic = FormatSettingsForLocale("ar_SA");
  EXPECT_EQ(StrToDateTime(u"15\u200F/12\u200F/2026 1:45:30 م", arabic),
            EncodeDate(2026, 12, 15) + EncodeTime(13, 45, 30, 0));
}

// What the locale's form does not have stays unread: marks in a form without them, another
// separator beside the marks, a word after the form's word, a blank for the form's slash.
struct LocaleBadDateCase {
  const char* locale;
  const char16_t* text;
};

const LocaleBadDateCase kLocaleBadDates[] = {
    {"en_US", u"3\u200F/5/2024"},
    {"ar_SA", u"15\u200F-12\u200F-2026"},
    {"ar_SA", u"15\u200F/12\u200F/2026 г."},
    {"bg_BG", u"15.12.2026 г.x"},
    {"kkj", u"15 12 2026"},
};

TEST(FormatSettingsForLocale, DatesOutsideTheLocalesFormRaise) {
  for (const auto& c : kLocaleBadDates)
    EXPECT_THROW_MSG(StrToDate(c.text, FormatSettingsForLocale(c.locale)), EConvertError,
                     u"'" + String(c.text) + u"' is not a valid date");
}

// Times in the locales' own forms read as the hour and marker say, and no further: a marker before
// a 24-hour hour must agree with it, one after it takes hours 1 to 12, and the words around the
// time must be the form's.
struct LocaleTimeCase {
  const char* locale;
  const char16_t* text;
  bool valid;
  int hour, min, sec;
};

const LocaleTimeCase kLocaleTimes[] = {
    {"ko_KR", u"오후 15:04:05", true, 15, 4, 5},
    {"ko_KR", u"오후 3:04:05", true, 15, 4, 5},
    {"ko_KR", u"오전 0:30", true, 0, 30, 0},
    {"ko_KR", u"오전 15:04:05", false, 0, 0, 0},
    {"zh_Hant_TW", u"下午12:59:01", true, 12, 59, 1},
    {"zh_Hant_TW", u"上午13:04:05", false, 0, 0, 0},
    {"bg_BG", u"15:04 ч.", true, 15, 4, 0},
    {"bg_BG", u"15:04 ч.x", false, 0, 0, 0},
    {"dz", u"ཆུ་ཚོད་ 3 སྐར་མ་ 04 ཕྱི་ཆ་", true, 15, 4, 0},
    {"dz", u"ཆུ་ཚོད་15:04:05 ཕྱི་ཆ་", false, 0, 0, 0},
    {"fr_CA", u"15 h 04 min 05 s", true, 15, 4, 5},
    {"fr_CA", u"15 h 04 min", false, 0, 0, 0},
};

TEST(FormatSettingsForLocale, TimesReadAsTheLocaleWritesThem) {
  for (const auto& c : kLocaleTimes) {
    const TFormatSettings s = FormatSettingsForLocale(c.locale);
    const String dateTime = DateToStr(EncodeDate(2026, 12, 15), s) + u" " + c.text;
    if (c.valid) {
      EXPECT_EQ(StrToTime(c.text, s), EncodeTime(c.hour, c.min, c.sec, 0)) << c.locale << " " << Utf8(c.text);
      EXPECT_EQ(StrToDateTime(dateTime, s), EncodeDate(2026, 12, 15) + EncodeTime(c.hour, c.min, c.sec, 0))
          << c.locale << " " << Utf8(dateTime);
    } else {
      EXPECT_THROW_MSG(StrToTime(c.text, s), EConvertError, u"'" + String(c.text) + u"' is not a valid time");
      EXPECT_THROW_MSG(StrToDateTime(dateTime, s), EConvertError, u"'" + dateTime + u"' is not a valid date and time");
    }
  }
}

// Every locale ICU has data for, as --locale sets it, reads back the dates it writes, with
// StrToDate and with StrToDateTime (which FDTM uses on a date text). A day above 12 tells day
// and month apart.
TEST(FormatSettingsForLocale, EveryLocaleReadsTheDatesItWrites) {
  const TDateTime dates[] = {EncodeDate(2026, 12, 15), EncodeDate(2031, 1, 5), EncodeDate(1999, 7, 28)};
  std::vector<std::string> failing;
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = locales[i].getName();
    const TFormatSettings s = FormatSettingsForLocale(name);
    for (TDateTime d : dates) {
      const String text = DateToStr(d, s);
      TDateTime date = 0, dateTime = 0;
      if (!TryStrToDate(text, date, s) || date != d || !TryStrToDateTime(text, dateTime, s) || dateTime != d) {
        failing.push_back(name + " " + Utf8(text));
        break;
      }
    }
  }
  EXPECT_EQ(failing, std::vector<std::string>{});
}

// And the date-times DateTimeToStr writes, to the second: in the morning and the afternoon, in
// the hours after midnight and noon that a 12-hour clock writes as 12.
TEST(FormatSettingsForLocale, EveryLocaleReadsTheDateTimesItWrites) {
  const TDateTime dateTimes[] = {EncodeDate(2026, 12, 15) + EncodeTime(15, 4, 5, 0),
                                 EncodeDate(2031, 1, 5) + EncodeTime(9, 8, 7, 0),
                                 EncodeDate(1999, 7, 28) + EncodeTime(0, 30, 45, 0),
                                 EncodeDate(2024, 2, 29) + EncodeTime(12, 59, 1, 0)};
  std::vector<std::string> failing;
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = locales[i].getName();
    const TFormatSettings s = FormatSettingsForLocale(name);
    for (TDateTime dt : dateTimes) {
      const String text = DateTimeToStr(dt, s);
      TDateTime value = 0;
      if (!TryStrToDateTime(text, value, s) || value != dt) {
        failing.push_back(name + " " + Utf8(text));
        break;
      }
    }
  }
  EXPECT_EQ(failing, std::vector<std::string>{});
}

// And the times alone, as TimeToStr writes them and, to the minute, as the short time form does.
TEST(FormatSettingsForLocale, EveryLocaleReadsTheTimesItWrites) {
  const int times[][3] = {{15, 4, 5}, {9, 8, 7}, {0, 30, 45}, {12, 59, 1}};
  std::vector<std::string> failing;
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = locales[i].getName();
    const TFormatSettings s = FormatSettingsForLocale(name);
    for (const auto& t : times) {
      const TDateTime time = EncodeTime(t[0], t[1], t[2], 0);
      const String longText = TimeToStr(time, s), shortText = FormatDateTime(u"t", time, s);
      TDateTime longValue = 0, shortValue = 0;
      if (!TryStrToTime(longText, longValue, s) || longValue != time || !TryStrToTime(shortText, shortValue, s) ||
          shortValue != EncodeTime(t[0], t[1], 0, 0)) {
        failing.push_back(name + " " + Utf8(longText) + " / " + Utf8(shortText));
        break;
      }
    }
  }
  EXPECT_EQ(failing, std::vector<std::string>{});
}

// ---- The user's locale from the environment -----------------------------------------------------

class UserLocaleTest : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"};

  void SetUp() override {
    for (const char* name : kVariables) {
      const char* v = std::getenv(name);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
      else unsetenv(kVariables[i]);
    }
    SetThreadLocale("");
  }

  std::vector<std::optional<std::string>> saved_;
};

struct EnvCase {
  const char* lcAll;
  const char* lcNumeric;
  const char* lcTime;
  const char* lang;
  char16_t decimalSeparator;
  const char* januaryName;
};

const EnvCase kEnvironments[] = {
    // nothing set, or the POSIX locale: US English
    {nullptr, nullptr, nullptr, nullptr, u'.', "January"},
    {nullptr, nullptr, nullptr, "C.UTF-8", u'.', "January"},
    {nullptr, nullptr, nullptr, "POSIX", u'.', "January"},
    // LANG alone decides everything; an unknown one gives US English
    {nullptr, nullptr, nullptr, "de_DE.UTF-8", u',', "Januar"},
    {nullptr, nullptr, nullptr, "xx_YY.UTF-8", u'.', "January"},
    // the categories override LANG, each for its own half
    {nullptr, "de_DE.UTF-8", nullptr, "en_US.UTF-8", u',', "January"},
    {nullptr, nullptr, "ru_RU.UTF-8", "en_US.UTF-8", u'.', "январь"},
    {nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", "C", u',', "январь"},
    // LC_ALL overrides them all; an empty variable counts as unset
    {"ru_RU.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", u',', "январь"},
    {"", "", "", "de_DE.UTF-8", u',', "Januar"},
};

TEST_F(UserLocaleTest, CategoriesComeFromTheirVariables) {
  for (const auto& c : kEnvironments) {
    const std::pair<const char*, const char*> values[] = {
        {"LC_ALL", c.lcAll}, {"LC_NUMERIC", c.lcNumeric}, {"LC_TIME", c.lcTime}, {"LANG", c.lang}};
    for (const auto& [name, value] : values) {
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    }
    const TFormatSettings s = DefaultFormatSettings();
    const std::string label = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "-") +
                              " LC_NUMERIC=" + (c.lcNumeric ? c.lcNumeric : "-") +
                              " LC_TIME=" + (c.lcTime ? c.lcTime : "-") + " LANG=" + (c.lang ? c.lang : "-");
    EXPECT_EQ(s.DecimalSeparator, c.decimalSeparator) << label;
    EXPECT_EQ(Utf8(s.LongMonthNames[0]), c.januaryName) << label;
  }
}

// ---- Thread locale ------------------------------------------------------------------------------

TEST_F(UserLocaleTest, ThreadLocaleDefaultsToTheUsersLocale) {
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(ThreadLocale(), "de_DE.UTF-8");
  EXPECT_EQ(ThreadLocaleFormatSettings(), DefaultFormatSettings());
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  EXPECT_EQ(ThreadLocale(), "ru_RU.UTF-8");
}

TEST_F(UserLocaleTest, ThreadLocaleIsPerThread) {
  setenv("LANG", "de_DE.UTF-8", 1);
  SetThreadLocale("ru_RU");
  EXPECT_EQ(ThreadLocale(), "ru_RU");
  EXPECT_EQ(ThreadLocaleFormatSettings(), FormatSettingsForLocale("ru_RU"));

  std::string otherName;
  TFormatSettings otherSettings;
  std::thread other([&] {
    otherName = ThreadLocale();
    otherSettings = ThreadLocaleFormatSettings();
  });
  other.join();
  EXPECT_EQ(otherName, "de_DE.UTF-8");
  EXPECT_EQ(Utf8(otherSettings.LongMonthNames[0]), "Januar");

  SetThreadLocale("");
  EXPECT_EQ(ThreadLocale(), "de_DE.UTF-8");
}

// ---- Process-wide settings ----------------------------------------------------------------------

class ProcessSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings(); }
  void TearDown() override { FormatSettings() = saved_; }
  TFormatSettings saved_;
};

TEST_F(ProcessSettingsTest, SetFromLocaleAndChangeInPlace) {
  SetFormatSettingsFromLocale("de_DE");
  EXPECT_EQ(FormatSettings(), FormatSettingsForLocale("de_DE"));
  SetFormatSettingsFromLocale("C");
  EXPECT_EQ(FormatSettings(), TFormatSettings{});

  FormatSettings().DecimalSeparator = u'#';
  EXPECT_EQ(FormatSettings().DecimalSeparator, u'#');
}

// The thread locale's settings are built afresh and do not see the process-wide ones; a
// component's own copy is a value of its own.
TEST_F(ProcessSettingsTest, TheThreeSourcesAreIndependent) {
  SetThreadLocale("ru_RU");
  FormatSettings().DecimalSeparator = u'#';
  EXPECT_EQ(ThreadLocaleFormatSettings().DecimalSeparator, u',');

  TFormatSettings own = FormatSettings();
  own.DecimalSeparator = u'|';
  EXPECT_EQ(FormatSettings().DecimalSeparator, u'#');
  SetThreadLocale("");
}

}  // namespace
