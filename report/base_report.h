// TZoBaseReport: the part of the report component that knows nothing of RTF: the template buffer
// and its cursor, the output sinks, the command stream, the report variables, the link to the
// user-function list, the true/false texts and format settings.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "expr/expression_host.h"
#include "expr/report_variables.h"
#include "platform/byte_array.h"
#include "platform/format_settings.h"
#include "platform/new_file.h"
#include "platform/object.h"
#include "platform/stop_cleanup.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "program/command_channel.h"
#include "program/command_stream.h"
#include "program/stream_cursor.h"
#include "core/limits.h"
#include "core/zo_types.h"
#include "rtf/chars.h"
#include "rtf/quote_marks.h"

namespace zortf {

class TZoUDFList;
class TFiler;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TZoBaseReport : public TComponent, public TZoExpressionHost {
 public:
  TZoBaseReport();
  ~TZoBaseReport() override;

  // Published properties.
  const TNotifyEvent& OnFinished() const { return FOnFinished; }
  void SetOnFinished(TNotifyEvent e) { FOnFinished = std::move(e); }
  const String& InFile() const { return FInFile; }
  // Also forgets a template buffer handed in earlier, so the next run reads the file.
  void SetInFile(const String& value);
  const String& OutFile() const { return FOutFile; }
  void SetOutFile(const String& value);
  TZoVarList& VarList() override { return *FVarList; }
  const TZoVarList& VarList() const override { return *FVarList; }
  // Replaces the variable entries by copies of the given list's entries.
  void SetVarList(const TStringList& value);
  const String& TrueValue() const override { return FTrueValue; }
  void SetTrueValue(const String& value);
  const String& FalseValue() const override { return FFalseValue; }
  void SetFalseValue(const String& value);
  TZoUDFList* UDFList() const override { return FUDFList; }
  TObject* FunctionSender() override { return this; }
  // Raises EIllegalFunctionUse while a run is in progress or when the list's version differs.
  void SetUDFList(TZoUDFList* value);
  bool UnicodeByDefault() const { return FUnicodeByDefault; }
  void SetUnicodeByDefault(bool value) { FUnicodeByDefault = value; }

  // Public, unpublished properties.
  Char DecimalRTerminator() const { return FDecimalRTerminator; }
  void SetDecimalRTerminator(Char c) { FDecimalRTerminator = c; }
  Char DecimalRSeparator() const { return FDecimalRSeparator; }
  void SetDecimalRSeparator(Char c) { FDecimalRSeparator = c; }
  const TFormatSettings& FormatSettings() const { return FmtSett; }
  TFormatSettings& FormatSettings() { return FmtSett; }
  // The limits of a run; TZoRTF publishes them one by one.
  const TZoLimits& Limits() const override { return FLimits; }

  int Version() const { return 310; }
  static bool Letter(Char ch) { return rtf::IsAsciiLetter(ch); }
  static bool Digit(Char ch) { return rtf::IsAsciiDigit(ch); }
  // True when no character of s is a digit other than '0'.
  static bool ZeroOut(StringView s);

  // Report variables (defined in report/variable_ops.cpp).
  // The 1-based number of the variable named ident (ASCII case ignored, no trimming), 0 if none.
  int GetVarNumber(StringView ident) const override;
  // The component's single accessor, re-targeted to VarName; never fails, creates nothing.
  TZoReportVariable& VarByName(const String& VarName);
  // Removes every variable and empties the accessor's name.
  void ClearVars();
  // Appends the variable Name (trimmed) with the stored text of Value; EIOError "Can't add report
  // variable <Name> - variable already exists" when GetVarNumber(Name) finds one. The overloads
  // are chosen by the exact type of Value: a String (or string literal) is a string, double (and
  // any integer or float) and Extended are numbers, only a real bool is a Boolean (a pointer or an
  // integer never becomes one). A date is created with CreateVarDate: TDateTime is a double, so it
  // cannot have an overload of its own.
  void CreateVar(const String& Name, const String& Value);
  void CreateVar(const String& Name, double Value);
  template <std::same_as<Extended> E>
  void CreateVar(const String& Name, E Value) {
    AddVar(Name, ZoNumberText(Value, FmtSett.DecimalSeparator), zodtNumber);
  }
  // A date-time variable: {yyyy-mm-dd} when IgnoreTime, else {yyyy-mm-dd,hh:nn:ss:zzz}.
  void CreateVarDate(const String& Name, TDateTime Value, bool IgnoreTime);
  template <std::same_as<bool> B>
  void CreateVar(const String& Name, B Value) {
    AddVar(Name, ZoBooleanText(Value, FTrueValue, FFalseValue), zodtBoolean);
  }
  // Deletes the variable named Name (its type object with it); nothing when there is none.
  void FreeVar(const String& Name);

  // The template held in memory: referenced, not copied. Raises EIOError while a run is in progress.
  void SetTemplateBuffer(ByteArray Buffer, int Size);
  void FreeTemplate();

  // A new, empty, uniquely named file in the temporary directory, named with the first three
  // characters of Prefix; returns its full name.
  String CreateTmpFileName(const String& Prefix);

  // Opens FileName with the desktop's default application; above 32 is success, otherwise one of
  // the shell's failure codes.
  virtual uintptr_t ShellOpenFile(const String& FileName, int ShowCmd);

  // Whether ch opens a quoted text, whether ch closes one opened by open, and whether s is a
  // quoted text; answered by the RTF layer.
  bool IsQuoteChar(Char ch) override = 0;
  bool IsClosingQuote(Char open, Char ch) override = 0;
  bool IsQuotedString(const String& s) override = 0;

  // Recognises a format call around a tag's text: the text becomes the call's first argument and
  // fmt receives the call's settings; otherwise fmt is "no format function" and s stays.
  void ParseFormatCall(String& s, TZoFieldFormat& fmt);

  // Streaming: the published properties, then "VarDataTypes", the type code of every variable.
  void DefineProperties(TFiler& filer) override;

  // Command-stream writers and readers.
  void CmCreate();
  void CmFree();
  void CmRewind();
  int32_t CmAddString(const String& s);
  // The pooled text at index (empty for none); valid until the pool changes.
  const String& CmGetString(int32_t index) const;
  void CmWriteHeader(int32_t id, int32_t size, int32_t pnt);
  void CmEndRecord();
  void CmReadHeader();
  void CmReadTrailer();
  void CmWriteStart();
  void CmWriteEnd();
  virtual void CmPutText();
  virtual void CmGetText();
  virtual void CmPutGroup();
  virtual void CmGetGroup();
  virtual void CmPutTableStart();
  virtual void CmGetTableStart();
  virtual void CmPutTableEnd();
  virtual void CmGetTableEnd();
  virtual void CmPutRtf(const String& s);
  virtual void CmGetRtf(String& s);
  virtual void CmPutScan(const String& text1, const String& text2, uint16_t number);
  virtual void CmGetScan(String& text1, String& text2, uint16_t& number);
  virtual void CmPutWhileScan(const String& text1, const String& text2, uint16_t number);
  virtual void CmGetWhileScan(String& text1, String& text2, uint16_t& number);
  virtual void CmPutBlockOpen(const String& text1, const String& text2, bool flag, uint16_t number);
  virtual void CmGetBlockOpen(String& text1, String& text2, bool& flag, uint16_t& number);
  virtual void CmPutScanEntry(const String& text1, const String& text2, uint16_t number);
  virtual void CmGetScanEntry(String& text1, String& text2, uint16_t& number);
  virtual void CmPutScanFooter(const String& text1, const String& text2, uint16_t number);
  virtual void CmGetScanFooter(String& text1, String& text2, uint16_t& number);
  virtual void CmPutEndScan(const String& text1, const String& text2, uint16_t number);
  virtual void CmGetEndScan(String& text1, String& text2, uint16_t& number);
  virtual void CmPutBlockEnd(const String& text1, const String& text2, uint16_t number);
  virtual void CmGetBlockEnd(String& text1, String& text2, uint16_t& number);
  virtual void CmPutNextRecord(uint16_t number);
  virtual void CmGetNextRecord(uint16_t& number);
  virtual void CmPutOperand(int32_t id, const TZoRowContent& content);
  virtual void CmPatchOperand(int32_t NField, TZoRcTypes DefinedType, bool Defined);
  virtual void CmGetOperand(TZoRowContent& content);
  // CmGetOperand for a field operand about to be replayed: the tag text and the field name are
  // read only when the field is not bound yet or does not exist, the only cases that use them.
  void CmGetBoundField(TZoRowContent& content);
  virtual void CmPutExprHead(const TZoRowContent& content, bool output, uint16_t number, bool manage);
  virtual void CmGetExprHead(TZoRowContent& content, bool& output, uint16_t& number, bool& manage);
  virtual void CmPutExprEnd();
  virtual void CmGetExprEnd();
  virtual void CmPutFuncApply(int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5);
  virtual void CmGetFuncApply(int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4, int32_t& i5);

  // The command stream and its bookkeeping, readable for listings and tests.
  TZoCommandStream* CmStream() const { return FCmStream.get(); }
  int32_t CmPos() const { return FCm.pos; }
  int32_t CmLastId() const { return FCm.lastId; }
  int32_t CmLastFpnt() const { return FCm.lastPnt; }
  int32_t CmSkip() const { return FCm.skip; }
  int32_t CmStringCount() const { return FCmStream->StringCount(); }

  // The template cursor (1-based) and the template's length in bytes (-1 when there is none).
  int32_t Pnt() const { return Fpnt; }
  void SetPnt(int32_t p) { Fpnt = p; }
  int32_t Lent() const { return Flent; }
  bool Executing() const { return FExecute; }
  const ByteArray& TemplateBytes() const { return FPFile; }

  // Template buffer and cursor.
  // Reads the template file unless a buffer was handed in; either way checks its size against
  // MaxTemplateSize.
  void LoadTemplate();
  void CheckTemplateSize(int64_t size) const;
  void ReleaseTemplateBytes();
  void Advance(int32_t n) { Fpnt += n; }
  bool AtTemplateEnd() const { return Flent < Fpnt; }

  // Output sinks.
  void DetachOutput() { FOutf = nullptr; }
  void CreateTempOutput();
  // The replay's output stops at MaxOutputSize.
  void LimitTempOutput();
  void UseTempOutput() { FOutf = FTmpStream.get(); }
  void OpenOutput();
  // Gives a written output file its name (a no-op for a caller's stream); the last step of a run.
  void CommitOutput();
  void CloseOutput();
  void FreeTempOutput();
  void WriteText(StringView s);
  void WriteBytes(const ByteArray& data, int32_t start, int32_t count);
  TStream* Output() const { return FOutf; }
  TStream* TempStream() const { return FTmpStream.get(); }
  const String& TmpFileName() const { return FTmpFileName; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Describes the published properties of this class and its bases, base first.
  virtual void DefinePublished(TFiler& filer);
  void WriteVarDataTypes(TStream& stream) const;
  void ReadVarDataTypes(TStream& stream);
  // The replay's cursor in the command stream.
  TZoRecordReader& CmReader() { return FCmStream->Reader(); }
  // Binds the operand record read last (its start is FCm.pos) to content's NField, DefinedType and
  // Defined, without moving the reader or the cursor.
  void CmBindOperand(const TZoRowContent& content);
  // Passes over the records of an expression whose head was read, through its end record.
  void CmPassOverExpression();
  void PutEmpty(int32_t id) { FChannel.PutEmpty(id); }
  // CreateVar's common part: the existence test with Name as passed, then the new entry.
  void AddVar(const String& Name, const String& Text, TZoDataType Type) override;

  std::unique_ptr<TZoVarList> FVarList;
  std::unique_ptr<TZoReportVariable> FReportVariable;
  String FTrueValue = u"True";
  String FFalseValue = u"False";
  Char FDecimalRTerminator = u'=';
  Char FDecimalRSeparator = u'-';
  TZoUDFList* FUDFList = nullptr;
  String FInFile;
  String FOutFile;
  bool FExecute = false;
  TNotifyEvent FOnFinished;
  ByteArray FPFile;
  bool FTmLoaded = false;
  int32_t Fpnt = 0;
  int32_t Flent = -1;
  int32_t FLastBoundaryPnt = -1;
  int32_t FKwdPnt = -1;
  int32_t FSzi = 4;
  std::unique_ptr<TStream> FTmpStream;
  String FTmpFileName;
  std::unique_ptr<TRemovedOnStop> FTmpFileHeld;
  TStream* FOutStream = nullptr;
  bool FUseStream = false;
  TStream* FOutf = nullptr;
  std::unique_ptr<TReplacementFile> FOutReplacement;
  bool FOutfCreated = false;
  // The command stream's cursor: the record handled last and where it ends.
  TZoStreamCursor FCm;
  // The records and their string pool (FCmStrings).
  std::unique_ptr<TZoCommandStream> FCmStream = std::make_unique<TZoCommandStream>();
  // The stream as the compiler and the replay use it, over the cursor and the template position.
  TZoCommandChannel FChannel{*FCmStream, FCm, Fpnt};
  // WriteText's bytes, kept for the next text.
  std::string FTextBytes;
  TFormatSettings FmtSett;
  bool FUnicodeByDefault = false;
  TZoLimits FLimits;
};

}  // namespace zortf
