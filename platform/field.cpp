#include <cmath>

#include "platform/codepage.h"
#include "platform/dataset.h"
#include "platform/date_time.h"
#include "platform/exception.h"
#include "platform/float_convert.h"
#include "platform/format_settings.h"

namespace zortf {

namespace {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Needed by compilers without aggregate deduction (clang 14).
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

void TField::CannotAccess(const char* typeName) const {
  throw EDatabaseError(u"Cannot access field '" + name_ + u"' as type " + Ascii(typeName));
}

String TField::AsString() const {
  return std::visit(
      Overload{
          [](std::monostate) { return String(); },
          [](int64_t v) { return IntToStr(v); },
          [](double v) { return FloatToStr(v, FormatSettings()); },
          [](bool v) { return String(v ? u"True" : u"False"); },
          [](const String& v) { return v; },
          [this](TDateTimeValue v) {
            switch (type_) {
              case TFieldType::ftDate: return DateToStr(v.value, FormatSettings());
              case TFieldType::ftTime: return TimeToStr(v.value, FormatSettings());
              default: return DateTimeToStr(v.value, FormatSettings());
            }
          },
          [](const TBlobBytes& v) {
            return AnsiToString(std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
          },
      },
      Value());
}

int64_t TField::AsLargeInt() const {
  return std::visit(
      Overload{
          [](std::monostate) -> int64_t { return 0; },
          [](int64_t v) { return v; },
          [](double v) { return static_cast<int64_t>(std::llround(v)); },
          [this](bool) -> int64_t { CannotAccess("Integer"); },
          [](const String& v) { return StrToInt64(v); },
          [this](TDateTimeValue) -> int64_t { CannotAccess("Integer"); },
          [this](const TBlobBytes&) -> int64_t { CannotAccess("Integer"); },
      },
      Value());
}

double TField::AsFloat() const {
  return std::visit(
      Overload{
          [](std::monostate) { return 0.0; },
          [](int64_t v) { return static_cast<double>(v); },
          [](double v) { return v; },
          [this](bool) -> double { CannotAccess("Float"); },
          [](const String& v) { return static_cast<double>(StrToFloat(v, FormatSettings())); },
          [](TDateTimeValue v) { return v.value; },
          [this](const TBlobBytes&) -> double { CannotAccess("Float"); },
      },
      Value());
}

bool TField::AsBoolean() const {
  return std::visit(
      Overload{
          [](std::monostate) { return false; },
          [](int64_t v) { return v != 0; },
          [this](double) -> bool { CannotAccess("Boolean"); },
          [](bool v) { return v; },
          [](const String& v) {
            return !v.empty() && (UpCaseAscii(v[0]) == u'T' || UpCaseAscii(v[0]) == u'Y');
          },
          [this](TDateTimeValue) -> bool { CannotAccess("Boolean"); },
          [this](const TBlobBytes&) -> bool { CannotAccess("Boolean"); },
      },
      Value());
}

double TField::AsDateTime() const {
  return std::visit(
      Overload{
          [](std::monostate) { return 0.0; },
          [this](int64_t) -> double { CannotAccess("DateTime"); },
          [](double v) { return v; },
          [this](bool) -> double { CannotAccess("DateTime"); },
          [](const String& v) { return StrToDateTime(v, FormatSettings()); },
          [](TDateTimeValue v) { return v.value; },
          [this](const TBlobBytes&) -> double { CannotAccess("DateTime"); },
      },
      Value());
}

TBlobBytes TField::AsBytes() const {
  if (!IsBlob()) throw EInvalidCast(u"Invalid class typecast");
  return std::visit(
      Overload{
          [](std::monostate) { return TBlobBytes(); },
          [](const TBlobBytes& v) { return v; },
          [](const String& v) {
            std::string b = StringToAnsi(v);
            return TBlobBytes(b.begin(), b.end());
          },
          [](const auto&) -> TBlobBytes { throw EInvalidCast(u"Invalid class typecast"); },
      },
      Value());
}

}  // namespace zortf
