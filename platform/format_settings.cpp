#include "platform/format_settings.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zortf {

namespace {

String FromIcu(const icu::UnicodeString& s) {
  return String(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
}

// ---- Locale names -------------------------------------------------------------------------------

// The value of an environment variable, or nullptr where it is unset or empty.
const char* EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

// The user's locale for one category: LC_ALL, then the category's variable, then LANG.
std::string UserLocaleFor(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    if (name == nullptr) continue;
    if (const char* v = EnvValue(name)) return v;
  }
  return {};
}

// The languages ICU has locale data for ("de", "ru", ...).
const std::set<std::string>& IcuLanguages() {
  static const std::set<std::string> languages = [] {
    std::set<std::string> result;
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) result.insert(locales[i].getLanguage());
    return result;
  }();
  return languages;
}

// The ICU locale of a POSIX or BCP 47 style name, always with the Gregorian calendar (TDateTime
// counts Gregorian days); nothing where the name is empty, "C", "POSIX" or a language ICU lacks.
std::optional<icu::Locale> IcuLocaleFor(std::string_view name) {
  std::string id = CanonicalLocaleName(name);
  if (id.empty()) return std::nullopt;
  icu::Locale locale(id.c_str());
  if (locale.isBogus() || IcuLanguages().count(locale.getLanguage()) == 0) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  if (locale.getCountry()[0] == '\0') {
    // A language alone takes the conventions of the region where it is most likely spoken: the
    // language-only data has a generic currency sign where a report needs a currency.
    icu::Locale likely = locale;
    likely.addLikelySubtags(status);
    if (U_SUCCESS(status) && !likely.isBogus()) locale = likely;
    status = U_ZERO_ERROR;
  }
  locale.setKeywordValue("calendar", "gregorian", status);
  if (U_FAILURE(status)) return std::nullopt;
  return locale;
}

// ---- Numbers and money --------------------------------------------------------------------------

bool IsPatternSpace(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F'; }

// The layout of one ICU currency subpattern in the alphabet of kCurrencyFormats and
// kNegCurrFormats: "¤#,##0.00" becomes "$1", "-#,##0.00 ¤" becomes "-1 $".
String CurrencyShape(const String& subpattern) {
  String shape;
  auto add = [&shape](Char c) {
    if (shape.empty() || shape.back() != c || (c != u'$' && c != u'1')) shape += c;
  };
  for (Char c : subpattern) {
    if (c == u'\u00A4') add(u'$');
    else if (c == u'#' || (c >= u'0' && c <= u'9') || c == u',' || c == u'.') add(u'1');
    else if (c == u'-' || c == u'(' || c == u')') add(c);
    else if (IsPatternSpace(c)) add(u' ');
  }
  return shape;
}

template <size_t N>
std::optional<unsigned char> IndexOf(const std::array<std::u16string_view, N>& table, const String& shape) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == shape) return static_cast<unsigned char>(i);
  return std::nullopt;
}

String NumberPattern(const icu::Locale& locale, UNumberFormatStyle style, int* maxFractionDigits) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, style, status));
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
  if (U_FAILURE(status) || decimal == nullptr) return {};
  if (maxFractionDigits != nullptr) *maxFractionDigits = decimal->getMaximumFractionDigits();
  icu::UnicodeString pattern;
  decimal->toPattern(pattern);
  return FromIcu(pattern);
}

void ApplyNumberSettings(TFormatSettings& s, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return;
  auto symbol = [&symbols](icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    return FromIcu(symbols.getSymbol(which));
  };
  if (String d = symbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol); !d.empty())
    s.DecimalSeparator = d[0];
  if (String t = symbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol); !t.empty())
    s.ThousandSeparator = t[0];
  if (String c = symbol(icu::DecimalFormatSymbols::kCurrencySymbol); !c.empty()) s.CurrencyString = c;
  s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';

  int decimals = s.CurrencyDecimals;
  String currency = NumberPattern(locale, UNUM_CURRENCY, &decimals);
  if (!currency.empty()) {
    s.CurrencyDecimals = static_cast<unsigned char>(std::clamp(decimals, 0, 18));
    String positive = CurrencyShape(currency.substr(0, currency.find(u';')));
    s.CurrencyFormat = IndexOf(kCurrencyFormats, positive)
                           .value_or(positive.find(u'$') < positive.find(u'1') ? 0 : 1);
  }
  // Windows' negative currency forms match the accounting style ("($1)" in the United States).
  String accounting = NumberPattern(locale, UNUM_CURRENCY_ACCOUNTING, nullptr);
  if (!accounting.empty()) {
    size_t semicolon = accounting.find(u';');
    String negative = semicolon == String::npos ? u"-" + CurrencyShape(accounting)
                                                : CurrencyShape(accounting.substr(semicolon + 1));
    static constexpr unsigned char kMinusFirst[4] = {1, 5, 9, 8};
    s.NegCurrFormat = IndexOf(kNegCurrFormats, negative).value_or(kMinusFirst[s.CurrencyFormat]);
  }
}

// ---- Dates and times ----------------------------------------------------------------------------

// A field of an ICU date pattern ("MMMM": letter 'M', count 4) or a run of literal text (letter 0).
struct PatternPiece {
  Char letter = 0;
  int count = 0;
  String text;
};

bool IsAsciiLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Splits an ICU pattern into fields and literal runs; quotes are resolved and the no-break spaces
// that recent CLDR data puts before "AM" become ordinary blanks.
std::vector<PatternPiece> SplitIcuPattern(const String& p) {
  std::vector<PatternPiece> pieces;
  String literal;
  auto flush = [&] {
    if (!literal.empty()) pieces.push_back({0, 0, std::move(literal)});
    literal.clear();
  };
  size_t i = 0;
  while (i < p.size()) {
    Char c = p[i];
    if (c == u'\'') {
      if (i + 1 < p.size() && p[i + 1] == u'\'') {
        literal += u'\'';
        i += 2;
        continue;
      }
      for (++i; i < p.size(); ++i) {
        if (p[i] != u'\'') {
          literal += p[i];
        } else if (i + 1 < p.size() && p[i + 1] == u'\'') {
          literal += u'\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else if (IsAsciiLetter(c)) {
      flush();
      size_t j = i;
      while (j < p.size() && p[j] == c) ++j;
      pieces.push_back({c, static_cast<int>(j - i), {}});
      i = j;
    } else {
      literal += IsPatternSpace(c) ? u' ' : c;
      ++i;
    }
  }
  flush();
  return pieces;
}

bool IsDayPeriod(Char letter) { return letter == u'a' || letter == u'b' || letter == u'B'; }

// The character separating the numbers of a pattern: the first character of literal text standing
// between two fields ('/' in "M/d/yy") that is neither a blank nor a mark of writing direction ('/'
// in Arabic "d\u200F/M\u200F/y"). Text beside a day period separates no numbers (Ewe
// "a 'ga' h:mm"). With `alone`, only text that holds no other character counts: Dzongkha's short
// time has a word between hour and minute.
std::optional<Char> FieldSeparator(const std::vector<PatternPiece>& pieces, bool alone) {
  for (size_t k = 1; k + 1 < pieces.size(); ++k) {
    const Char before = pieces[k - 1].letter, after = pieces[k + 1].letter;
    if (pieces[k].letter != 0 || before == 0 || after == 0 || IsDayPeriod(before) || IsDayPeriod(after)) continue;
    std::optional<Char> separator;
    bool others = false;
    for (Char c : pieces[k].text) {
      if (c == u' ' || IsDirectionMark(c)) continue;
      if (!separator) separator = c;
      else others = true;
    }
    if (separator && !(alone && others)) return separator;
  }
  return std::nullopt;
}

// Whether literal text is the separator alone, with marks of writing direction beside it or not.
bool IsSeparatorText(const String& text, Char separator) {
  size_t separators = 0;
  for (Char c : text) {
    if (c == separator) ++separators;
    else if (!IsDirectionMark(c)) return false;
  }
  return separators == 1;
}

// Literal text in the pattern language of FormatDateTime: runs holding letters, quotes, '/' or ':'
// go between single quotes, an apostrophe between double quotes.
String QuoteLiteral(const String& text) {
  String out;
  String run;
  auto flush = [&] {
    bool quote = std::any_of(run.begin(), run.end(), [](Char c) {
      return IsAsciiLetter(c) || c == u'"' || c == u'/' || c == u':';
    });
    out += quote ? u"'" + run + u"'" : run;
    run.clear();
  };
  for (Char c : text) {
    if (c == u'\'') {
      flush();
      out += u"\"'\"";
    } else {
      run += c;
    }
  }
  flush();
  return out;
}

// The FormatDateTime token for one ICU field, or nothing for fields it has no letter for (time
// zones, quarters, week numbers). `afterHour` tells whether the previous field was the hour, where
// "m" already means the minute.
String PatternLetters(Char letter, int count, bool afterHour) {
  switch (letter) {
    case u'G': return count >= 4 ? u"gg" : u"g";
    case u'y': case u'Y': case u'u': case u'r': return u"yyyy";
    case u'M': case u'L': return String(static_cast<size_t>(std::min(count == 5 ? 3 : count, 4)), u'M');
    case u'd': return count >= 2 ? u"dd" : u"d";
    case u'E': case u'e': case u'c': return count >= 4 ? u"dddd" : u"ddd";
    case u'h': case u'H': case u'K': case u'k': return count >= 2 ? u"hh" : u"h";
    case u'm': return afterHour ? (count >= 2 ? u"mm" : u"m") : (count >= 2 ? u"nn" : u"n");
    case u's': return count >= 2 ? u"ss" : u"s";
    case u'S': return u"zzz";
    case u'a': case u'b': case u'B': return u"AMPM";
    default: return {};
  }
}

// An ICU date or time pattern in FormatDateTime's letters; in literal text between two fields that
// is `separator` alone, or with marks of writing direction beside it, the separator becomes `symbol`
// ('/' or ':'), which FormatDateTime writes as the settings' separator, and the marks stay.
String RuntimePattern(const std::vector<PatternPiece>& pieces, std::optional<Char> separator, Char symbol) {
  String out;
  bool afterHour = false;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const PatternPiece& piece = pieces[k];
    if (piece.letter == 0) {
      const bool betweenFields = k > 0 && k + 1 < pieces.size() && pieces[k - 1].letter != 0 && pieces[k + 1].letter != 0;
      if (betweenFields && separator && IsSeparatorText(piece.text, *separator)) {
        for (Char c : piece.text) out += c == *separator ? symbol : c;
      } else {
        out += QuoteLiteral(piece.text);
      }
      continue;
    }
    String token = PatternLetters(piece.letter, piece.count, afterHour);
    if (token.empty()) continue;
    out += token;
    afterHour = token[0] == u'h';
  }
  return Trim(out);
}

std::optional<std::vector<PatternPiece>> IcuDatePattern(const icu::Locale& locale, bool time,
                                                        icu::DateFormat::EStyle style) {
  std::unique_ptr<icu::DateFormat> format(time ? icu::DateFormat::createTimeInstance(style, locale)
                                               : icu::DateFormat::createDateInstance(style, locale));
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
  if (simple == nullptr) return std::nullopt;
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return SplitIcuPattern(FromIcu(pattern));
}

template <size_t N>
void CopyNames(std::array<String, N>& target, const icu::UnicodeString* names, int32_t count, int32_t first) {
  if (names == nullptr || count < first + static_cast<int32_t>(N)) return;
  for (size_t i = 0; i < N; ++i) target[i] = FromIcu(names[first + static_cast<int32_t>(i)]);
}

void ApplyDateSettings(TFormatSettings& s, const icu::Locale& locale) {
  auto shortDate = IcuDatePattern(locale, false, icu::DateFormat::kShort);
  auto longDate = IcuDatePattern(locale, false, icu::DateFormat::kFull);
  auto shortTime = IcuDatePattern(locale, true, icu::DateFormat::kShort);
  auto longTime = IcuDatePattern(locale, true, icu::DateFormat::kMedium);
  if (!shortDate || !longDate || !shortTime || !longTime) return;
  std::optional<Char> dateSeparator = FieldSeparator(*shortDate, false);
  std::optional<Char> timeSeparator = FieldSeparator(*shortTime, true);
  if (!timeSeparator) timeSeparator = FieldSeparator(*longTime, true);
  if (!timeSeparator) timeSeparator = FieldSeparator(*shortTime, false);
  if (dateSeparator) s.DateSeparator = *dateSeparator;
  if (timeSeparator) s.TimeSeparator = *timeSeparator;
  s.ShortDateFormat = RuntimePattern(*shortDate, dateSeparator, u'/');
  s.LongDateFormat = RuntimePattern(*longDate, dateSeparator, u'/');
  s.ShortTimeFormat = RuntimePattern(*shortTime, timeSeparator, u':');
  s.LongTimeFormat = RuntimePattern(*longTime, timeSeparator, u':');

  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return;
  using Symbols = icu::DateFormatSymbols;
  int32_t count = 0;
  const icu::UnicodeString* names = symbols.getAmPmStrings(count);
  if (count >= 2) {
    s.TimeAMString = FromIcu(names[0]);
    s.TimePMString = FromIcu(names[1]);
  }
  // Windows gives the names as they stand alone ("январь", not the genitive "января").
  names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
  CopyNames(s.ShortMonthNames, names, count, 0);
  names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
  CopyNames(s.LongMonthNames, names, count, 0);
  names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
  CopyNames(s.ShortDayNames, names, count, 1);  // ICU's weekday 0 is unused; 1 is Sunday
  names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
  CopyNames(s.LongDayNames, names, count, 1);
  names = symbols.getEras(count);
  if (count >= 2) s.ShortEraName = FromIcu(names[1]);  // era 1 is the common era
  names = symbols.getEraNames(count);
  if (count >= 2) s.LongEraName = FromIcu(names[1]);
}

thread_local std::string tThreadLocale;

}  // namespace

std::string CanonicalLocaleName(std::string_view localeName) {
  std::string id(localeName.substr(0, localeName.find_first_of(".@")));
  std::replace(id.begin(), id.end(), '-', '_');
  return (id == "C" || id == "POSIX") ? std::string() : id;
}

TFormatSettings DefaultFormatSettings() {
  TFormatSettings s;
  if (auto locale = IcuLocaleFor(UserLocaleFor("LC_NUMERIC"))) ApplyNumberSettings(s, *locale);
  if (auto locale = IcuLocaleFor(UserLocaleFor("LC_TIME"))) ApplyDateSettings(s, *locale);
  return s;
}

bool IsKnownLocale(std::string_view localeName) {
  if (CanonicalLocaleName(localeName).empty()) return !localeName.empty();
  const std::optional<icu::Locale> locale = IcuLocaleFor(localeName);
  // A region ICU has no ISO code for is none ("en_YY").
  return locale && (locale->getCountry()[0] == '\0' || locale->getISO3Country()[0] != '\0');
}

TFormatSettings FormatSettingsForLocale(std::string_view localeName) {
  TFormatSettings s;
  if (auto locale = IcuLocaleFor(localeName)) {
    ApplyNumberSettings(s, *locale);
    ApplyDateSettings(s, *locale);
  }
  return s;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = DefaultFormatSettings();
  return settings;
}

void SetFormatSettingsFromLocale(std::string_view localeName) {
  FormatSettings() = FormatSettingsForLocale(localeName);
}

std::string ThreadLocale() { return tThreadLocale.empty() ? UserLocaleFor(nullptr) : tThreadLocale; }

void SetThreadLocale(std::string_view localeName) { tThreadLocale = localeName; }

const TFormatSettings& ThreadLocaleFormatSettings() {
  // Building settings from the locale data is slow, and values are formatted by the million: the
  // settings are kept until the locale they come from changes.
  thread_local std::string key;
  thread_local std::optional<TFormatSettings> settings;
  std::string now = tThreadLocale.empty()
                        ? "\n" + UserLocaleFor("LC_NUMERIC") + "\n" + UserLocaleFor("LC_TIME")
                        : tThreadLocale;
  if (!settings || now != key) {
    settings = tThreadLocale.empty() ? DefaultFormatSettings() : FormatSettingsForLocale(tThreadLocale);
    key = std::move(now);
  }
  return *settings;
}

}  // namespace zortf
