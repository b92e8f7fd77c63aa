// The expression machine: compiles a function use into records of the command stream and replays
// them with a stack of objects, applying each function to the objects on top of it. What it needs
// of the report it asks its host (expr/expression_host.h); it reads and writes the records itself,
// through the stream and the cursor it shares with the component, so that reading a record costs
// no call into the host.
#pragma once

#include <cstdint>

#include "expr/evaluation.h"
#include "expr/expression_host.h"
#include "expr/udf_list.h"
#include "platform/string_list.h"
#include "program/command_stream.h"
#include "program/command_channel.h"

namespace zortf {

class TZoExpressionMachine {
 public:
  // Records are written and read through the component's channel, so that every record read moves
  // the component's cursor and template position.
  TZoExpressionMachine(TZoExpressionHost& host, TZoCommandChannel& channel) : host_(host), channel_(channel) {}
  TZoExpressionMachine(const TZoExpressionMachine&) = delete;
  TZoExpressionMachine& operator=(const TZoExpressionMachine&) = delete;

  // The IIF calls are numbered through a run, from 1; a run starts the count again.
  void ResetIifNumbers() { iifNumber_ = 0; }

  // Writes the operand and application records of the call `id` and of every call nested in its
  // arguments (expr/function_compiler.cpp).
  void CompileFunctionUse(int32_t id, const TStringList& args, int32_t iifNumber, int32_t argPos, int32_t enclosingId);

  // Reads the records of one expression from the replay position through its end record and
  // leaves the last application's id and result object in ev; what it made stays lent to ev until
  // a TZoEvaluationScope ends (expr/evaluator.cpp).
  void EvaluateExpression(TZoEvaluation& ev, const String& expr);
  // Passes over records up to the application of `marker` for the IIF numbered iifNumber (with
  // marker 0: through the expression end), keeping the stack's shape and preparing the aggregates
  // met on the way.
  void SkipToMarker(TZoEvaluation& ev, int32_t marker, int32_t iifNumber, const String& expr);
  // A user function (id >= 0) or a built-in, prepared and applied.
  void ApplyFunction(TZoEvaluation& ev, int32_t id, const TZoUDFArgs& args, TObject* result, const String& expr);
  // The dispatch from a built-in's id to the function that computes it (expr/builtin_dispatch.cpp).
  void ApplyBuiltin(TZoEvaluation& ev, int32_t id, const TZoUDFArgs& args, TObject* result, const String& expr);

  // The aggregates (expr/aggregates.cpp): VAR creates its missing variables; SUM, CTN and CTS
  // create and restart their accumulators (a no-op for any other id), then add to them.
  void PrepareAggregate(int32_t id, const TZoUDFArgs& args, const String& expr);
  void ApplyAggregate(int32_t id, const TZoUDFArgs& args, const String& expr);

 private:
  void ReadHeader() { channel_.ReadHeader(); }
  void ReadTrailer() { channel_.ReadTrailer(); }
  void ReadOperand(TZoRowContent& c) { channel_.GetOperand(c); }
  void ReadBoundField(TZoRowContent& c) { channel_.GetBoundField(c); }
  void ReadVariableName(String& name) { channel_.GetVariableName(name); }
  void ReadApply(int32_t (&values)[layout::Apply::count]) { channel_.GetApply(values); }
  void PutApply(int32_t id, int32_t count, int32_t iif, int32_t pos, int32_t enclosing);
  void PutOperand(int32_t kind, const TZoRowContent& content);

  TZoExpressionHost& host_;
  TZoCommandChannel& channel_;
  int32_t iifNumber_ = 0;
};

}  // namespace zortf
