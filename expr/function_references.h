// Function references: splitting a function use NAME(arguments) into a function id and argument
// texts, finding a name among the user functions and the built-ins, and what a function id
// allows and yields. Ids of user functions are their indexes in the list (0 and up); built-ins
// have the negative ids of the built-in table.
#pragma once

#include <cstdint>

#include "program/udf_result_type.h"
#include "platform/ustring.h"
#include "program/row_content.h"

namespace zortf {

class TStringList;
class TZoExpressionHost;
class TZoUDFList;

// Recognises NAME(arguments) in text, with NAME a function that `report` knows. Replaces the
// entries of Arguments by the argument texts and sets id. False when text is no function use or
// NAME is unknown. Raises EIllegalFunctionUse when the brackets between the first "(" and the
// final ")" do not balance, or the number of arguments is outside the function's range.
bool ParseFunctionUse(TZoExpressionHost& report, const String& text, TStringList& Arguments, int32_t& id);

// Appends to Arguments the items of an argument list separated by the commas that stand outside
// brackets and quotes; items are not trimmed, and an empty text has no items. False when the
// brackets do not balance.
bool SplitArguments(TZoExpressionHost& report, const String& text, TStringList& Arguments);

// Finds name (trimmed, ASCII case ignored) among the functions of UDFList first, then among the
// built-ins, and sets id. An empty name finds nothing; id is set only on success.
bool LookupFunction(const TZoUDFList* UDFList, const String& name, int32_t& id);

// The allowed argument counts and the result kind of a function id; 0 (udfrNil) for an id that
// names no function.
int32_t FunctionArgMin(const TZoUDFList* UDFList, int32_t id);
int32_t FunctionArgMax(const TZoUDFList* UDFList, int32_t id);
TZoUDFResultType FunctionResultType(const TZoUDFList* UDFList, int32_t id);

// Whether the result of function id may be handed to the tag's format function.
bool FunctionFitsFormat(const TZoUDFList* UDFList, int32_t id, const TZoFieldFormat& format);

}  // namespace zortf
