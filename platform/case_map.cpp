#include "platform/case_map.h"

#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "platform/format_settings.h"

namespace zortf {

namespace {

using FullMapping = int32_t (*)(const char*, uint32_t, const char16_t*, int32_t, char16_t*, int32_t,
                                icu::Edits*, UErrorCode&);
using SimpleMapping = UChar32 (*)(UChar32);

// Applies the locale's full mapping where it keeps the length of each change and the simple
// one-to-one mapping of each code point where it does not.
String MapCase(StringView s, FullMapping full, SimpleMapping simple) {
  if (s.empty()) return {};
  const std::string locale = CanonicalLocaleName(ThreadLocale());
  const auto length = static_cast<int32_t>(s.size());
  String mapped(s.size() + 16, u'\0');
  icu::Edits edits;
  UErrorCode status = U_ZERO_ERROR;
  int32_t mappedLength = full(locale.c_str(), 0, s.data(), length, mapped.data(),
                              static_cast<int32_t>(mapped.size()), &edits, status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    mapped.assign(static_cast<size_t>(mappedLength), u'\0');
    edits.reset();
    status = U_ZERO_ERROR;
    mappedLength = full(locale.c_str(), 0, s.data(), length, mapped.data(), mappedLength, &edits, status);
  }
  if (U_FAILURE(status)) return String(s);

  String out;
  out.reserve(s.size());
  icu::Edits::Iterator change = edits.getFineIterator();
  while (change.next(status)) {
    const auto from = static_cast<size_t>(change.sourceIndex());
    const auto oldLength = static_cast<size_t>(change.oldLength());
    if (!change.hasChange()) {
      out.append(s.substr(from, oldLength));
    } else if (change.oldLength() == change.newLength()) {
      out.append(mapped, static_cast<size_t>(change.destinationIndex()), oldLength);
    } else {
      for (int32_t i = static_cast<int32_t>(from); i < static_cast<int32_t>(from + oldLength);) {
        const int32_t start = i;
        UChar32 c;
        U16_NEXT(s.data(), i, length, c);
        const UChar32 m = simple(c);
        if (U16_LENGTH(m) == i - start) {
          char16_t units[2];
          int32_t n = 0;
          U16_APPEND_UNSAFE(units, n, m);
          out.append(units, static_cast<size_t>(n));
        } else {
          out.append(s.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
      }
    }
  }
  return out;
}

}  // namespace

String AnsiUpperCase(StringView s) { return MapCase(s, &icu::CaseMap::toUpper, &u_toupper); }

String AnsiLowerCase(StringView s) { return MapCase(s, &icu::CaseMap::toLower, &u_tolower); }

}  // namespace zortf
