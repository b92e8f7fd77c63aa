// Report variables: the component's list of named, typed values kept as text (NAME=value entries,
// each with an attached type object), and the variable class that is either a handle on one entry
// or a free-standing local value.
#pragma once

#include "platform/format_settings.h"
#include "platform/string_list.h"
#include "report/zo_types.h"

namespace zortf {

class TZoBaseReport;

// The data type of one entry of the variable list.
class TZoVarListObject : public TObject {
 public:
  TZoDataType FDataType = zodtUnknown;
};

// The variable list; an entry's attached object is freed with the entry.
class TZoVarList : public TStringList {
 public:
  // The type held by entry i's object, zodtUnknown when the entry has none.
  TZoDataType EntryType(int i) const;
  // Gives entry i a type object when it has none and stores t in it.
  void SetEntryType(int i, TZoDataType t);
};

class TZoReportVariable : public TObject {
 public:
  // A variable of VarOwner's list (a handle, once named); a local value when VarOwner is absent.
  explicit TZoReportVariable(TZoBaseReport* VarOwner);

 protected:
  TZoBaseReport* FOwnerBaseReport;
  String FVarName;
  bool FLocal;
  String FLocalValue;
  TZoDataType FLocalType = zodtUnknown;
  TFormatSettings FmtSett;
};

}  // namespace zortf
