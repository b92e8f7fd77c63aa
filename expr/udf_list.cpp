// User functions: their names and argument counts, and the list that holds them.
#include "expr/udf_list.h"

#include "core/zo_types.h"
#include "rtf/chars.h"
#include "platform/exception.h"

namespace zortf {

namespace {

// ASCII letters, digits and "_", not beginning with a digit.
bool ValidFunctionName(const String& name) {
  // Reads the first character, so name must not be empty; SetName tests that before calling.
  if (rtf::IsAsciiDigit(name.front())) return false;
  for (Char c : name)
    if (!rtf::IsAsciiLetter(c) && !rtf::IsAsciiDigit(c) && c != u'_') return false;
  return true;
}

}  // namespace

void TZoUDF::SetName(const String& Value) {
  // Setting the current name again must stop here, since the search below would find this very
  // function and refuse it.
  if (Value == FName) return;
  const String name = Trim(Value);
  const TZoUDFList* list = FCollection ? FCollection->GetOwner() : nullptr;
  // Both checks run before FName is written, so a refused name leaves the old one in place. An
  // empty name skips the character check but not this one.
  if (list && list->FindFunction(name) >= 0)
    throw EIllegalFunctionUse(u"User defined function with name " + name + u" already exists");
  if (!name.empty() && !ValidFunctionName(name)) throw EIllegalFunctionUse(u"Illegal function name " + name);
  FName = name;
}

void TZoUDF::SetArgMinCount(uint16_t Value) {
  if (Value == FArgMinCount) return;
  FArgMinCount = Value;
  // Keeps minimum <= maximum: a function with 0 to 0 arguments given a minimum of 2 becomes 2 to
  // 2.
  if (FArgMaxCount < Value) FArgMaxCount = Value;
}

void TZoUDF::SetArgMaxCount(uint16_t Value) {
  if (Value == FArgMaxCount) return;
  FArgMaxCount = Value;
  if (Value < FArgMinCount) FArgMinCount = Value;
}

// Writes the fields directly, because SetName would refuse a duplicate name within one list.
// FCollection is left alone: the target stays in its own collection.
void TZoUDF::Assign(const TZoUDF& Source) {
  FOnCalculate = Source.FOnCalculate;
  FName = Source.FName;
  FArgMinCount = Source.FArgMinCount;
  FArgMaxCount = Source.FArgMaxCount;
  FResultType = Source.FResultType;
}

String TZoUDF::GetDisplayName() const { return FName.empty() ? String(u"TZoUDF") : FName; }

TZoUDF* TZoUDFCollection::Add() {
  // Items are held by pointer, so a returned function keeps its address while others are added,
  // until it is deleted or the collection is cleared or reassigned.
  FItems.push_back(std::make_unique<TZoUDF>(this));
  return FItems.back().get();
}

TZoUDF* TZoUDFCollection::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return FItems[static_cast<size_t>(Index)].get();
}

void TZoUDFCollection::SetItem(int Index, const TZoUDF& Value) { GetItem(Index)->Assign(Value); }

void TZoUDFCollection::Delete(int Index) {
  // Called only for its index check. After the erase, the ids of all later functions drop by one.
  GetItem(Index);
  FItems.erase(FItems.begin() + Index);
}

void TZoUDFCollection::Assign(const TZoUDFCollection& Source) {
  // Without this test, self-assignment would clear the items before copying them.
  if (&Source == this) return;
  FItems.clear();
  for (const auto& item : Source.FItems) Add()->Assign(*item);
}

int TZoUDFList::FindFunction(const String& Name) const {
  const String key = UpperCaseAscii(Trim(Name));
  for (int i = 0; i < Count(); ++i)
    if (UpperCaseAscii(Trim(FFunctions->GetItem(i)->Name())) == key) return i;
  return -1;
}

}  // namespace zortf
