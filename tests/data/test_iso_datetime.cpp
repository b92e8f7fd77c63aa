// Dates and times in database text and as Julian day numbers.
#include <gtest/gtest.h>

#include "data/iso_datetime.h"

using namespace zortf;

namespace {

struct Case {
  const char* text;
  bool ok;
  const char* expected;  // as yyyy-mm-dd hh:nn:ss.zzz
};

std::string Show(TDateTime v) {
  TFormatSettings fs;
  return StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", v, fs));
}

constexpr Case kDateTimes[] = {
    // the forms databases write
    {"1996-07-04", true, "1996-07-04 00:00:00.000"},
    {"1996-07-04 00:00:00.000", true, "1996-07-04 00:00:00.000"},
    {"1998-05-06 13:45", true, "1998-05-06 13:45:00.000"},
    {"1998-05-06T13:45:10", true, "1998-05-06 13:45:10.000"},
    {"1998-05-06T13:45:10.5Z", true, "1998-05-06 13:45:10.500"},
    {"1998-05-06 13:45:10.123456", true, "1998-05-06 13:45:10.123"},
    // before 30 December 1899 the time still runs forward from the day's start
    {"1899-12-29 06:00:00", true, "1899-12-29 06:00:00.000"},
    {"0001-01-01", true, "0001-01-01 00:00:00.000"},
    // refused
    {"1996-13-04", false, ""},
    {"1996-02-30", false, ""},
    {"1996-7-4", false, ""},
    {"04.07.1996", false, ""},
    {"1996-07-04 25:00", false, ""},
    {"1996-07-04 10:00:00+02:00", false, ""},
    {"1996-07-04 10:00:00.", false, ""},
    {"1996-07-04x", false, ""},
    {" 1996-07-04", false, ""},
    {"", false, ""},
};

TEST(IsoDateTime, TextToDateTime) {
  for (const auto& c : kDateTimes) {
    TDateTime v = -12345;
    EXPECT_EQ(TryIsoTextToDateTime(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(Show(v), c.expected) << c.text;
    }
  }
}

TEST(IsoDateTime, BeforeTheEpochCountsDaysBackAndTimeForward) {
  TDateTime v = 0;
  ASSERT_TRUE(TryIsoTextToDateTime("1899-12-29 06:00", v));
  EXPECT_DOUBLE_EQ(v, -1.25);
}

TEST(IsoDateTime, TimeOfDay) {
  TDateTime v = -1;
  ASSERT_TRUE(TryIsoTextToTime("13:45:10.250", v));
  EXPECT_EQ(Show(v), "1899-12-30 13:45:10.250");
  EXPECT_FALSE(TryIsoTextToTime("1998-05-06 13:45", v));
  EXPECT_FALSE(TryIsoTextToTime("13", v));
}

TEST(IsoDateTime, JulianDays) {
  struct JCase {
    double jd;
    bool ok;
    const char* expected;
  };
  const JCase cases[] = {
      {2415018.5, true, "1899-12-30 00:00:00.000"},
      {2450268.5, true, "1996-07-04 00:00:00.000"},
      {2450269.0, true, "1996-07-04 12:00:00.000"},
      {2415017.75, true, "1899-12-29 06:00:00.000"},
      {0.0, false, ""},
      {1e12, false, ""},
  };
  for (const auto& c : cases) {
    TDateTime v = 0;
    EXPECT_EQ(TryJulianDayToDateTime(c.jd, v), c.ok) << c.jd;
    if (c.ok) {
      EXPECT_EQ(Show(v), c.expected) << c.jd;
    }
  }
}

}  // namespace
