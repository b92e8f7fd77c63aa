// Infix expression to function form: read the tokens checking which may follow which, reorder them
// into postfix with an operator stack, then build the nested calls.
#include "expr/expression_parser.h"

#include <utility>
#include <vector>

#include "expr/operand_list.h"
#include "expr/operators.h"
#include "expr/tokens.h"
#include "core/zo_types.h"

namespace zortf {

namespace {

bool IsBlank(Char c) { return c <= u' '; }

bool BeginsOperator(Char c) { return StringView(u"!%&()*+-/:<=>|").find(c) != StringView::npos; }

TZoOperand OperatorItem(std::u16string_view symbol) {
  const TZoOperatorInfo& op = *FindOperatorInfo(symbol);
  return TZoOperand{String(op.symbol), false, op.ArgsNeed, op.ReqBoolArg, op.AllowBoolArg, op.RetBoolRes,
                    op.Priority, 0};
}

// expression -> operand { operator operand } with prefix signs, "!" and brackets; the result is the
// items in infix order.
class InfixReader {
 public:
  InfixReader(TZoExpressionHost& report, const String& expr, bool dotAsColon)
      : report_(report), expr_(expr), dotAsColon_(dotAsColon) {}

  TZoExpression Read() {
    ReadFirst();
    for (;;) {
      if (isOperand_)
        TakeOperand();
      else
        TakeOperator();
      if (pos_ == expr_.size()) break;
      prevWasOperand_ = isOperand_;
      if (BeginsOperator(expr_[pos_]))
        ReadNextOperator();
      else
        ReadNextOperand();
    }
    if (depth_ > 0) Fail(u" \")\" expected");
    if (!isOperand_ && op_ != u")") throw EIllegalFunctionUse(u"Unexpected end of expression: " + expr_);
    return std::move(items_);
  }

 private:
  [[noreturn]] void Fail(const String& tail) const {
    throw EIllegalFunctionUse(u"Cannot process an expression: " + expr_ + tail);
  }
  [[noreturn]] void NotExpected() const { Fail(u" error after " + seen_ + u" \"" + String(op_) + u"\" not expected"); }

  void ReadFirst() {
    const TZoTokenScan scan = ScanFirstToken(report_, expr_, dotAsColon_);
    if (scan.kind == tgText) Fail(u"");
    if (scan.kind == tgExpression) {
      const TZoOperatorScan op = ScanOperatorToken(expr_, true);
      if (op.op != u"u+" && op.op != u"u-" && op.op != u"!" && op.op != u"(") Fail(u"");
      SetOperator(op);
    } else {
      SetOperand(scan, expr_);
    }
  }

  void ReadNextOperator() {
    const TZoOperatorScan op = ScanOperatorToken(StringView(expr_).substr(pos_), signAllowed_);
    if (op.op.empty()) Fail(u" error after " + seen_);
    prevOp_ = op_;
    SetOperator(op);
  }

  // The rest does not begin with an operator character. Where no operand can be read the token is
  // unreadable, also when blanks stand before an operator (" +B"): that must not become an empty
  // operand.
  void ReadNextOperand() {
    while (IsBlank(expr_[pos_])) ++pos_;
    const StringView rest = StringView(expr_).substr(pos_);
    const TZoTokenScan scan = ScanFirstToken(report_, rest, dotAsColon_);
    if (scan.kind == tgText || scan.kind == tgExpression) Fail(u" error after " + seen_);
    SetOperand(scan, rest);
  }

  void SetOperator(const TZoOperatorScan& op) {
    isOperand_ = false;
    op_ = op.op;
    pos_ += op.length;
  }

  void SetOperand(const TZoTokenScan& scan, StringView at) {
    isOperand_ = true;
    token_ = ScannedTokenText(scan, at);
    kind_ = scan.kind;
    pos_ += scan.length;
  }

  void TakeOperand() {
    if (prevWasOperand_ || op_ == u")") Fail(u" error after " + seen_ + u" operation expected");
    seen_ += token_;
    items_.Add(token_, true, 0, false, false, false, 0, kind_);
    signAllowed_ = false;
  }

  void TakeOperator() {
    if (prevWasOperand_ ? op_ == u"!" || op_ == u"(" : !OperatorMayFollow(prevOp_, op_)) NotExpected();
    if (op_ == u"(") ++depth_;
    if (op_ == u")" && --depth_ < 0)
      Fail(u" - number of \")\" is more than number of \"(\" brackets");
    items_.Add(OperatorItem(op_));
    signAllowed_ = SignAllowedAfter(op_);
  }

  TZoExpressionHost& report_;
  const String& expr_;
  const bool dotAsColon_;
  size_t pos_ = 0;
  TZoExpression items_;
  int64_t depth_ = 0;
  std::u16string_view op_ = u" ";
  std::u16string_view prevOp_ = u" ";
  String seen_;
  bool prevWasOperand_ = false;
  bool signAllowed_ = true;
  bool isOperand_ = false;
  String token_;
  TZoTagKind kind_ = tgText;
};

// Reorders infix items into postfix order. A prefix operator pops nothing: it has no left operand,
// so "!!A" is "!(!A)".
TZoExpression ToPostfix(const TZoExpression& infix) {
  TZoExpression postfix;
  TZoOperationStack stack;
  for (int32_t i = 0; i < infix.Count(); ++i) {
    TZoOperand item = infix.GetOperand(i);
    if (item.IsOperand) {
      postfix.Add(item);
    } else if (item.Text == u"(") {
      stack.Push(item);
    } else if (item.Text == u")") {
      while (stack.GetOperation(stack.Count() - 1).Text != u"(") postfix.Add(stack.Pop());
      stack.Pop();
    } else {
      if (item.ArgsNeed > 1)
        while (stack.Count() > 0 && stack.GetOperation(stack.Count() - 1).Priority >= item.Priority)
          postfix.Add(stack.Pop());
      stack.Push(item);
    }
  }
  while (stack.Count() > 0) postfix.Add(stack.Pop());
  return postfix;
}

// Builds the nested calls of a postfix list as a tree first, then writes it out once, so the work
// stays linear however deep the calls nest.
String FunctionForm(const TZoExpression& postfix) {
  struct Node {
    String text;              // an operand's text, or the function name of a call
    bool call = false;
    size_t firstArgument = 0; // into `arguments`
    int32_t argumentCount = 0;
  };
  std::vector<Node> nodes;
  std::vector<size_t> arguments;
  std::vector<size_t> operands;  // node indexes
  auto popOperand = [&operands] {
    if (operands.empty()) throw Exception(u"TZoOperationStack GetOperation -1 - invalid index of operation");
    const size_t top = operands.back();
    operands.pop_back();
    return top;
  };
  for (int32_t i = 0; i < postfix.Count(); ++i) {
    TZoOperand item = postfix.GetOperand(i);
    Node node;
    if (item.IsOperand) {
      node.text = std::move(item.Text);
    } else {
      node.text = String(OperatorFunctionName(*FindOperatorInfo(item.Text)));
      node.call = true;
      node.firstArgument = arguments.size();
      node.argumentCount = item.ArgsNeed;
      // The first popped, the rightmost operand, comes first.
      for (int32_t k = 0; k < item.ArgsNeed; ++k) arguments.push_back(popOperand());
    }
    nodes.push_back(std::move(node));
    operands.push_back(nodes.size() - 1);
  }

  String out;
  struct Step {
    size_t node;
    int32_t written;  // arguments written so far
  };
  std::vector<Step> work{{popOperand(), 0}};
  while (!work.empty()) {
    Step& step = work.back();
    const Node& node = nodes[step.node];
    if (!node.call) {
      out += node.text;
      work.pop_back();
    } else if (step.written == node.argumentCount) {
      out += u')';
      work.pop_back();
    } else {
      if (step.written == 0) {
        out += node.text;
        out += u'(';
      } else {
        out += u',';
      }
      const size_t argument = arguments[node.firstArgument + static_cast<size_t>(step.written++)];
      work.push_back({argument, 0});
    }
  }
  return out;
}

}  // namespace

void ParseExpression(TZoExpressionHost& report, String& Expr, bool DotAsColon, String& FunctionText) {
  Expr = Trim(Expr);
  const TZoExpression postfix = ToPostfix(InfixReader(report, Expr, DotAsColon).Read());
  const TZoOperand last = postfix.GetOperand(postfix.Count() - 1);
  if (last.IsOperand)
    throw EIllegalFunctionUse(u"Operation or function name missed in expression: " + Expr + u", operand: " +
                              last.Text);
  FunctionText = FunctionForm(postfix);
}

}  // namespace zortf
