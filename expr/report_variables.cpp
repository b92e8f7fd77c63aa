#include "expr/report_variables.h"

#include "expr/expression_host.h"

namespace zortf {

// ---- The list ------------------------------------------------------------------------------------

TZoDataType TZoVarList::EntryType(int i) const {
  auto* o = dynamic_cast<TZoVarListObject*>(Objects(i));
  return o ? o->FDataType : zodtUnknown;
}

void TZoVarList::SetEntryType(int i, TZoDataType t) {
  auto* o = dynamic_cast<TZoVarListObject*>(Objects(i));
  if (!o) {
    auto created = std::make_unique<TZoVarListObject>();
    o = created.get();
    SetObject(i, std::move(created));
  }
  o->FDataType = t;
}

bool TZoVarList::SetNumber(int i, StringView name, Extended value, Char writtenSeparator, Char ownSeparator) {
  auto* o = dynamic_cast<TZoVarListObject*>(Objects(i));
  // The text is in "." form when FloatToStr writes the separator that is exchanged, or writes "."
  // and the exchanged one cannot be in its text.
  const bool dotForm = writtenSeparator == ownSeparator ||
                       (writtenSeparator == u'.' && StringView(u"0123456789+-E").find(ownSeparator) == StringView::npos);
  if (!o || !dotForm) return false;
  TZoDeferredNumber number{value, writtenSeparator, ownSeparator, 0, std::nullopt};
  if (!GeneralTextNumber(value, number.readBack, number.whole)) return false;
  o->FNumber = number;
  DeferText(i, name);
  return true;
}

const TZoDeferredNumber* TZoVarList::DeferredNumber(int i) const {
  if (i < 0 || i >= Count() || !Deferred(i)) return nullptr;
  return &static_cast<const TZoVarListObject*>(Objects(i))->FNumber;
}

// ---- Stored texts --------------------------------------------------------------------------------

namespace {

// value as `width` decimal digits, zero-padded.
void AppendPadded(String& out, int value, int width) {
  String digits = IntToStr(value);
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), u'0');
  out += digits;
}

// The first occurrence of `from` in s replaced by `to`.
String ReplaceFirst(String s, Char from, Char to) {
  size_t p = s.find(from);
  if (p != String::npos) s[p] = to;
  return s;
}

// Year, month and day of a stored date text (at least 12 characters): characters 2-5, 7-8, 10-11.
TDateTime ParseDatePart(StringView s) {
  int year = StrToInt(s.substr(1, 4));
  int month = StrToInt(s.substr(6, 2));
  int day = StrToInt(s.substr(9, 2));
  return EncodeDate(year, month, day);
}

}  // namespace

namespace {

// "{yyyy-mm-dd" of a stored date text, without its closing brace.
void AppendDateOpening(String& out, int y, int m, int day) {
  out += u'{';
  AppendPadded(out, y, 4);
  out += u'-';
  AppendPadded(out, m, 2);
  out += u'-';
  AppendPadded(out, day, 2);
}

}  // namespace

String ZoDateText(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  String out;
  AppendDateOpening(out, y, m, day);
  out += u'}';
  return out;
}

String ZoDateTimeText(TDateTime d) {
  int y, m, day, h, n, sec, ms;
  DecodeDateTime(d, y, m, day, h, n, sec, ms);
  String out;
  AppendDateOpening(out, y, m, day);
  out += u',';
  AppendPadded(out, h, 2);
  out += u':';
  AppendPadded(out, n, 2);
  out += u':';
  AppendPadded(out, sec, 2);
  out += u':';
  AppendPadded(out, ms, 3);
  out += u'}';
  return out;
}

TDateTime ZoParseDate(StringView s) {
  if (s.size() < 12) throw Exception(String(s) + u" is not a valid date value");
  return ParseDatePart(s);
}

TDateTime ZoParseDateTime(StringView s) {
  if (s.size() < 12) throw Exception(String(s) + u" is not a valid datetime value");
  TDateTime date = ParseDatePart(s);
  TDateTime time = 0;
  if (s.size() == 25 && s[11] == u',') {
    int hour = StrToInt(s.substr(12, 2));
    int min = StrToInt(s.substr(15, 2));
    int sec = StrToInt(s.substr(18, 2));
    int msec = StrToInt(s.substr(21, 3));
    time = EncodeTime(hour, min, sec, msec);
  }
  return date + time;
}

namespace {

// FloatToStr of x written with `written` as the decimal separator (the general form reads nothing
// else of the settings), the first `own` replaced by ".".
String NumberText(Extended x, Char written, Char own) {
  thread_local TFormatSettings settings;
  settings.DecimalSeparator = written;
  String s = FloatToStr(x, settings);
  return own != u'.' ? ReplaceFirst(std::move(s), own, u'.') : s;
}

}  // namespace

String ZoNumberText(Extended x, Char OwnSeparator) {
  return NumberText(x, FormatSettings().DecimalSeparator, OwnSeparator);
}

void TZoVarList::MakeDeferredText(int i, String& text) const {
  const TZoDeferredNumber& number = static_cast<const TZoVarListObject*>(Objects(i))->FNumber;
  text += NumberText(number.value, number.writtenSeparator, number.ownSeparator);
}

std::optional<int64_t> ZoWholeNumber(StringView s) {
  const bool negative = !s.empty() && s.front() == u'-';
  if (negative) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (const Char c : s) {
    if (c < u'0' || c > u'9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - u'0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

String ZoBooleanText(bool b, const String& TrueValue, const String& FalseValue) {
  if (TrueValue == FalseValue) return b ? u"True" : u"False";
  return b ? TrueValue : FalseValue;
}

// ---- The variable --------------------------------------------------------------------------------

TZoReportVariable::TZoReportVariable(TZoExpressionHost* VarOwner)
    : FOwner(VarOwner), FLocal(VarOwner == nullptr), FmtSett(ThreadLocaleFormatSettings()) {}

void TZoReportVariable::SetLocal(bool Value) {
  if (Value == FLocal) return;
  FLocal = Value;
  FLocalValue.clear();
  FLocalType = zodtUnknown;
}

int TZoReportVariable::EntryIndex(const char16_t* op) const {
  int n = FOwner ? FOwner->GetVarNumber(FVarName) : 0;
  if (n <= 0) throw EIOError(String(op) + u": report variable not found: " + FVarName);
  return n - 1;
}

StringView TZoReportVariable::TextView() const {
  if (FLocal) return FLocalValue;
  const String& entry = FOwner->VarList().Strings(EntryIndex(u"Get variable"));
  const size_t eq = entry.find(u'=');
  return eq == String::npos ? StringView() : StringView(entry).substr(eq + 1);
}

String TZoReportVariable::ReadText() const { return String(TextView()); }

void TZoReportVariable::WriteText(const String& text, TZoDataType type) {
  if (FLocal) {
    FLocalValue = text;
    FLocalType = type;
    return;
  }
  int i = EntryIndex(u"Set variable");
  TZoVarList& list = FOwner->VarList();
  list.SetNameValue(i, FVarName, text);
  if (list.EntryType(i) != type) list.SetEntryType(i, type);
}

const String& TZoReportVariable::TrueText() const {
  static const String kTrue = u"True";
  return FOwner ? FOwner->TrueValue() : kTrue;
}

const String& TZoReportVariable::FalseText() const {
  static const String kFalse = u"False";
  return FOwner ? FOwner->FalseValue() : kFalse;
}

TZoDataType TZoReportVariable::DataType() const {
  if (FLocal) return FLocalType;
  int i = EntryIndex(u"Get variable");
  return FOwner->VarList().EntryType(i);
}

String TZoReportVariable::DataTypeText() const {
  switch (DataType()) {
    case zodtString: return u"String";
    case zodtNumber: return u"Number";
    case zodtBoolean: return u"Boolean";
    case zodtDateTime: return u"DateTime";
    default: return u"Unknown";
  }
}

int32_t TZoReportVariable::DataTypeNumber() const { return DataTypeCode(DataType()); }

String TZoReportVariable::AsString() const {
  // Type first, then text: both look the entry up, and either raises the same error.
  TZoDataType type = DataType();
  String s = ReadText();
  switch (type) {
    case zodtNumber:
      return FmtSett.DecimalSeparator != u'.' ? ReplaceFirst(std::move(s), u'.', FmtSett.DecimalSeparator) : s;
    case zodtDateTime:
      if (s.size() < 12) return s;
      if (s[11] == u',') return DateTimeToStr(ZoParseDateTime(s), FormatSettings());
      return DateToStr(ZoParseDate(s), FormatSettings());
    default:
      return s;
  }
}

const TZoDeferredNumber* TZoReportVariable::DeferredNumber() const {
  return FLocal ? nullptr : FOwner->VarList().DeferredNumber(EntryIndex(u"Get variable"));
}

Extended TZoReportVariable::AsFloat() const {
  // The text, with its "." exchanged for the variable's separator, read with the process's.
  if (const TZoDeferredNumber* number = DeferredNumber();
      number && FmtSett.DecimalSeparator == FormatSettings().DecimalSeparator)
    return number->readBack;
  StringView s = TextView();
  if (IsBlank(s)) s = u"0";
  if (FmtSett.DecimalSeparator != u'.' && s.find(u'.') != StringView::npos)
    return StrToFloat(ReplaceFirst(String(s), u'.', FmtSett.DecimalSeparator), FormatSettings());
  return StrToFloat(s, FormatSettings());
}

int64_t TZoReportVariable::AsInteger() const {
  const StringView s = TextView();
  return StrToInt64(IsBlank(s) ? StringView(u"0") : s);
}

std::optional<int64_t> TZoReportVariable::IntegerValue() const {
  if (const TZoDeferredNumber* number = DeferredNumber()) return number->whole;
  const StringView s = TextView();
  if (IsBlank(s)) return 0;
  return ZoWholeNumber(s);
}

TDateTime TZoReportVariable::AsDate() const { return ZoParseDate(ReadText()); }

TDateTime TZoReportVariable::AsDateTime() const { return ZoParseDateTime(ReadText()); }

bool TZoReportVariable::AsBoolean() const {
  String s = ReadText();
  return s == TrueText() || UpperCaseAscii(s) == u"TRUE";
}

void TZoReportVariable::SetAsString(const String& Value) { WriteText(Value, zodtString); }

void TZoReportVariable::SetAsFloat(Extended Value) {
  if (!FLocal) {
    const int i = EntryIndex(u"Set variable");
    TZoVarList& list = FOwner->VarList();
    if (list.EntryType(i) != zodtNumber) list.SetEntryType(i, zodtNumber);
    if (list.SetNumber(i, FVarName, Value, FormatSettings().DecimalSeparator, FmtSett.DecimalSeparator)) return;
  }
  WriteText(ZoNumberText(Value, FmtSett.DecimalSeparator), zodtNumber);
}

void TZoReportVariable::SetAsInteger(int64_t Value) { WriteText(IntToStr(Value), zodtNumber); }

void TZoReportVariable::SetAsDate(TDateTime Value) { WriteText(ZoDateText(Value), zodtDateTime); }

void TZoReportVariable::SetAsDateTime(TDateTime Value) { WriteText(ZoDateTimeText(Value), zodtDateTime); }

void TZoReportVariable::SetAsBoolean(bool Value) {
  WriteText(ZoBooleanText(Value, TrueText(), FalseText()), zodtBoolean);
}

void TZoReportVariable::SetDataType(TZoDataType Value) {
  if (FLocal) {
    FLocalType = Value;
    return;
  }
  int i = EntryIndex(u"Set variable");
  FOwner->VarList().SetEntryType(i, Value);
}

void TZoReportVariable::SetVarName(const String& VarName) { FVarName = VarName; }

void TZoReportVariable::ChangeVarName(const String& NewVarName) {
  if (!FLocal) {
    int n = FOwner ? FOwner->GetVarNumber(FVarName) : 0;
    if (n <= 0) throw EIOError(u"Report variable not found: " + FVarName);
    if (FOwner->GetVarNumber(NewVarName) > 0)
      throw EIOError(u"Can't set variable name to " + NewVarName +
                     u", because variable with the same name already exists");
    TZoVarList& list = FOwner->VarList();
    list.SetStrings(n - 1, NewVarName + u"=" + list.ValueFromIndex(n - 1));
  }
  FVarName = NewVarName;
}

}  // namespace zortf
