// Value types and copies by type.
#include "expr/value_types.h"

#include <optional>

#include "expr/report_variables.h"

namespace zortf {

namespace {

// These types are copied through AsInteger because a double holds whole numbers exactly only up to
// 2^53: 9007199254740993 would come back as 9007199254740992.
bool IsIntegerField(TFieldType t) {
  return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
         t == TFieldType::ftAutoInc || t == TFieldType::ftLargeint;
}

// type chooses both the getter and the setter, so a numeric field copied under zodtString arrives
// as text. An unlisted type leaves target untouched.
void CopyFieldValue(const TField& f, TZoReportVariable& target, TZoDataType type) {
  switch (type) {
    case zodtString: target.SetAsString(f.AsString()); break;
    case zodtBoolean: target.SetAsBoolean(f.AsBoolean()); break;
    case zodtDateTime: target.SetAsDateTime(f.AsDateTime()); break;
    case zodtNumber:
      if (IsIntegerField(f.DataType()))
        target.SetAsInteger(f.AsInteger());
      else if (f.DataType() == TFieldType::ftCurrency)
        target.SetAsFloat(f.AsCurrency());
      else
        target.SetAsFloat(f.AsFloat());
      break;
    default: break;
  }
}

void CopyVariableValue(const TZoReportVariable& v, TZoReportVariable& target, TZoDataType type) {
  switch (type) {
    case zodtString: target.SetAsString(v.AsString()); break;
    case zodtNumber:
      // IntegerValue is empty when the number is not whole; only then is the value read as
      // floating point, so large whole numbers keep all their digits.
      if (const std::optional<int64_t> whole = v.IntegerValue())
        target.SetAsInteger(*whole);
      else
        target.SetAsFloat(v.AsFloat());
      break;
    case zodtBoolean: target.SetAsBoolean(v.AsBoolean()); break;
    case zodtDateTime: target.SetAsDateTime(v.AsDateTime()); break;
    default: break;
  }
}

}  // namespace

bool IsValueObject(const TObject* arg) {
  // A null arg is allowed: dynamic_cast of a null pointer gives null, so the answer is false.
  return dynamic_cast<const TField*>(arg) != nullptr || dynamic_cast<const TZoReportVariable*>(arg) != nullptr;
}

// A field's type comes from the fixed table by its field type, a variable's from the variable
// itself. Null gives zodtUnknown.
TZoDataType ValueDataType(const TObject* arg) {
  if (const auto* f = dynamic_cast<const TField*>(arg)) return FieldDataType(f->DataType());
  if (const auto* v = dynamic_cast<const TZoReportVariable*>(arg)) return v->DataType();
  return zodtUnknown;
}

// type need not be the source's own type; the source's getter does the conversion.
void CopyValueByType(const TObject& source, TZoReportVariable& target, TZoDataType type) {
  if (const auto* f = dynamic_cast<const TField*>(&source))
    CopyFieldValue(*f, target, type);
  else if (const auto* v = dynamic_cast<const TZoReportVariable*>(&source))
    CopyVariableValue(*v, target, type);
}

}  // namespace zortf
