// What the expression machine asks of its surroundings: the report variables and their true and
// false texts, the datasets of the run and their aliases, the user functions, the decimal separator,
// the limits and options, how a tag text is classified, and whether the block being replayed is in
// its first repetition. The report component answers; the machine and the functions it applies
// know nothing else of it.
//
// Every question is asked once per function application or once per operand at most, never in
// the loop that reads the records.
#pragma once

#include <cstdint>
#include <vector>

#include "core/limits.h"
#include "core/zo_types.h"
#include "platform/object.h"
#include "platform/ustring.h"
#include "program/row_content.h"
#include "rtf/quote_marks.h"

namespace zortf {

class TDataSet;
class TZoUDFList;
class TZoVarList;

// Which characters open and close a quoted text comes from the quote rule it is as well.
class TZoExpressionHost : public rtf::TZoQuoteRule {
 public:
  virtual ~TZoExpressionHost() = default;

  // The report variables: the list, the 1-based number of the entry named ident (ASCII case
  // ignored, no trimming, 0 if none), and a new entry Name (trimmed) with its stored text and type,
  // refused with EIOError when GetVarNumber(Name) finds one.
  virtual TZoVarList& VarList() = 0;
  virtual const TZoVarList& VarList() const = 0;
  virtual int GetVarNumber(StringView ident) const = 0;
  virtual void AddVar(const String& Name, const String& Text, TZoDataType Type) = 0;
  // The stored texts of true and false.
  virtual const String& TrueValue() const = 0;
  virtual const String& FalseValue() const = 0;

  // The user functions; none when no list is linked.
  virtual TZoUDFList* UDFList() const = 0;
  // The object a user function receives as its Sender.
  virtual TObject* FunctionSender() = 0;

  // The datasets of the run, and the index among them of the one a template names by alias, or -1.
  virtual const std::vector<TDataSet*>& DataSets() const = 0;
  virtual int DataSetIndex(const String& alias) = 0;

  // The tag kind of an argument text (a tg code of program/tag_kinds.h) and its format call, which
  // the text loses.
  virtual int32_t ClassifyArgument(String& text, TZoFieldFormat& fmt) = 0;

  // The decimal separator of the component's own settings, which STR and VAL exchange for ".".
  virtual Char ValueDecimalSeparator() const = 0;
  virtual const TZoLimits& Limits() const = 0;
  virtual TZoRTFOptions Options() const = 0;

  // Whether an accumulator that may restart does so now: outside any block, or in the first
  // repetition of the block being replayed.
  virtual bool AccumulatorsRestart() const = 0;
};

}  // namespace zortf
