// The date and time functions: the clock (NOW, DATE, TIME), dates to text and back with the
// process-wide settings, the parts of a date as numbers (YEAR, MONTH, DAY) or as zero-padded text
// (SYEAR, SMONTH, SDAY, DTOS), and STOD, which reads a date written YYYYMMDD.
#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "platform/date_time.h"

namespace zortf {

namespace {

// A part of a date written with a picture: "0000" for the year, "00" for month and day.
String Padded(int value, StringView picture) { return FormatFloat(picture, value, FormatSettings()); }

struct DateParts {
  int year = 0, month = 0, day = 0;
};

DateParts Decode(TDateTime d) {
  DateParts p;
  DecodeDate(d, p.year, p.month, p.day);
  return p;
}

}  // namespace

void ApplyClock(const TZoBuiltinCall& call, int32_t id) {
  if (id == fnNow)
    call.result->SetAsDateTime(Now());
  else if (id == fnDate)
    call.result->SetAsDate(Date());
  else
    call.result->SetAsDateTime(Time());
}

// DATETOSTR: the short date format; DATETIMETOSTR: the date, then the time unless it is midnight;
// TIMETOSTR: the long time format.
void ApplyDateToText(const TZoBuiltinCall& call, int32_t id) {
  const TDateTime d = call.SoleOperand(id, zodtDateTime).AsDateTime();
  const TFormatSettings& fs = FormatSettings();
  call.result->SetAsString(id == fnDateToStr       ? DateToStr(d, fs)
                           : id == fnDateTimeToStr ? DateTimeToStr(d, fs)
                                                   : TimeToStr(d, fs));
}

// Texts that do not parse raise the platform's conversion error. A time alone lies on day 0.
void ApplyTextToDate(const TZoBuiltinCall& call, int32_t id) {
  const String s = call.SoleOperand(id, zodtString).AsString();
  const TFormatSettings& fs = FormatSettings();
  if (id == fnStrToDate)
    call.result->SetAsDate(StrToDate(s, fs));
  else if (id == fnStrToDateTime)
    call.result->SetAsDateTime(StrToDateTime(s, fs));
  else
    call.result->SetAsDateTime(StrToTime(s, fs));
}

void ApplyDatePart(const TZoBuiltinCall& call, int32_t id) {
  const DateParts p = Decode(call.SoleOperand(id, zodtDateTime).AsDateTime());
  if (id == fnYear)
    call.result->SetAsInteger(p.year);
  else if (id == fnMonth)
    call.result->SetAsInteger(p.month);
  else if (id == fnDay)
    call.result->SetAsInteger(p.day);
  else if (id == fnSYear)
    call.result->SetAsString(Padded(p.year, u"0000"));
  else if (id == fnSMonth)
    call.result->SetAsString(Padded(p.month, u"00"));
  else
    call.result->SetAsString(Padded(p.day, u"00"));
}

// DTOS(d): the year, month and day padded and joined without separators, as STOD reads them.
void ApplyDtos(const TZoBuiltinCall& call) {
  const DateParts p = Decode(call.SoleOperand(fnDtos, zodtDateTime).AsDateTime());
  call.result->SetAsString(Padded(p.year, u"0000") + Padded(p.month, u"00") + Padded(p.day, u"00"));
}

// STOD(s): exactly eight characters, YYYYMMDD; each number is read with the platform's integer
// conversion and the date encoded, so non-digits and impossible dates raise the platform's errors.
void ApplyStod(const TZoBuiltinCall& call) {
  const String s = call.SoleOperand(fnStod, zodtString).AsString();
  if (s.size() != 8)
    throw Exception(u"Operand of string type YYYYMMDD expected. Function \"STOD\", expression " + call.expr);
  const StringView v(s);
  const int year = StrToInt(v.substr(0, 4));
  const int month = StrToInt(v.substr(4, 2));
  const int day = StrToInt(v.substr(6, 2));
  call.result->SetAsDate(EncodeDate(year, month, day));
}

}  // namespace zortf
