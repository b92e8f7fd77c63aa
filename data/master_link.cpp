#include "data/master_link.h"

#include <cmath>
#include <cstdio>

#include "platform/date_time.h"

namespace zortf {

TMasterLink::TMasterLink(TDataSet& master, std::function<void()> onMoved)
    : master_(master), masterLifetime_(master.Lifetime()), id_(master.AddFollower(std::move(onMoved))) {}

TMasterLink::~TMasterLink() {
  if (!masterLifetime_.expired()) master_.RemoveFollower(id_);
}

String DateTimeKeyText(const TDateTimeValue& value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(value.value, year, month, day, hour, minute, second, msec);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return Ascii(buf);
}

bool LinkKeyText(const TFieldValue& value, String& text) {
  if (const auto* s = std::get_if<String>(&value)) {
    text = *s;
  } else if (const auto* i = std::get_if<int64_t>(&value)) {
    text = IntToStr(*i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    if (std::floor(*d) == *d && std::fabs(*d) < 9.0e15) {
      text = IntToStr(static_cast<int64_t>(*d));
    } else {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", *d);
      text = Ascii(buf);
    }
  } else if (const auto* b = std::get_if<bool>(&value)) {
    text = *b ? u"1" : u"0";
  } else if (const auto* t = std::get_if<TDateTimeValue>(&value)) {
    text = DateTimeKeyText(*t);
  } else {
    return false;
  }
  return true;
}

}  // namespace zortf
