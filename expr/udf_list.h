// The list of functions an application adds to the template language: each function has a name,
// the allowed numbers of arguments, a result kind and the handler that computes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "program/udf_result_type.h"
#include "platform/object.h"
#include "platform/ustring.h"

namespace zortf {

class TZoUDFCollection;
class TZoUDFList;

// The arguments handed to a handler, in the order written; the handler owns none of them.
using TZoUDFArgs = std::vector<TObject*>;

// Called once per use of the function while a report runs. Sender is the report component; Args
// holds ArgCount arguments (dataset fields, report variables, pictures, memory streams, or none
// for the result of a function that yields nothing); UDFResult is the object the handler fills
// (none for udfrNil). The handler keeps no reference to any of them after it returns.
using TZoUDFOnCalculate =
    std::function<void(TObject* Sender, const TZoUDFArgs& Args, int32_t ArgCount, TObject* UDFResult)>;

class TZoUDF : public TObject {
 public:
  // A new function without a handler or name, taking no arguments and yielding a value; it belongs
  // to Collection when one is given.
  explicit TZoUDF(TZoUDFCollection* Collection = nullptr) : FCollection(Collection) {}

  TZoUDFCollection* Collection() const { return FCollection; }

  const TZoUDFOnCalculate& OnCalculate() const { return FOnCalculate; }
  void SetOnCalculate(TZoUDFOnCalculate Value) { FOnCalculate = std::move(Value); }
  const String& Name() const { return FName; }
  // Stores Value trimmed. Raises EIllegalFunctionUse when a function of the owning list already has
  // that name (ASCII case ignored; this function included, so a change of letter case alone is
  // refused too), or when a non-empty Value is not made of ASCII letters, digits and "_" or begins
  // with a digit.
  void SetName(const String& Value);
  uint16_t ArgMinCount() const { return FArgMinCount; }
  // Raises the maximum to the new minimum when it is below.
  void SetArgMinCount(uint16_t Value);
  uint16_t ArgMaxCount() const { return FArgMaxCount; }
  // Lowers the minimum to the new maximum when it is above.
  void SetArgMaxCount(uint16_t Value);
  TZoUDFResultType ResultType() const { return FResultType; }
  void SetResultType(TZoUDFResultType Value) { FResultType = Value; }

  // Copies the handler, the name (unchecked), the counts and the result kind.
  void Assign(const TZoUDF& Source);
  // The name, or the class name while the name is empty.
  String GetDisplayName() const;

 private:
  TZoUDFCollection* FCollection;
  TZoUDFOnCalculate FOnCalculate;
  String FName;
  uint16_t FArgMinCount = 0;
  uint16_t FArgMaxCount = 0;
  TZoUDFResultType FResultType = udfrTZoReportVariable;
};

// The functions of a list, in the order of their ids (the first is 0). Owns its items.
class TZoUDFCollection : public TObject {
 public:
  explicit TZoUDFCollection(TZoUDFList* FnList) : FZoUDFList(FnList) {}

  // Appends a new function and returns it; the collection owns it.
  TZoUDF* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  // Index checks raise EListError "List index out of bounds (<i>)".
  TZoUDF* GetItem(int Index) const;
  // Assigns Value to the item at Index.
  void SetItem(int Index, const TZoUDF& Value);
  TZoUDF* Items(int Index) const { return GetItem(Index); }
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  // Replaces the items by copies of Source's items.
  void Assign(const TZoUDFCollection& Source);
  // The list the collection belongs to.
  TZoUDFList* GetOwner() const { return FZoUDFList; }

 private:
  TZoUDFList* FZoUDFList;
  std::vector<std::unique_ptr<TZoUDF>> FItems;
};

class TZoUDFList : public TComponent {
 public:
  TZoUDFList() : FFunctions(std::make_unique<TZoUDFCollection>(this)) {}

  TZoUDFCollection& Functions() { return *FFunctions; }
  const TZoUDFCollection& Functions() const { return *FFunctions; }
  // Replaces the own functions by copies of Value's functions.
  void SetFunctions(const TZoUDFCollection& Value) { FFunctions->Assign(Value); }
  int Count() const { return FFunctions->Count(); }
  // The index of the first function whose trimmed name equals the trimmed Name, ASCII case
  // ignored, or -1.
  int FindFunction(const String& Name) const;
  // The version of the function list; a report accepts only a list of its own version.
  virtual int Version() const { return 310; }

 private:
  std::unique_ptr<TZoUDFCollection> FFunctions;
};

}  // namespace zortf
