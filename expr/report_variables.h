// Report variables: the host's list of named, typed values kept as text (NAME=value
// entries, each with an attached type object), and the variable class that is either a handle on one
// entry or a free-standing local value.
//
// Stored text by data type, the forms every writer produces and every reader expects:
//   zodtString    the string unchanged
//   zodtNumber    FloatToStr's shortest form (up to 15 significant digits) with "." as the decimal
//                 separator, or an integer's decimal digits
//   zodtBoolean   the owner's TrueValue / FalseValue; "True" / "False" when the two are equal
//   zodtDateTime  {yyyy-mm-dd} for a date, {yyyy-mm-dd,hh:nn:ss:zzz} for a date and time
#pragma once

#include <cstdint>
#include <optional>

#include "platform/date_time.h"
#include "platform/float_convert.h"
#include "platform/format_settings.h"
#include "platform/string_list.h"
#include "core/zo_types.h"

namespace zortf {

class TZoExpressionHost;

// A number stored into the variable list whose text is made only when the entry is read: an
// accumulator that every record changes is read back as a number, and its text is made only for
// whoever looks at it.
struct TZoDeferredNumber {
  Extended value = 0;
  Char writtenSeparator = u'.';  // the decimal separator the text is written with
  Char ownSeparator = u'.';      // the variable's own, exchanged for "."
  // What the text reads back as: StrToFloat of it, and its whole number when it is one.
  Extended readBack = 0;
  std::optional<int64_t> whole;
};

// The data type of one entry of the variable list, and its deferred number.
class TZoVarListObject : public TObject {
 public:
  TZoDataType FDataType = zodtUnknown;
  TZoDeferredNumber FNumber;  // while the entry's text is deferred
};

// The variable list. The platform's string list already frees an entry's attached object when the
// entry is deleted or the list cleared, which is all that Clear and Delete add here.
class TZoVarList : public TStringList {
 public:
  // The type held by entry i's object, zodtUnknown when the entry has none.
  TZoDataType EntryType(int i) const;
  // Gives entry i a type object when it has none and stores t in it.
  void SetEntryType(int i, TZoDataType t);
  // Sets entry i, which has a type object, to name=ZoNumberText(value, ownSeparator) as FloatToStr
  // writes it with writtenSeparator, the text made when the entry is first read. False, and
  // nothing changed, where the text would not be in "." form or only the text can tell the number
  // it reads back as.
  bool SetNumber(int i, StringView name, Extended value, Char writtenSeparator, Char ownSeparator);
  // Entry i's number while its text is deferred, else none.
  const TZoDeferredNumber* DeferredNumber(int i) const;

 protected:
  void MakeDeferredText(int i, String& text) const override;
};

// The stored texts of dates and date-times, and their parses. A parse of a text shorter than 12
// characters raises Exception "<text> is not a valid date value" (resp. "... datetime value"); the
// numbers are read with StrToInt and encoded with EncodeDate / EncodeTime, whose EConvertError
// passes through.
String ZoDateText(TDateTime d);
String ZoDateTimeText(TDateTime d);
TDateTime ZoParseDate(StringView s);
TDateTime ZoParseDateTime(StringView s);

// The stored text of a number: FloatToStr under the process-wide settings, the first occurrence of
// OwnSeparator (when it is not ".") replaced by ".".
String ZoNumberText(Extended x, Char OwnSeparator);
// The whole number a number text is: an optional '-' and decimal digits, nothing else, within 64
// bits; none for any other text.
std::optional<int64_t> ZoWholeNumber(StringView s);
// The stored text of a Boolean: TrueValue or FalseValue, "True" or "False" when the two are equal.
String ZoBooleanText(bool b, const String& TrueValue, const String& FalseValue);

// A report variable. A named one (Local() false) is a handle: every read and write looks its entry
// up by name in the owner's list at that moment and raises EIOError "Get variable: report variable
// not found: <name>" (readers) or "Set variable: ..." (writers) when there is none. A local one
// holds its own text and type and never touches the list.
class TZoReportVariable : public TObject {
 public:
  // create(VarOwner): a handle of VarOwner's list (named by SetVarName), or a
  // local value when VarOwner is absent. Its decimal separator comes from the creating thread's
  // locale (ThreadLocaleFormatSettings()).
  explicit TZoReportVariable(TZoExpressionHost* VarOwner);

  bool Local() const { return FLocal; }
  // Switching the mode empties the local value and makes its type zodtUnknown; the same mode
  // changes nothing.
  void SetLocal(bool Value);

  // Readers.
  String AsString() const;
  Extended AsFloat() const;
  int64_t AsInteger() const;
  // The value as a whole number while its stored text is one (ZoWholeNumber), a blank text reading
  // as 0; none for any other text (a fraction, an exponent, a number beyond 64 bits, a word),
  // whatever the type. Numbers that have such a text are computed with as integers, so that none
  // loses digits to Extended or to the 15 significant digits of a stored float.
  std::optional<int64_t> IntegerValue() const;
  TDateTime AsDate() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  const String& Name() const { return FVarName; }
  TZoDataType DataType() const;
  String DataTypeText() const;
  int32_t DataTypeNumber() const;

  // Writers; each stores the text and type of the table above (DataType only the type).
  void SetAsString(const String& Value);
  void SetAsFloat(Extended Value);
  void SetAsInteger(int64_t Value);
  void SetAsDate(TDateTime Value);
  void SetAsDateTime(TDateTime Value);
  void SetAsBoolean(bool Value);
  void SetDataType(TZoDataType Value);

  // Re-targets the handle; the list does not change.
  void SetVarName(const String& VarName);
  // Renames the entry (named variable) and the handle. Raises EIOError "Report variable not found:
  // <name>" or "Can't set variable name to <new>, because variable with the same name already
  // exists" (names compare ignoring ASCII case, so a change of case alone is refused too).
  void ChangeVarName(const String& NewVarName);

 protected:
  // The owner's true and false texts; "True" and "False" for a variable without owner.
  const String& TrueText() const;
  const String& FalseText() const;
  // The stored text and the type: the entry's (named) or the local ones.
  String ReadText() const;
  // The stored text where it is kept: valid until the list or the local value changes.
  StringView TextView() const;
  // The entry's number while its text is deferred (TZoVarList::SetNumber), else none.
  const TZoDeferredNumber* DeferredNumber() const;
  void WriteText(const String& text, TZoDataType type);
  // The 0-based index of the entry named FVarName; raises the "<op>: report variable not found"
  // error when there is none.
  int EntryIndex(const char16_t* op) const;

  TZoExpressionHost* FOwner;
  String FVarName;
  bool FLocal;
  String FLocalValue;
  TZoDataType FLocalType = zodtUnknown;
  TFormatSettings FmtSett;
};

}  // namespace zortf
