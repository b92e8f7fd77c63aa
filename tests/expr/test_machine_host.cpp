// The expression machine on its own: records written straight into a command stream, evaluated
// over a small host that has report variables and nothing else of a report.
#include <gtest/gtest.h>

#include <tuple>

#include "expr/builtin_ids.h"
#include "expr/expression_machine.h"
#include "expr/report_variables.h"
#include "platform/format_settings.h"
#include "program/command_stream.h"
#include "program/record_kinds.h"

using namespace zortf;

namespace {

class FakeHost : public TZoExpressionHost {
 public:
  TZoVarList& VarList() override { return vars; }
  const TZoVarList& VarList() const override { return vars; }
  int GetVarNumber(StringView ident) const override {
    for (int i = 0; i < vars.Count(); ++i)
      if (SameTextAscii(vars.Names(i), ident)) return i + 1;
    return 0;
  }
  void AddVar(const String& Name, const String& Text, TZoDataType Type) override {
    vars.Add(Name + u"=" + Text);
    vars.SetEntryType(vars.Count() - 1, Type);
  }
  const String& TrueValue() const override { return trueText; }
  const String& FalseValue() const override { return falseText; }
  TZoUDFList* UDFList() const override { return nullptr; }
  TObject* FunctionSender() override { return nullptr; }
  const std::vector<TDataSet*>& DataSets() const override { return dataSets; }
  int DataSetIndex(const String&) override { return -1; }
  bool IsQuoteChar(Char) override { return false; }
  bool IsClosingQuote(Char, Char) override { return false; }
  bool IsQuotedString(const String&) override { return false; }
  int32_t ClassifyArgument(String&, TZoFieldFormat&) override { return 0; }
  Char ValueDecimalSeparator() const override { return u'.'; }
  const TZoLimits& Limits() const override { return limits; }
  TZoRTFOptions Options() const override { return {}; }
  bool AccumulatorsRestart() const override { return restart; }

  TZoVarList vars;
  String trueText = u"yes";
  String falseText = u"no";
  std::vector<TDataSet*> dataSets;
  TZoLimits limits;
  bool restart = false;
};

class MachineOverHost : public ::testing::Test {
 protected:
  void SetUp() override { SetThreadLocale("en_US"); }
  void TearDown() override { SetThreadLocale(""); }

  void Operand(int32_t kind, const String& text, int32_t pnt = 0) {
    TZoRowContent c;
    c.Field = text;
    stream_.PutOperand(kind, pnt, c);
  }
  void Apply(int32_t id, int32_t count, int32_t pnt = 0) { stream_.PutApply(rkFuncApply, pnt, {id, count, 0, 0, 0}); }
  // Ends the expression and evaluates it from the stream's start; the value's stored text.
  String Evaluate(int32_t endPnt = 0) {
    stream_.PutEmpty(rkExprEnd, endPnt);
    stream_.Reader().Rewind();
    TZoEvaluation ev;
    TZoEvaluationScope scope(ev);
    machine_.EvaluateExpression(ev, u"the expression");
    function_ = ev.function;
    const auto* value = dynamic_cast<const TZoReportVariable*>(ev.result);
    return value ? value->AsString() : u"<none>";
  }

  FakeHost host_;
  TZoCommandStream stream_;
  TZoStreamCursor cursor_;
  int32_t pnt_ = 0;
  TZoCommandChannel channel_{stream_, cursor_, pnt_};
  TZoExpressionMachine machine_{host_, channel_};
  int32_t function_ = 0;
};

// The cursor and the template position follow the records read, as the component's do: the
// cursor's pos is the start of the record read last.
TEST_F(MachineOverHost, AppliesAnOperatorAndMovesTheSharedCursor) {
  Operand(rkNumberLiteral, u"2", 10);
  Operand(rkNumberLiteral, u"3", 10);
  Apply(fnSysAdd, 2, 10);
  const int32_t endStart = stream_.Size();
  EXPECT_EQ(Evaluate(17), u"5");
  EXPECT_EQ(function_, fnSysAdd);
  EXPECT_EQ(cursor_.lastId, rkExprEnd);
  EXPECT_EQ(cursor_.lastPnt, 10);
  EXPECT_EQ(pnt_, 17);
  EXPECT_EQ(cursor_.pos, endStart);
}

// A Boolean value reads as the host's true and false texts.
TEST_F(MachineOverHost, BooleansReadAsTheHostsTexts) {
  for (const auto& [left, right, text] : {std::tuple{u"2", u"2", u"yes"}, std::tuple{u"2", u"3", u"no"}}) {
    stream_.Clear();
    Operand(rkNumberLiteral, left);
    Operand(rkNumberLiteral, right);
    Apply(fnSysEq, 2);
    EXPECT_EQ(Evaluate(), text) << (text == String(u"yes") ? "2 = 2" : "2 = 3");
  }
}

// SUM creates its accumulator through the host when it is missing, and restarts it only when the
// host says that accumulators restart now.
TEST_F(MachineOverHost, SumAsksTheHostToCreateAndRestart) {
  struct Case {
    bool exists;
    bool restart;
    const char16_t* entry;
  };
  for (const Case& c : {Case{false, false, u"Total=5"}, Case{true, false, u"Total=12"}, Case{true, true, u"Total=5"}}) {
    SCOPED_TRACE(testing::Message() << c.exists << c.restart);
    host_.vars.Clear();
    stream_.Clear();
    if (c.exists) host_.AddVar(u"Total", u"7", zodtNumber);
    host_.restart = c.restart;
    Operand(rkNumberLiteral, u"5");
    Operand(rkVariable, u"Total");
    Apply(fnSum, 2);
    Evaluate();
    ASSERT_EQ(host_.vars.Count(), 1);
    EXPECT_EQ(host_.vars.Strings(0), c.entry);
    EXPECT_EQ(host_.vars.EntryType(0), zodtNumber);
  }
}

}  // namespace
