// Function and expression tags: the head record they compile into, what stays of a tag that names
// no function, the format check, the condition result of a managed head, and the temporaries of a
// tag.
#include <gtest/gtest.h>

#include "expr/builtin_ids.h"
#include "expr/udf_list.h"
#include "pass_harness.h"
#include "platform/mem_dataset.h"
#include "platform/string_list.h"
#include "program/listing.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;

namespace {

using Lines = std::vector<std::string>;

// The head carries the tag as written (an expression before conversion), the outermost function,
// the residual RTF and format, the output flag, and the number of the block the tag stands in.
TEST(ExpressionTags, TheHeadDescribesTheTag) {
  PassHarness h;
  h.Begin(R"({\rtf1 \\FFIX({\b Qr:A*2},1)\\})");
  TMemDataSet data(u"Qr", {{u"A", TFieldType::ftFloat}});
  h.Compile(&data);
  EXPECT_EQ(h.Records(), (Lines{"text", "head Qr:A*2 SYS_MULT", "operand(2) 2", "operand(-2) QR:A",
                                "apply SYS_MULT 2 0 0 0", "end", "text"}));
  const std::string listing = CmListing(*h.CmStream());
  EXPECT_NE(listing.find("expr-head pnt=31 stestf=\"\" alias=\"\" field=\"Qr:A*2\" sout=\"{\\\\b }\" "
                         "fmt=2/18/1 ftype=0 nfield=-13 defined-type=0 defined=1 output=1 manage=0 scan=1"),
            std::string::npos)
      << listing;
}

TEST(ExpressionTags, ATagNamingNoFunctionStaysAsWritten) {
  const struct {
    bool clear;
    const char* out;
  } cases[] = {
      {false, R"({\rtf1 <\\{\i NOPE(1)}\\>})"},
      // with zoClearMissedFields only its codes remain
      {true, R"({\rtf1 <{\i }>})"},
  };
  for (const auto& c : cases) {
    TZoRTF r;
    if (c.clear) r.SetOptions(r.Options().With(zoClearMissedFields));
    EXPECT_EQ(Render(r, R"({\rtf1 <\\{\i NOPE(1)}\\>})"), c.out);
  }
}

TEST(ExpressionTags, TheFormatFunctionMustTakeTheResult) {
  TZoUDFList list;
  TZoUDF* f = list.Functions().Add();
  f->SetName(u"Rtf");
  f->SetResultType(udfrTMemoryStream);
  TZoRTF r;
  r.SetUDFList(&list);
  EXPECT_THROW_MSG(Render(r, R"({\rtf1 \\FFIX(RTF(),2)\\})"), EIllegalFunctionUse,
                   "Format function FFIX doesn't conform to it's expression: RTF()");
  EXPECT_THROW_MSG(Render(r, R"({\rtf1 \\FBOOL(VAR(x))\\})"), EIllegalFunctionUse,
                   "Format function FBOOL doesn't conform to it's expression: VAR(x)");
}

// Record -13 with the manage flag: the value's truth becomes the condition result, and nothing is
// written for a head without the output flag.
TEST(ExpressionTags, AManagedHeadSetsTheConditionResult) {
  for (const char* right : {"1", "3"}) {
    PassHarness h;
    h.Begin("{\\rtf1 }");
    TZoRowContent head;
    head.Field = u"condition";
    head.ftype = rcdata;
    head.DefinedType = rcdata;
    head.Defined = true;
    h.CmPutExprHead(head, false, 0, true);
    TStringList args;
    args.Add(Utf8ToString(right));
    args.Add(u"2");
    h.FMachine.CompileFunctionUse(fnSysGt, args, 0, 0, 0);  // 2 > right
    h.CmPutExprEnd();
    h.SetPnt(9);
    h.CmPutText();
    h.EndCompile();
    EXPECT_EQ(h.Replay(), "{\\rtf1 }");
    EXPECT_EQ(h.ManageResult(), std::string(right) == "1") << right;
  }
}

TEST(ExpressionTags, EachTagGivesBackItsTemporaries) {
  PassHarness h;
  h.CreateVar(u"T", 0.0);
  h.Begin(R"({\rtf1 \\IIF(1<2,'a'+'b','c')\\ \\VAR(x,y,z)\\ \\SUM(1,T)\\})");
  h.Compile();
  EXPECT_EQ(h.Replay(), R"({\rtf1 \lang0 ab  })");
  EXPECT_EQ(h.Pass().ctx.evaluation.temporaries.LentCount(), 0u);
}

}  // namespace
