#include "data/iso_datetime.h"

#include <cmath>

namespace zortf {

namespace {

// Reads exactly `count` decimal digits at `pos`, advancing it.
bool Digits(std::string_view s, size_t& pos, int count, int& value) {
  if (pos + static_cast<size_t>(count) > s.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    char c = s[pos + static_cast<size_t>(i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<size_t>(count);
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// HH:MM[:SS[.f...]] from pos to the end of s, an optional final "Z" included.
bool TimeOfDay(std::string_view s, size_t pos, TDateTime& time) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (!Digits(s, pos, 2, hour) || !Expect(s, pos, ':') || !Digits(s, pos, 2, minute)) return false;
  if (pos < s.size() && s[pos] == ':') {
    ++pos;
    if (!Digits(s, pos, 2, second)) return false;
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      size_t start = pos;
      for (int scale = 100; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, scale /= 10)
        msec += (s[pos] - '0') * scale;
      if (pos == start) return false;
    }
  }
  if (pos < s.size() && s[pos] == 'Z') ++pos;
  return pos == s.size() && TryEncodeTime(hour, minute, second, msec, time);
}

}  // namespace

TDateTime ComposeDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

bool TryIsoTextToDateTime(std::string_view text, TDateTime& value) {
  size_t pos = 0;
  int year = 0, month = 0, day = 0;
  if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
    return false;
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) return false;
  if (pos == text.size()) {
    value = date;
    return true;
  }
  if (text[pos] != ' ' && text[pos] != 'T') return false;
  TDateTime time = 0;
  if (!TimeOfDay(text, pos + 1, time)) return false;
  value = ComposeDateTime(date, time);
  return true;
}

bool TryIsoTextToTime(std::string_view text, TDateTime& value) { return TimeOfDay(text, 0, value); }

bool TryJulianDayToDateTime(double julianDay, TDateTime& value) {
  // 1 January 0001 to 31 December 9999, the range of TDateTime.
  if (!std::isfinite(julianDay) || julianDay < 1721425.5 || julianDay >= 5373484.5) return false;
  double linear = julianDay - 2415018.5;
  double day = std::floor(linear);
  // To the millisecond, as the text forms are.
  double time = std::round((linear - day) * 86400000.0) / 86400000.0;
  if (time >= 1) {
    day += 1;
    time = 0;
  }
  value = ComposeDateTime(day, time);
  return true;
}

}  // namespace zortf
