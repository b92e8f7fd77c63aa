// Dates and times as databases keep them in text ("1996-07-04 00:00:00.000", "1948-12-08",
// "2024-05-01T13:45:10Z", "13:45") or as Julian day numbers, turned into TDateTime values.
#pragma once

#include <string_view>

#include "platform/date_time.h"

namespace zortf {

// "YYYY-MM-DD", optionally followed by a blank or "T" and a time of day: "HH:MM", "HH:MM:SS" or
// "HH:MM:SS.f..." (fraction digits beyond milliseconds are dropped), optionally ending in "Z".
// False for anything else, a time zone offset included, and for dates that do not exist.
bool TryIsoTextToDateTime(std::string_view text, TDateTime& value);
// A time of day alone, in the forms above, on day 0.
bool TryIsoTextToTime(std::string_view text, TDateTime& value);
// A Julian day number (SQLite's own numeric date: 2415018.5 is 30 December 1899, 00:00).
bool TryJulianDayToDateTime(double julianDay, TDateTime& value);
// A whole date and a time of day (0 <= time < 1) as one value; before 30 December 1899 the time
// still runs forward from the day's start, as TDateTime counts it.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

}  // namespace zortf
