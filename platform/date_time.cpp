#include "platform/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <vector>

#include "platform/case_map.h"
#include "platform/exception.h"

namespace zortf {

namespace {

constexpr int64_t kMSecsPerDay = 24 * 60 * 60 * 1000;
// Days from 1 January 0001 (day 1) to 30 December 1899 (TDateTime 0).
constexpr int64_t kDateDelta = 693594;
// Day number of 31 December 9999 counted the same way.
constexpr int64_t kMaxDay = 3652059;

constexpr int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// The token a letter of a pattern starts: the letter in upper case, and N (the minutes) for an M
// after an H. lastToken is the letter before, kept from call to call.
Char PatternToken(Char starter, Char& lastToken) {
  Char token = UpCaseAscii(starter);
  if (token >= u'A' && token <= u'Z') {
    if (token == u'M' && lastToken == u'H') token = u'N';
    lastToken = token;
  }
  return token;
}

// A TDateTime split the runtime library's way: the day counted from 1 January 0001 (= 1) and the
// milliseconds of the day. `valid` is false for values outside years 1..9999 or not finite.
struct TimeStamp {
  int64_t date = 0;
  int64_t time = 0;
  bool valid = false;
};

TimeStamp ToTimeStamp(TDateTime dt) {
  TimeStamp ts;
  // The rounding to the millisecond follows the FPU's default: ties to even.
  double ms = std::nearbyint(dt * static_cast<double>(kMSecsPerDay));
  if (!std::isfinite(ms) || std::fabs(ms) > static_cast<double>((kMaxDay + kDateDelta) * kMSecsPerDay)) return ts;
  const auto total = static_cast<int64_t>(ms);
  ts.date = kDateDelta + total / kMSecsPerDay;  // truncated: the fraction is the time either side of 0
  ts.time = (total < 0 ? -total : total) % kMSecsPerDay;
  ts.valid = ts.date >= 1 && ts.date <= kMaxDay;
  return ts;
}

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0, dayOfWeek = 0;
};

DateParts Decode(TDateTime dt) {
  DateParts parts;
  const TimeStamp ts = ToTimeStamp(dt);
  if (!ts.valid) return parts;
  parts.dayOfWeek = static_cast<int>(ts.date % 7) + 1;
  int64_t t = ts.date - 1;
  int64_t year = 1 + t / 146097 * 400;
  t %= 146097;
  int64_t centuries = t / 36524;
  t %= 36524;
  if (centuries == 4) {  // the last day of a 400-year cycle
    centuries = 3;
    t += 36524;
  }
  year += centuries * 100 + t / 1461 * 4;
  t %= 1461;
  int64_t years = t / 365;
  t %= 365;
  if (years == 4) {  // the last day of a leap cycle
    years = 3;
    t += 365;
  }
  year += years;
  const int* days = kMonthDays[IsLeapYear(static_cast<int>(year)) ? 1 : 0];
  int month = 0;
  while (t >= days[month]) t -= days[month++];
  parts.year = static_cast<int>(year);
  parts.month = month + 1;
  parts.day = static_cast<int>(t) + 1;
  parts.hour = static_cast<int>(ts.time / 3600000);
  parts.min = static_cast<int>(ts.time / 60000 % 60);
  parts.sec = static_cast<int>(ts.time / 1000 % 60);
  parts.msec = static_cast<int>(ts.time % 1000);
  return parts;
}

// Pattern words ("AM/PM", "aaaa") compare in ASCII case; the locale's AM/PM strings in the
// locale's case.
bool StartsWithAscii(StringView text, size_t at, StringView prefix) {
  return text.size() - at >= prefix.size() && SameTextAscii(text.substr(at, prefix.size()), prefix);
}

bool StartsWithText(StringView text, size_t at, StringView prefix) {
  return !prefix.empty() && text.size() - at >= prefix.size() &&
         AnsiUpperCase(text.substr(at, prefix.size())) == AnsiUpperCase(prefix);
}

// Whether the hour of a pattern is on the 12-hour clock: an am/pm marker follows it, the first 'a'
// outside quotes before the next 'h' deciding. A marker before the hour leaves it on the 24-hour
// clock, as the runtime library writes it: Korean "AMPM h:mm" writes 오후 15:04.
bool TwelveHourClockAhead(StringView f, size_t i) {
  bool quoted = false;
  for (; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      quoted = !quoted;
    } else if (!quoted && (c == u'a' || c == u'A')) {
      return StartsWithAscii(f, i, u"AM/PM") || StartsWithAscii(f, i, u"A/P") || StartsWithAscii(f, i, u"AMPM");
    } else if (c == u'h' || c == u'H') {
      return false;
    }
  }
  return false;
}

// ---- FormatDateTime -----------------------------------------------------------------------------

class DateTimeWriter {
 public:
  DateTimeWriter(TDateTime dt, const TFormatSettings& fs) : parts_(Decode(dt)), fs_(fs) {}

  // Appends `pattern`; patterns reached through other patterns (ddddd, c, t...) nest two deep.
  void Write(StringView f) {
    if (level_ >= 2) return;
    ++level_;
    Char lastToken = 0;
    size_t i = 0;
    while (i < f.size()) {
      const Char starter = f[i++];
      Char token = PatternToken(starter, lastToken);
      switch (token) {
        case u'Y': {
          if (Count(f, i, starter) <= 2) Number(parts_.year % 100, 2);
          else Number(parts_.year, 4);
          break;
        }
        case u'E':
          Number(parts_.year, Count(f, i, starter) == 1 ? 1 : 2);
          break;
        case u'G':
          out_ += Count(f, i, starter) == 1 ? fs_.ShortEraName : fs_.LongEraName;
          break;
        case u'M': {
          int count = Count(f, i, starter);
          if (count <= 2) Number(parts_.month, count);
          else out_ += MonthName(count == 3 ? fs_.ShortMonthNames : fs_.LongMonthNames);
          break;
        }
        case u'D': {
          int count = Count(f, i, starter);
          if (count <= 2) Number(parts_.day, count);
          else if (count == 3) out_ += DayName(fs_.ShortDayNames);
          else if (count == 4) out_ += DayName(fs_.LongDayNames);
          else Write(count == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat);
          break;
        }
        case u'H': {
          int count = std::min(Count(f, i, starter), 2);
          int hour = parts_.hour;
          if (TwelveHourClockAhead(f, i)) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
          Number(hour, count);
          break;
        }
        case u'N':
          Number(parts_.min, std::min(Count(f, i, starter), 2));
          break;
        case u'S':
          Number(parts_.sec, std::min(Count(f, i, starter), 2));
          break;
        case u'Z':
          Number(parts_.msec, std::min(Count(f, i, starter), 3));
          break;
        case u'T':
          Write(Count(f, i, starter) == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
          break;
        case u'C':
          Count(f, i, starter);
          Write(fs_.ShortDateFormat);
          if (parts_.hour != 0 || parts_.min != 0 || parts_.sec != 0 || parts_.msec != 0) {
            out_ += u' ';
            Write(fs_.LongTimeFormat);
          }
          break;
        case u'A':
          AmPmOrDayName(f, i, starter);
          break;
        case u'/':
          if (fs_.DateSeparator != 0) out_ += fs_.DateSeparator;
          break;
        case u':':
          if (fs_.TimeSeparator != 0) out_ += fs_.TimeSeparator;
          break;
        case u'\'':
        case u'"': {
          size_t close = f.find(starter, i);
          size_t end = close == StringView::npos ? f.size() : close;
          out_.append(f.substr(i, end - i));
          i = end == f.size() ? end : end + 1;
          break;
        }
        default:
          out_ += starter;
      }
    }
    --level_;
  }

  String Result() { return std::move(out_); }

 private:
  // The length of the run of `starter` that began just before `i`; moves `i` past it.
  static int Count(StringView f, size_t& i, Char starter) {
    size_t begin = i;
    while (i < f.size() && f[i] == starter) ++i;
    return static_cast<int>(i - begin) + 1;
  }

  void Number(int value, int digits) {
    String s = IntToStr(value);
    if (static_cast<int>(s.size()) < digits) out_.append(static_cast<size_t>(digits) - s.size(), u'0');
    out_ += s;
  }

  String MonthName(const std::array<String, 12>& names) const {
    return parts_.month >= 1 ? names[static_cast<size_t>(parts_.month - 1)] : String();
  }
  String DayName(const std::array<String, 7>& names) const {
    return parts_.dayOfWeek >= 1 ? names[static_cast<size_t>(parts_.dayOfWeek - 1)] : String();
  }

  // "am/pm", "a/p", "ampm", "aaaa", "aaa" starting just before `i`, or a plain 'a'.
  void AmPmOrDayName(StringView f, size_t& i, Char starter) {
    const size_t at = i - 1;
    const bool pm = parts_.hour >= 12;
    if (StartsWithAscii(f, at, u"AM/PM")) {
      out_.append(f.substr(pm ? at + 3 : at, 2));
      i = at + 5;
    } else if (StartsWithAscii(f, at, u"A/P")) {
      out_ += f[pm ? at + 2 : at];
      i = at + 3;
    } else if (StartsWithAscii(f, at, u"AMPM")) {
      out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
      i = at + 4;
    } else if (StartsWithAscii(f, at, u"AAAA")) {
      out_ += DayName(fs_.LongDayNames);
      i = at + 4;
    } else if (StartsWithAscii(f, at, u"AAA")) {
      out_ += DayName(fs_.ShortDayNames);
      i = at + 3;
    } else {
      out_ += starter;
    }
  }

  const DateParts parts_;
  const TFormatSettings& fs_;
  String out_;
  int level_ = 0;
};

// ---- Text to dates and times --------------------------------------------------------------------

enum class DateOrder { MDY, DMY, YMD };

// The order of a short date pattern: decided by its first y (or e), m or d.
DateOrder DateOrderOf(StringView pattern) {
  for (Char c : pattern) {
    switch (UpCaseAscii(c)) {
      case u'E':
      case u'Y': return DateOrder::YMD;
      case u'M': return DateOrder::MDY;
      case u'D': return DateOrder::DMY;
      default: break;
    }
  }
  return DateOrder::MDY;
}

// The literal text of the settings' short date form as FormatDateTime writes it: between its first
// and second fields, between its second and third, and after its last. Bulgarian "d.MM.yyyy 'г.'"
// gives ".", "." and " г."; Arabic "d\u200F/M\u200F/yyyy" gives "\u200F/" twice.
struct DateFormText {
  String between[2];
  String after;
};

DateFormText FormTextOf(const TFormatSettings& fs) {
  StringView f = fs.ShortDateFormat;
  std::vector<String> literals(1);  // the text before the first field, then the text after each field
  Char field = 0;                   // the letter of the field being read, upper case
  size_t i = 0;
  while (i < f.size()) {
    const Char c = f[i++];
    const Char upper = UpCaseAscii(c);
    if (upper >= u'A' && upper <= u'Z') {
      if (upper != field) literals.emplace_back();
      field = upper;
      continue;
    }
    field = 0;
    if (c == u'\'' || c == u'"') {
      size_t close = f.find(c, i);
      size_t end = close == StringView::npos ? f.size() : close;
      literals.back().append(f.substr(i, end - i));
      i = end == f.size() ? end : end + 1;
    } else {
      literals.back() += c == u'/' ? fs.DateSeparator : c == u':' ? fs.TimeSeparator : c;
    }
  }
  DateFormText form;
  const size_t fields = literals.size() - 1;
  if (fields >= 2) form.between[0] = literals[1];
  if (fields >= 3) form.between[1] = literals[2];
  if (fields >= 1) form.after = literals[fields];
  return form;
}

bool IsBlankOrMark(Char c) { return c == u' ' || IsDirectionMark(c); }

// A cursor over the text being read; every scan skips the blanks before what it reads, and with
// `marksAreBlanks` the marks of writing direction too.
class Scanner {
 public:
  explicit Scanner(StringView s, bool marksAreBlanks = false) : s_(s), marksAreBlanks_(marksAreBlanks) {}

  bool AtEnd() const { return pos_ >= s_.size(); }

  void Blanks() {
    while (pos_ < s_.size() && (s_[pos_] == u' ' || (marksAreBlanks_ && IsDirectionMark(s_[pos_])))) {
      (s_[pos_] == u' ' ? skippedBlank_ : skippedMark_) = true;
      ++pos_;
    }
  }

  // Up to four digits, or fewer once the number reaches 1000; `length` is how many were read.
  bool Number(int& value, int& length) {
    Blanks();
    size_t i = pos_;
    int n = 0;
    while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9' && n < 1000) n = n * 10 + (s_[i++] - u'0');
    if (i == pos_) return false;
    length = static_cast<int>(i - pos_);
    value = n;
    Take(i - pos_);
    return true;
  }

  bool Separator(Char c) {
    Blanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      Take(1);
      return true;
    }
    return false;
  }

  bool Text(StringView symbol) {
    Blanks();
    if (!StartsWithText(s_, pos_, symbol)) return false;
    Take(symbol.size());
    return true;
  }

  // Literal text of the locale's form: its characters other than blanks and marks must follow.
  // Text of blanks alone stands for any blanks or marks; where it has marks, a mark alone may
  // stand for it.
  bool FormText(StringView text) {
    Blanks();
    size_t first = 0, last = text.size();
    while (first < last && IsBlankOrMark(text[first])) ++first;
    while (last > first && IsBlankOrMark(text[last - 1])) --last;
    if (first < last && StartsWithText(s_, pos_, text.substr(first, last - first))) {
      Take(last - first);
      return true;
    }
    const bool hasMark = std::any_of(text.begin(), text.end(), IsDirectionMark);
    return (first == last && !text.empty() && (skippedBlank_ || skippedMark_)) || (hasMark && skippedMark_);
  }

 private:
  void Take(size_t n) {
    pos_ += n;
    skippedBlank_ = skippedMark_ = false;
  }

  StringView s_;
  size_t pos_ = 0;
  bool marksAreBlanks_;
  // what Blanks passed over since the last character read
  bool skippedBlank_ = false;
  bool skippedMark_ = false;
};

int CurrentYear() {
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  return year;
}

// A year written with one or two digits, made whole: within TwoDigitYearCenturyWindow years before
// the current one, or with a window of 0 in the current century.
int FullYear(int year, const TFormatSettings& fs) {
  const int window = fs.TwoDigitYearCenturyWindow;
  const int centuryBase = CurrentYear() - window;
  year += centuryBase / 100 * 100;
  if (window > 0 && year < centuryBase) year += 100;
  return year;
}

// Two or three numbers between date separators; with `form`, the literal text of the locale's form
// may stand for a separator and follow the last number.
bool ScanDate(Scanner& in, TDateTime& date, const TFormatSettings& fs, const DateFormText* form = nullptr) {
  auto separator = [&](int k) {
    return in.Separator(fs.DateSeparator) || (form != nullptr && in.FormText(form->between[k]));
  };
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!(in.Number(n1, l1) && separator(0) && in.Number(n2, l2))) return false;
  const DateOrder order = DateOrderOf(fs.ShortDateFormat);
  int year = 0, month = 0, day = 0;
  if (separator(1)) {
    if (!in.Number(n3, l3)) return false;
    int yearLength = 0;
    switch (order) {
      case DateOrder::MDY: year = n3, yearLength = l3, month = n1, day = n2; break;
      case DateOrder::DMY: year = n3, yearLength = l3, month = n2, day = n1; break;
      case DateOrder::YMD: year = n1, yearLength = l1, month = n2, day = n3; break;
    }
    if (yearLength <= 2) year = FullYear(year, fs);
  } else {
    year = CurrentYear();
    month = order == DateOrder::DMY ? n2 : n1;
    day = order == DateOrder::DMY ? n1 : n2;
  }
  if (form == nullptr || !in.FormText(form->after)) in.Separator(u'.');  // a period may close the date (Korean)
  in.Blanks();
  return TryEncodeDate(year, month, day, date);
}

bool ScanTime(Scanner& in, TDateTime& time, const TFormatSettings& fs) {
  auto marker = [&]() -> int {
    if (in.Text(fs.TimeAMString) || in.Text(u"AM")) return 0;
    if (in.Text(fs.TimePMString) || in.Text(u"PM")) return 12;
    return -1;
  };
  int baseHour = marker();
  int hour = 0, min = 0, sec = 0, msec = 0, length = 0;
  if (!in.Number(hour, length)) return false;
  if (in.Separator(fs.TimeSeparator)) {
    if (!in.Number(min, length)) return false;
    if (in.Separator(fs.TimeSeparator)) {
      if (!in.Number(sec, length)) return false;
      if (in.Separator(fs.DecimalSeparator) && !in.Number(msec, length)) return false;
    }
  }
  if (baseHour < 0) baseHour = marker();
  if (baseHour >= 0) {
    if (hour == 0 || hour > 12) return false;
    hour = hour % 12 + baseHour;
  }
  in.Blanks();
  return TryEncodeTime(hour, min, sec, msec, time);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  const int* days = kMonthDays[IsLeapYear(year) ? 1 : 0];
  if (day < 1 || day > days[month - 1]) return false;
  for (int m = 0; m < month - 1; ++m) day += days[m];
  const int64_t y = year - 1;
  date = static_cast<TDateTime>(y * 365 + y / 4 - y / 100 + y / 400 + day - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError(u"Invalid argument to date encode");
  return date;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
    return false;
  time = static_cast<TDateTime>(hour * 3600000 + min * 60000 + sec * 1000 + msec) /
         static_cast<TDateTime>(kMSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError(u"Invalid argument to time encode");
  return time;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  const DateParts p = Decode(dt);
  year = p.year;
  month = p.month;
  day = p.day;
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  const DateParts p = Decode(dt);
  hour = p.hour;
  min = p.min;
  sec = p.sec;
  msec = p.msec;
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
  const DateParts p = Decode(dt);
  year = p.year;
  month = p.month;
  day = p.day;
  hour = p.hour;
  min = p.min;
  sec = p.sec;
  msec = p.msec;
}

int DayOfWeek(TDateTime dt) { return Decode(dt).dayOfWeek; }

namespace {

// The local wall clock, read once: the calendar fields and the millisecond.
struct LocalClock {
  std::tm fields{};
  int msec = 0;
};

LocalClock ReadLocalClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  LocalClock clock;
  localtime_r(&now.tv_sec, &clock.fields);
  clock.msec = static_cast<int>(now.tv_nsec / 1000000);
  return clock;
}

TDateTime DateOf(const LocalClock& clock) {
  return EncodeDate(clock.fields.tm_year + 1900, clock.fields.tm_mon + 1, clock.fields.tm_mday);
}

TDateTime TimeOf(const LocalClock& clock) {
  // a leap second reads as the last second of its minute
  return EncodeTime(clock.fields.tm_hour, clock.fields.tm_min, std::min(clock.fields.tm_sec, 59), clock.msec);
}

}  // namespace

TDateTime Now() {
  const LocalClock clock = ReadLocalClock();
  return DateOf(clock) + TimeOf(clock);
}

TDateTime Date() { return DateOf(ReadLocalClock()); }

TDateTime Time() { return TimeOf(ReadLocalClock()); }

String FormatDateTime(StringView pattern, TDateTime dt, const TFormatSettings& settings) {
  DateTimeWriter writer(dt, settings);
  writer.Write(pattern.empty() ? StringView(u"c") : pattern);
  return writer.Result();
}

String DateToStr(TDateTime dt, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, dt, settings);
}

String TimeToStr(TDateTime dt, const TFormatSettings& settings) {
  return FormatDateTime(settings.LongTimeFormat, dt, settings);
}

String DateTimeToStr(TDateTime dt, const TFormatSettings& settings) { return FormatDateTime(u"c", dt, settings); }

namespace {

// `n` decimal digits at s[at], or -1.
int IsoDigits(StringView s, size_t at, size_t n) {
  if (at + n > s.size()) return -1;
  int v = 0;
  for (size_t k = at; k < at + n; ++k) {
    if (s[k] < u'0' || s[k] > u'9') return -1;
    v = v * 10 + (s[k] - u'0');
  }
  return v;
}

// An ISO 8601 date or date-time, as databases and JSON write them where they have no date type:
//   YYYY-MM-DD [ (blank or T) HH:MM [ :SS [ .f to .fff ] ] ]
// with blanks around it. The digits after the point are a fraction of the second.
bool TryIsoDateTime(StringView text, TDateTime& date, TDateTime& time) {
  const String trimmed = Trim(text);
  const StringView s(trimmed);
  const int year = IsoDigits(s, 0, 4), month = IsoDigits(s, 5, 2), day = IsoDigits(s, 8, 2);
  if (year < 0 || month < 0 || day < 0 || s[4] != u'-' || s[7] != u'-') return false;
  if (!TryEncodeDate(year, month, day, date)) return false;
  time = 0;
  if (s.size() == 10) return true;
  if (s[10] != u' ' && s[10] != u'T' && s[10] != u't') return false;
  const int hour = IsoDigits(s, 11, 2), min = IsoDigits(s, 14, 2);
  if (hour < 0 || min < 0 || s[13] != u':') return false;
  int sec = 0, msec = 0;
  size_t end = 16;
  if (s.size() > end) {
    sec = IsoDigits(s, 17, 2);
    if (s[16] != u':' || sec < 0) return false;
    end = 19;
    if (s.size() > end) {
      if (s[19] != u'.' || s.size() < 21 || s.size() > 23) return false;
      const int frac = IsoDigits(s, 20, s.size() - 20);
      if (frac < 0) return false;
      msec = frac * (s.size() == 21 ? 100 : s.size() == 22 ? 10 : 1);
      end = s.size();
    }
  }
  return end == s.size() && TryEncodeTime(hour, min, sec, msec, time);
}

// A date as the locale writes it, with its own text between and after the numbers, and with a
// time after it where `time` is given. Where the form has marks of writing direction, they may
// stand wherever a blank may.
bool ScanLocaleDate(StringView s, const TFormatSettings& settings, TDateTime& date, TDateTime* time) {
  if (time != nullptr) *time = 0;
  const DateFormText form = FormTextOf(settings);
  auto hasMark = [](const String& text) { return std::any_of(text.begin(), text.end(), IsDirectionMark); };
  Scanner in(s, hasMark(form.between[0]) || hasMark(form.between[1]) || hasMark(form.after));
  if (!ScanDate(in, date, settings, &form)) return false;
  if (in.AtEnd()) return true;
  return time != nullptr && ScanTime(in, *time, settings) && in.AtEnd();
}

// Text read by the FormatDateTime pattern that wrote it: numbers, names and markers where the
// pattern has fields, its literal text elsewhere, in any case. A blank of the pattern stands for
// one or more blanks, and its marks of writing direction may be left out. The hour is read on the
// clock the pattern writes it on: on the 12-hour clock where a marker follows it, else on the
// 24-hour clock, where a marker before it must agree with it (Korean "오후 15:04" is 15:04,
// "오전 15:04" nothing). A field the pattern has twice must read the same both times, and a day
// name must be the date's.
class PatternReader {
 public:
  PatternReader(StringView s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

  // Whether the whole text reads by `pattern`, and the date (day 0 without date fields) and the
  // time of day it gives.
  bool Read(StringView pattern, TDateTime& date, TDateTime& time) {
    SkipBlanks();
    if (!Pattern(pattern)) return false;
    SkipBlanks();
    return at_.pos == s_.size() && DateOf(date) && TimeOf(time);
  }

 private:
  struct State {
    size_t pos = 0;
    bool afterBlank = false;  // the last thing the pattern matched was a blank
    int year = -1, yearLength = 0, month = -1, day = -1, dayOfWeek = -1;
    int hour = -1, min = -1, sec = -1, msec = -1, marker = -1;  // marker: 0 am, 12 pm
    bool twelveHour = false;
  };

  // Nests as DateTimeWriter::Write does.
  bool Pattern(StringView f) {
    if (level_ >= 2) return true;
    ++level_;
    const bool ok = Fields(f);
    --level_;
    return ok;
  }

  bool Fields(StringView f) {
    Char lastToken = 0;
    size_t i = 0;
    while (i < f.size()) {
      const Char starter = f[i++];
      Char token = PatternToken(starter, lastToken);
      bool ok = true;
      switch (token) {
        case u'Y': {
          const int count = Count(f, i, starter);
          ok = Number(at_.year, count <= 2 ? 2 : 4, &at_.yearLength);
          break;
        }
        case u'E':
          Count(f, i, starter);
          ok = Number(at_.year, 4);
          at_.yearLength = 4;  // the year of the era is written whole
          break;
        case u'G': {
          const String& era = Count(f, i, starter) == 1 ? fs_.ShortEraName : fs_.LongEraName;
          int unused = -1;
          ok = Name(&era, 1, unused);
          break;
        }
        case u'M': {
          const int count = Count(f, i, starter);
          if (count <= 2) ok = Number(at_.month, 2);
          else ok = Name(count == 3 ? fs_.ShortMonthNames.data() : fs_.LongMonthNames.data(), 12, at_.month);
          break;
        }
        case u'D': {
          const int count = Count(f, i, starter);
          if (count <= 2) ok = Number(at_.day, 2);
          else if (count == 3) ok = Name(fs_.ShortDayNames.data(), 7, at_.dayOfWeek);
          else if (count == 4) ok = Name(fs_.LongDayNames.data(), 7, at_.dayOfWeek);
          else ok = Pattern(count == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat);
          break;
        }
        case u'H':
          Count(f, i, starter);
          at_.twelveHour = TwelveHourClockAhead(f, i);
          ok = Number(at_.hour, 2);
          break;
        case u'N':
          Count(f, i, starter);
          ok = Number(at_.min, 2);
          break;
        case u'S':
          Count(f, i, starter);
          ok = Number(at_.sec, 2);
          break;
        case u'Z':
          Count(f, i, starter);
          ok = Number(at_.msec, 3);
          break;
        case u'T':
          ok = Pattern(Count(f, i, starter) == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
          break;
        case u'C': {
          Count(f, i, starter);
          ok = Pattern(fs_.ShortDateFormat);
          // the time follows unless it was midnight
          const State saved = at_;
          if (ok && !(Literal(u' ') && Pattern(fs_.LongTimeFormat))) at_ = saved;
          break;
        }
        case u'A':
          ok = AmPmOrDayName(f, i, starter);
          break;
        case u'/':
          ok = fs_.DateSeparator == 0 || Literal(fs_.DateSeparator);
          break;
        case u':':
          ok = fs_.TimeSeparator == 0 || Literal(fs_.TimeSeparator);
          break;
        case u'\'':
        case u'"': {
          size_t close = f.find(starter, i);
          size_t end = close == StringView::npos ? f.size() : close;
          for (size_t k = i; k < end && ok; ++k) ok = Literal(f[k]);
          i = end == f.size() ? end : end + 1;
          break;
        }
        default:
          ok = Literal(starter);
      }
      if (!ok) return false;
    }
    return true;
  }

  static int Count(StringView f, size_t& i, Char starter) {
    size_t begin = i;
    while (i < f.size() && f[i] == starter) ++i;
    return static_cast<int>(i - begin) + 1;
  }

  void SkipBlanks() {
    while (at_.pos < s_.size() && s_[at_.pos] == u' ') ++at_.pos;
  }

  bool Literal(Char c) {
    if (c == u' ') {
      if (at_.afterBlank) return true;
      const size_t begin = at_.pos;
      SkipBlanks();
      at_.afterBlank = true;
      return at_.pos > begin;
    }
    at_.afterBlank = false;
    const bool here = at_.pos < s_.size() && StartsWithText(s_, at_.pos, StringView(&c, 1));
    if (here) ++at_.pos;
    return here || IsDirectionMark(c);
  }

  // One to `digits` digits; a field read before must have the same value.
  bool Number(int& field, int digits, int* length = nullptr) {
    at_.afterBlank = false;
    size_t i = at_.pos;
    int n = 0;
    while (i < s_.size() && i - at_.pos < static_cast<size_t>(digits) && s_[i] >= u'0' && s_[i] <= u'9')
      n = n * 10 + (s_[i++] - u'0');
    if (i == at_.pos || (field >= 0 && field != n)) return false;
    if (length != nullptr) *length = static_cast<int>(i - at_.pos);
    at_.pos = i;
    field = n;
    return true;
  }

  // The longest of `count` names that the text goes on with, `field` becoming its number from 1;
  // an empty name is written as nothing, and read so where no other name follows.
  bool Name(const String* names, int count, int& field) {
    at_.afterBlank = false;
    int found = -1;
    for (int k = 0; k < count; ++k) {
      const String& name = names[k];
      const bool longer = found < 0 || name.size() > names[found].size();
      if ((name.empty() || StartsWithText(s_, at_.pos, name)) && longer) found = k;
    }
    if (found < 0 || (field >= 0 && field != found + 1)) return false;
    at_.pos += names[found].size();
    field = found + 1;
    return true;
  }

  bool Marker(const String& am, const String& pm) {
    const String names[2] = {am, pm};
    int which = -1;
    if (!Name(names, 2, which)) return false;
    const int marker = which == 1 ? 0 : 12;
    if (at_.marker >= 0 && at_.marker != marker) return false;
    at_.marker = marker;
    return true;
  }

  // Mirrors DateTimeWriter::AmPmOrDayName.
  bool AmPmOrDayName(StringView f, size_t& i, Char starter) {
    const size_t at = i - 1;
    if (StartsWithAscii(f, at, u"AM/PM")) {
      i = at + 5;
      return Marker(String(f.substr(at, 2)), String(f.substr(at + 3, 2)));
    }
    if (StartsWithAscii(f, at, u"A/P")) {
      i = at + 3;
      return Marker(String(f.substr(at, 1)), String(f.substr(at + 2, 1)));
    }
    if (StartsWithAscii(f, at, u"AMPM")) {
      i = at + 4;
      return Marker(fs_.TimeAMString, fs_.TimePMString);
    }
    if (StartsWithAscii(f, at, u"AAAA")) {
      i = at + 4;
      return Name(fs_.LongDayNames.data(), 7, at_.dayOfWeek);
    }
    if (StartsWithAscii(f, at, u"AAA")) {
      i = at + 3;
      return Name(fs_.ShortDayNames.data(), 7, at_.dayOfWeek);
    }
    return Literal(starter);
  }

  bool DateOf(TDateTime& date) const {
    date = 0;
    if (at_.year < 0 && at_.month < 0 && at_.day < 0) return at_.dayOfWeek < 0;
    if (at_.month < 0 || at_.day < 0) return false;
    const int year = at_.year < 0 ? CurrentYear() : at_.yearLength <= 2 ? FullYear(at_.year, fs_) : at_.year;
    return TryEncodeDate(year, at_.month, at_.day, date) && (at_.dayOfWeek < 0 || DayOfWeek(date) == at_.dayOfWeek);
  }

  bool TimeOf(TDateTime& time) const {
    time = 0;
    if (at_.hour < 0) return at_.min < 0 && at_.sec < 0 && at_.msec < 0;
    int hour = at_.hour;
    if (at_.twelveHour) {
      if (at_.marker < 0 || hour == 0 || hour > 12) return false;
      hour = hour % 12 + at_.marker;
    } else if (at_.marker >= 0 && (hour >= 12) != (at_.marker == 12)) {
      return false;
    }
    return TryEncodeTime(hour, std::max(at_.min, 0), std::max(at_.sec, 0), std::max(at_.msec, 0), time);
  }

  StringView s_;
  const TFormatSettings& fs_;
  State at_;
  int level_ = 0;
};

// The first of `patterns` that reads the whole text.
bool ReadAsWritten(StringView s, const TFormatSettings& settings, std::initializer_list<StringView> patterns,
                   TDateTime& date, TDateTime& time) {
  for (StringView pattern : patterns) {
    PatternReader reader(s, settings);
    if (reader.Read(pattern, date, time)) return true;
  }
  return false;
}

}  // namespace

// What the settings' form does not read may still be an ISO date: a data source without a date
// type hands dates over as such text. Whatever the form reads keeps the form's meaning. Last comes
// the locale's own way of writing the form, which reads the dates DateToStr writes where the form
// has more than numbers and separators (Arabic, Bulgarian).
bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& settings) {
  Scanner in(s);
  TDateTime date = 0;
  TDateTime time = 0;
  if ((!ScanDate(in, date, settings) || !in.AtEnd()) && !TryIsoDateTime(s, date, time) &&
      !ScanLocaleDate(s, settings, date, nullptr))
    return false;
  value = date;
  return true;
}

// Last comes the time as the locale's own patterns write it, which is the way of reading times with
// words around them (Bulgarian "15:04 ч.") or with a marker before a 24-hour hour (Korean
// "오후 15:04").
bool TryStrToTime(StringView s, TDateTime& value, const TFormatSettings& settings) {
  Scanner in(s);
  TDateTime date = 0;
  TDateTime time = 0;
  if ((!ScanTime(in, time, settings) || !in.AtEnd()) && !ReadAsWritten(s, settings, {u"tt", u"t"}, date, time))
    return false;
  value = time;
  return true;
}

bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& settings) {
  Scanner in(s);
  TDateTime date = 0;
  TDateTime time = 0;
  if (!ScanDate(in, date, settings) || !(in.AtEnd() || (ScanTime(in, time, settings) && in.AtEnd()))) {
    if (TryStrToTime(s, value, settings)) return true;
    if (!TryIsoDateTime(s, date, time) && !ScanLocaleDate(s, settings, date, &time) &&
        !ReadAsWritten(s, settings, {u"c", u"ddddd t"}, date, time))
      return false;
  }
  // Before day 0 the fraction still counts forward from midnight.
  value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime StrToDate(StringView s, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDate(s, value, settings)) throw EConvertError(u"'" + String(s) + u"' is not a valid date");
  return value;
}

TDateTime StrToTime(StringView s, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToTime(s, value, settings)) throw EConvertError(u"'" + String(s) + u"' is not a valid time");
  return value;
}

TDateTime StrToDateTime(StringView s, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDateTime(s, value, settings))
    throw EConvertError(u"'" + String(s) + u"' is not a valid date and time");
  return value;
}

}  // namespace zortf
