#include "data/boolean_text.h"

namespace zortf {

namespace {

struct Word {
  const char16_t* text;
  bool value;
};

constexpr Word kWords[] = {{u"true", true}, {u"false", false}, {u"t", true},  {u"f", false},
                           {u"yes", true},  {u"no", false},    {u"y", true},  {u"n", false},
                           {u"on", true},   {u"off", false},   {u"1", true},  {u"0", false}};

}  // namespace

bool TryTextToBoolean(StringView s, bool& value) {
  for (const auto& w : kWords)
    if (SameTextAscii(s, w.text)) {
      value = w.value;
      return true;
    }
  return false;
}

}  // namespace zortf
