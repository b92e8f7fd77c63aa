// Conditional blocks: IF, ELSIF, ELSE and ENDIF choose exactly one branch of a chain, nested chains
// close only their own levels, and a skipped branch keeps the document's groups balanced.
#include <gtest/gtest.h>

#include "pass_harness.h"
#include "platform/format_settings.h"
#include "platform/mem_dataset.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Render;

namespace {

class IfBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings() = TFormatSettings{};
    SetThreadLocale("en_US");
    lines_ = std::make_unique<TMemDataSet>(
        u"Qr2", std::vector<TColumnDef>{{u"Name", TFieldType::ftString}, {u"Price", TFieldType::ftFloat}});
    for (auto [name, price] : {std::pair{u"A", 1.5}, {u"B", 2.25}, {u"C", 3.0}})
      lines_->AppendRecord({String(name), price});
    lines_->First();
  }
  void TearDown() override {
    FormatSettings() = DefaultFormatSettings();
    SetThreadLocale("");
  }
  // The document for body with the report variables N, A, B and C set; the language code before
  // each value is left out.
  std::string Run(const std::string& body, double n = 0, bool a = false, bool b = false, bool c = false) {
    TZoRTF report;
    report.CreateVar(u"N", n);
    report.CreateVar(u"A", a);
    report.CreateVar(u"B", b);
    report.CreateVar(u"C", c);
    std::string out = Render(report, "{\\rtf1 " + body + "}", {lines_.get()});
    for (size_t at; (at = out.find("\\lang0 ")) != std::string::npos;) out.erase(at, 7);
    return out;
  }

  std::unique_ptr<TMemDataSet> lines_;
};

TEST_F(IfBlocks, AChainWritesExactlyTheFirstBranchWhoseConditionHolds) {
  const std::string chain = R"(<\\IF(N=1)\\one\\ELSIF(N=2)\\two\\ELSIF(N=3)\\three\\ELSE\\other\\ENDIF\\>)";
  const struct {
    double n;
    const char* expected;
  } cases[] = {{1, "one"}, {2, "two"}, {3, "three"}, {4, "other"}};
  for (const auto& c : cases) EXPECT_EQ(Run(chain, c.n), "{\\rtf1 <" + std::string(c.expected) + ">}") << c.n;

  const struct {
    const char* body;
    double n;
    const char* expected;
  } more[] = {
      {R"(\\IF(N=1)\\yes\\ENDIF\\.)", 1, "yes."},
      {R"(\\IF(N=1)\\yes\\ENDIF\\.)", 2, "."},
      {R"(\\IF(N=1)\\yes\\ELSE\\no\\ENDIF\\)", 1, "yes"},
      {R"(\\IF(N=1)\\yes\\ELSE\\no\\ENDIF\\)", 2, "no"},
      // a condition evaluated inside the first branch does not change the choice
      {R"(\\IF(N=1)\\a\\IF(N=2)\\b\\ENDIF\\\\ELSE\\c\\ENDIF\\)", 1, "a"},
      {R"(\\IF(N=1)\\a\\IF(N=1)\\b\\ELSE\\x\\ENDIF\\\\ELSIF(N=1)\\d\\ELSE\\c\\ENDIF\\)", 1, "ab"},
      // ELSEIF(...) is an ELSE; what follows the keyword is ignored
      {R"(\\IF(N=1)\\a\\ELSEIF(N=5)\\b\\ENDIF\\)", 2, "b"},
      {R"(\\IF(N=1)\\a\\ELSEIF(N=5)\\b\\ENDIF\\)", 1, "a"},
      // a skipped branch with an unbalanced brace writes that brace in its place
      {R"(\\IF(N=2)\\{\b \\ENDIF\\x})", 1, "{x}"},
      {R"(\\IF(N=2)\\{\b \\ENDIF\\x})", 2, "{\\b x}"},
      {R"({\\IF(N=2)\\x}{y\\ELSE\\z}{\\ENDIF\\})", 1, "{}{z}{}"},
      {R"({\\IF(N=2)\\x}{y\\ELSE\\z}{\\ENDIF\\})", 2, "{x}{y}{}"},
  };
  for (const auto& c : more) EXPECT_EQ(Run(c.body, c.n), "{\\rtf1 " + std::string(c.expected) + "}") << c.body;
}

TEST_F(IfBlocks, ANestedChainClosesOnlyItsOwnLevels) {
  // IF(a) X ELSIF(b) IF(c) Y ENDIF Z ENDIF: Z exactly when a is false and b true.
  const std::string body = R"(\\IF(A)\\X\\ELSIF(B)\\\\IF(C)\\Y\\ENDIF\\Z\\ENDIF\\.)";
  const struct {
    bool a, b, c;
    const char* expected;
  } cases[] = {
      {true, false, false, "X."}, {true, true, true, "X."}, {false, true, false, "Z."},
      {false, true, true, "YZ."}, {false, false, true, "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Run(body, 0, c.a, c.b, c.c), "{\\rtf1 " + std::string(c.expected) + "}") << c.a << c.b << c.c;
  // An ELSIF chain inside a branch of another chain with ELSIFs keeps the outer levels open.
  EXPECT_EQ(Run(R"(\\IF(N=1)\\a\\ELSIF(N=2)\\\\IF(B)\\b\\ELSIF(C)\\c\\ENDIF\\d\\ELSE\\e\\ENDIF\\.)", 2, false, false,
                true),
            "{\\rtf1 cd.}");
}

TEST_F(IfBlocks, InsideAScanBranchesFollowEveryRecord) {
  EXPECT_EQ(Run(R"(\\SCAN(Qr2)\\\\IF(Qr2:Price>2)\\\\Qr2:Name\\\\ELSE\\-\\ENDIF\\\\ENDSCAN\\)"), "{\\rtf1 -BC}");
  // A total inside a branch restarts with the scan, not with each entry into the branch.
  EXPECT_EQ(Run(R"(\\SCAN(Qr2)\\\\IF(Qr2:Price>2)\\\\SUM(Qr2:Price,T)\\\\ENDIF\\\\ENDSCAN\\[\\T\\])"),
            "{\\rtf1 [5.25]}");
  // A scan in a skipped branch is passed over with its records.
  EXPECT_EQ(Run(R"(\\IF(N=1)\\\\SCAN(Qr2)\\\\Qr2:Name\\\\ENDSCAN\\\\ENDIF\\.)", 0), "{\\rtf1 .}");
}

TEST_F(IfBlocks, CommandsAloneInTheirParagraphLeaveNoParagraph) {
  const std::string body =
      "\\pard a\\par\n\\pard \\\\IF(N=1)\\\\\\par\n\\pard one\\par\n\\pard \\\\ELSE\\\\\\par\n\\pard two\\par\n"
      "\\pard \\\\ENDIF\\\\\\par\n\\pard b\\par\n";
  EXPECT_EQ(Run(body, 1), "{\\rtf1 \\pard a\\par\n\\pard \n\\pard one\\par\n\\pard \n\\pard b\\par\n}");
  EXPECT_EQ(Run(body, 2), "{\\rtf1 \\pard a\\par\n\\pard \n\\pard two\\par\n\\pard \n\\pard b\\par\n}");
}

TEST_F(IfBlocks, AnElsIfCompilesIntoAnElseLevelHoldingAnIfLevel) {
  PassHarness h;
  h.CreateVar(u"N", 1.0);
  h.Begin(R"({\rtf1 \\IF(N=1)\\\\ELSIF(N=2)\\\\ELSE\\\\ENDIF\\})");
  h.Compile();
  EXPECT_EQ(h.Records(),
            (std::vector<std::string>{"text", "cond IF(N=1) IF @0", "operand(2) 1", "operand(0) N", "apply SYS_EQ 2 0 0 IF",
                                      "apply IF 1 0 0 0", "end", "block-open 1 then", "block-end 1", "block-open 2 else",
                                      "cond ELSIF(N=2) ELSIF @2", "operand(2) 2", "operand(0) N",
                                      "apply SYS_EQ 2 0 0 ELSIF", "apply ELSIF 1 0 0 0", "end", "block-open 3 then",
                                      "block-end 3", "block-open 4 else", "block-end 4", "block-end 2", "text"}));
}

TEST_F(IfBlocks, MisusedCommandsRaiseTheirErrors) {
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {R"(\\IF(N=1),N\\\\ENDIF\\)", "Illegal using of \"if\" command: IF(N=1),N"},
      {R"(\\IF(N=1)x\\\\ENDIF\\)", "Illegal using of \"if\" keyword: IF(N=1)x"},
      {R"(\\IF(N=1)\\\\ELSE,x\\\\ENDIF\\)", "Illegal using of \"Else\" command: ELSE,x"},
      {R"(\\ELSE\\)", "Error: \"else\" must be after \"if\": ELSE"},
      {R"(\\IF(N=1)\\\\ELSE\\\\ELSE\\\\ENDIF\\)", "Error: \"else\" is not expected: ELSE"},
      {R"(\\SCAN(Qr2)\\\\ELSE\\)", "Error: \"else\" is not expected: ELSE"},
      {R"(\\IF(N=1)\\\\ELSIF(N=2),N\\\\ENDIF\\)", "Illegal using of \"elsif\" command: ELSIF(N=2),N"},
      {R"(\\IF(N=1)\\\\ELSIF(N=2)x\\\\ENDIF\\)", "Illegal using of \"elsif\" keyword: ELSIF(N=2)x"},
      {R"(\\ELSIF(N=2)\\)", "Error: \"elseif\" must be after \"if\": ELSIF(N=2)"},
      {R"(\\IF(N=1)\\\\ELSE\\\\ELSIF(N=2)\\\\ENDIF\\)", "Error: \"elseif\" is not expected: ELSIF(N=2)"},
      {R"(\\IF(N=1)\\\\ENDIF,x\\)", "Illegal using of \"endif\" command: ENDIF,x"},
      {R"(\\ENDIF\\)", "Error: \"endif\" must be after \"if\": ENDIF"},
      // an ENDIF inside a scan whose IF stands outside it
      {R"(\\IF(N=1)\\\\SCAN(Qr2)\\\\ENDIF\\)", "Error: \"endif\" is not expected: ENDIF"},
      {R"(\\IF(N=1)\\x)", "Endif expected, but end of document found"},
      {R"(\\IF(N=1)\\\\ELSIF(N=2)\\\\ELSE\\x)", "Endif expected, but end of document found"},
  };
  for (const auto& c : cases) EXPECT_THROW_MSG(Run(c.body), EIllegalIFUse, c.message);
  EXPECT_THROW_MSG(Run(R"(\\IF(N=1,2)\\\\ENDIF\\)"), EIllegalFunctionUse,
                   "Illegal function use: IF(N=1,2) - number of arguments is more than maximum allowed");
}

}  // namespace
