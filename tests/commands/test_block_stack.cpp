// The block stack: numbering and nesting while compiling, the current block and dataset iteration
// while replaying, which commands each block allows, the brace-balancing values of a block, and
// the end-of-document checks of the compile phase.
#include <gtest/gtest.h>

#include "commands/block_stack.h"
#include "pass_harness.h"
#include "platform/mem_dataset.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// Builds a one-column integer dataset and rewinds it, so a test starts on the first record
// wherever the appends left the cursor. A test that wants another starting point moves the cursor
// itself.
std::unique_ptr<TMemDataSet> Numbers(std::initializer_list<int64_t> values) {
  auto d = std::make_unique<TMemDataSet>(u"Qr", std::vector<TColumnDef>{{u"N", TFieldType::ftInteger}});
  for (int64_t v : values) d->AppendRecord({v});
  d->First();
  return d;
}

// Reads the value under the cursor. The tests fill their datasets with distinct values, so this
// value tells which record the dataset stands on.
int64_t Current(const TDataSet& d) { return d.Fields(0)->AsInteger(); }

// A number is handed out when a block is entered and is not reused after it closes, while the
// level counts the blocks open at that moment. So A is 1 at level 1, B is 2 at level 2, and C is 3
// but back at level 1.
TEST(BlockStack, BlocksAreNumberedInTemplateOrderWithTheirDepth) {
  TZoRTF owner;
  TZoScans s(&owner);
  EXPECT_EQ(s.CurrentScanNum(), 0);
  s.EnterScan(10, 100, nullptr, false, false, true, u"IF(a)", bkIf);  // A
  EXPECT_EQ(s.CurrentScanNum(), 1);
  s.EnterScan(20, 200, nullptr, false, false, false, u"", bkScan);  // B, inside A
  EXPECT_EQ(s.CurrentScanNum(), 2);
  EXPECT_EQ(s.ScLevel(), 2);
  s.ExitScan();
  // Closing B makes the enclosing A current again, so the current number falls back to 1 and is
  // not simply the last number handed out.
  EXPECT_EQ(s.CurrentScanNum(), 1);
  s.ExitScan();
  // Everything closed: no block open, but every block counted.
  EXPECT_EQ(s.ScLevel(), 0);
  EXPECT_EQ(s.CurrentScanNum(), 0);
  EXPECT_EQ(s.CurrentTopScanInfo(), nullptr);
  s.EnterScan(30, 300, nullptr, false, false, false, u"", bkScan);  // C, after A
  s.ExitScan();
  s.ExitScan();  // nothing open: no effect
  EXPECT_EQ(s.ScCount(), 3);
  EXPECT_EQ(s.ScLevel(), 0);

  // The command position identifies the EnterScan call behind each row, which shows that closing a
  // block keeps its description and that the lookup by number still finds it.
  const struct {
    uint16_t number;
    int32_t level;
    int32_t cmPosition;
    int32_t kind;
  } expected[] = {{1, 1, 10, bkIf}, {2, 2, 20, bkScan}, {3, 1, 30, bkScan}};
  for (const auto& e : expected) {
    const TZoScanInfo* info = s.ScanInfo(e.number);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Number(), e.number);
    EXPECT_EQ(info->ScanLevel(), e.level);
    EXPECT_EQ(info->CmPosition(), e.cmPosition);
    EXPECT_EQ(info->ZoLngId(), e.kind);
  }
  // Valid numbers run from 1 to ScCount(), here 3. Zero means no block, and it gives null just as
  // a number past the end does.
  EXPECT_EQ(s.ScanInfo(0), nullptr);
  EXPECT_EQ(s.ScanInfo(4), nullptr);
}

// The two positions differ (42 in the command stream, 7 in the template), so a mix-up between them
// would show in the checks below.
TEST(BlockStack, ANewBlockStartsWithTheInitialValues) {
  TZoRTF owner;
  TZoScans s(&owner);
  auto data = Numbers({1});
  s.EnterScan(42, 7, data.get(), true, true, true, u"WHILE(x)", bkScan);
  const TZoScanInfo& b = *s.CurrentTopScanInfo();
  EXPECT_EQ(b.OwnerReport(), &owner);
  EXPECT_EQ(s.OwnerReport(), &owner);
  EXPECT_EQ(b.ScanPnt(), 7);
  EXPECT_EQ(b.CmPosition(), 42);
  // Until SetScanEntry is called, both entry positions equal the block's own start. Code can
  // therefore use them without testing IsEntry(), which only tells whether a separate entry was
  // recorded.
  EXPECT_EQ(b.EntryCmPosition(), 42);
  EXPECT_EQ(b.ScanEntryPnt(), 7);
  EXPECT_FALSE(b.IsEntry());
  // Unlike the entry, the footer has no fallback to the block's start. Its positions stay 0, and
  // IsFooter() has to be asked before they mean anything.
  EXPECT_EQ(b.FooterCmPosition(), 0);
  EXPECT_EQ(b.ScanFooterPnt(), 0);
  EXPECT_FALSE(b.IsFooter());
  EXPECT_EQ(b.DataSet(), data.get());
  EXPECT_FALSE(b.UseSelectedRows());
  EXPECT_EQ(b.SelectedRows(), nullptr);
  EXPECT_EQ(b.BookMarkPos(), 0);
  EXPECT_TRUE(b.NewPage());
  EXPECT_TRUE(b.NoEof());
  EXPECT_FALSE(b.IsCompleted());
  EXPECT_TRUE(b.FirstPass());
  EXPECT_TRUE(b.IsWhile());
  EXPECT_EQ(Utf8(b.WhileString()), "WHILE(x)");
  EXPECT_FALSE(b.ScanManageResult());
  // The balance values are not computed on entry. Zero and the empty string are only starting
  // values here, and Balance() turns true once ComputeBlockBalance has filled them in.
  EXPECT_FALSE(b.Balance());
  EXPECT_EQ(b.FullBalance(), 0);
  EXPECT_EQ(Utf8(b.EmptyBalance()), "");
  EXPECT_EQ(b.ZoLngId(), bkScan);
}

// Both setters take no block number and act on the block on top of the stack. They have to be
// called while that block is still open, and the enclosing block stays unmarked.
TEST(BlockStack, EntryAndFooterAreRecordedInTheInnermostBlock) {
  TZoRTF owner;
  TZoScans s(&owner);
  s.EnterScan(10, 100, nullptr, false, false, false, u"", bkScan);
  s.EnterScan(20, 200, nullptr, false, false, false, u"", bkScan);
  s.SetScanEntry(30, 300);
  s.SetScanFooter(40, 400);
  const TZoScanInfo& inner = *s.ScanInfo(2);
  EXPECT_TRUE(inner.IsEntry());
  EXPECT_EQ(inner.EntryCmPosition(), 30);
  EXPECT_EQ(inner.ScanEntryPnt(), 300);
  EXPECT_TRUE(inner.IsFooter());
  EXPECT_EQ(inner.FooterCmPosition(), 40);
  EXPECT_EQ(inner.ScanFooterPnt(), 400);
  EXPECT_FALSE(s.ScanInfo(1)->IsEntry());
  EXPECT_FALSE(s.ScanInfo(1)->IsFooter());
}

// Both blocks are closed before the first switch, as they are once compiling is over. Selecting a
// block by number restores the depth it was entered at, so block 2 gives level 2 without block 1
// being selected first.
TEST(BlockStack, SetCurrentScanSwitchesBetweenBlocksByNumber) {
  TZoRTF owner;
  TZoScans s(&owner);
  s.EnterScan(10, 100, nullptr, false, false, false, u"", bkScan);
  s.EnterScan(20, 200, nullptr, false, false, false, u"", bkScan);
  s.ExitScan();
  s.ExitScan();
  s.SetCurrentScan(2);
  EXPECT_EQ(s.CurrentScanInfo(), s.ScanInfo(2));
  EXPECT_EQ(s.ScLevel(), 2);
  EXPECT_EQ(s.ScanPnt(), 200);
  // No entry was recorded for block 2, so its entry position is the fallback, the block's own
  // start at 200.
  EXPECT_EQ(s.ScanEntryPnt(), 200);
  s.SetCurrentScan(1);
  EXPECT_EQ(s.ScLevel(), 1);
  // Zero deselects: there is no current block afterwards and the level is 0, the same state as
  // before the first block.
  s.SetCurrentScan(0);
  EXPECT_EQ(s.CurrentScanInfo(), nullptr);
  EXPECT_EQ(s.ScLevel(), 0);
}

TEST(BlockStack, CommandsAllowedByTheInnermostBlock) {
  using C = TZoBlockCommand;
  // Each row gives the answers for one kind of innermost block, in the order of the flags. An
  // ELSIF branch accepts the same commands as an IF branch, but after ELSE only the end of the IF
  // may follow, so a second ELSE or a late ELSIF is refused.
  const struct {
    int32_t kind;
    bool scanEntry, scanFooter, endScan, elseCmd, endIf, elsIf;
  } rows[] = {
      {bkScan, true, true, true, false, false, false},
      {bkIf, false, false, false, true, true, true},
      {bkElse, false, false, false, false, true, false},
      {bkElsIf, false, false, false, true, true, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(BlockCommandAllowed(r.kind, C::ScanEntry), r.scanEntry);
    EXPECT_EQ(BlockCommandAllowed(r.kind, C::ScanFooter), r.scanFooter);
    EXPECT_EQ(BlockCommandAllowed(r.kind, C::EndScan), r.endScan);
    EXPECT_EQ(BlockCommandAllowed(r.kind, C::Else), r.elseCmd);
    EXPECT_EQ(BlockCommandAllowed(r.kind, C::EndIf), r.endIf);
    EXPECT_EQ(BlockCommandAllowed(r.kind, C::ElsIf), r.elsIf);
  }
}

// ---- Dataset iteration ---------------------------------------------------------------------------

TEST(BlockIteration, AScanWalksItsDatasetFromTheFirstRecord) {
  TZoRTF owner;
  TZoScans s(&owner);
  auto data = Numbers({1, 2});
  // The cursor is put on the last record first, so that the value 1 after GoFirst proves a real
  // rewind.
  data->Last();
  s.EnterScan(0, 1, data.get(), false, false, false, u"", bkScan);
  s.SetCurrentScan(1);
  s.GoFirst();
  EXPECT_EQ(Current(*data), 1);
  EXPECT_TRUE(s.NotEof());
  s.GoNext();
  EXPECT_EQ(Current(*data), 2);
  EXPECT_TRUE(s.NotDataSetEof());
  // This step leaves the last record, and only then does the dataset report its end. The loop thus
  // still sees record 2 before it stops.
  s.GoNext();
  EXPECT_FALSE(s.NotDataSetEof());
  EXPECT_FALSE(s.NotEof());
}

TEST(BlockIteration, AWhileScanOverADatasetStartsWhereTheDatasetStands) {
  TZoRTF owner;
  TZoScans s(&owner);
  auto data = Numbers({1, 2, 3});
  // Stands on record 2 before the block is entered. GoFirst must not rewind a while scan, so the
  // walk goes 2, 3 and record 1 is not visited.
  data->Next();
  s.EnterScan(0, 1, data.get(), false, false, true, u"WHILE(x)", bkScan);
  s.SetCurrentScan(1);
  s.GoFirst();
  EXPECT_EQ(Current(*data), 2);
  s.GoNext();
  EXPECT_EQ(Current(*data), 3);
  // The condition result decides too: the component's last one is false.
  EXPECT_TRUE(s.NotDataSetEof());
  EXPECT_FALSE(s.LastManageResult());
  EXPECT_FALSE(s.NotEof());
}

// With a null dataset GoFirst and GoNext have nothing to move and must not fail. NotDataSetEof()
// stays true because no dataset can run out, which leaves the condition result alone to end the
// loop, and here it is false.
TEST(BlockIteration, AWhileScanWithoutDatasetHangsOnItsCondition) {
  TZoRTF owner;
  TZoScans s(&owner);
  s.EnterScan(0, 1, nullptr, false, false, true, u"WHILE(x)", bkScan);
  s.SetCurrentScan(1);
  s.GoFirst();
  s.GoNext();
  EXPECT_TRUE(s.NotDataSetEof());
  EXPECT_FALSE(s.NotEof());
}

// The rows are selected as 4 and then 2, against the order of the records, so the walk shows
// whether the list or the dataset decides the sequence.
TEST(BlockIteration, SelectedRowsAreWalkedInTheOrderSelected) {
  TZoRTF owner;
  TZoScans s(&owner);
  auto data = Numbers({1, 2, 3, 4});
  TBookmarkList rows(*data);
  data->Last();
  rows.SetCurrentRowSelected(true);  // 4
  data->First();
  data->Next();
  rows.SetCurrentRowSelected(true);  // 2
  s.EnterScan(0, 1, data.get(), false, false, false, u"", bkScan);
  s.SetCurrentScan(1);
  TZoScanInfo& b = *s.CurrentScanInfo();
  // The selection belongs to the block's description, not to the dataset. It is set on the
  // selected block before GoFirst, which then goes to the first bookmark instead of the first
  // record.
  b.SetSelectedRows(&rows);
  b.SetUseSelectedRows(true);
  s.GoFirst();
  EXPECT_EQ(Current(*data), 4);
  EXPECT_TRUE(s.NotEof());
  s.GoNext();
  EXPECT_EQ(Current(*data), 2);
  // The bookmark position counts from 0, so 1 is the second selected row.
  EXPECT_EQ(b.BookMarkPos(), 1);
  // The end of the list ends the walk, although record 3 still follows in the dataset. The cursor
  // is not moved past the last selected row and stays on 2.
  s.GoNext();
  EXPECT_FALSE(s.NotDataSetEof());
  EXPECT_EQ(Current(*data), 2);
}

// An empty list is different from no list: it means zero rows, so the end is reported even before
// GoFirst. The cursor stands on 2 beforehand to show that GoFirst leaves it alone.
TEST(BlockIteration, AnEmptySelectionShowsNothingAndMovesNothing) {
  TZoRTF owner;
  TZoScans s(&owner);
  auto data = Numbers({1, 2, 3});
  data->Next();
  TBookmarkList none(*data);
  s.EnterScan(0, 1, data.get(), false, false, false, u"", bkScan);
  s.SetCurrentScan(1);
  TZoScanInfo& b = *s.CurrentScanInfo();
  b.SetSelectedRows(&none);
  b.SetUseSelectedRows(true);
  EXPECT_FALSE(s.NotDataSetEof());
  s.GoFirst();
  EXPECT_EQ(Current(*data), 2);
  // Taking the list away also stops using it.
  b.SetSelectedRows(nullptr);
  EXPECT_FALSE(b.UseSelectedRows());
  // With the list gone the dataset's own end counts again, and the cursor on record 2 of 3 is not
  // there yet.
  EXPECT_TRUE(s.NotDataSetEof());
}

// ---- Brace balancing -----------------------------------------------------------------------------

TEST(BraceBalance, BracesAndTheirReduction) {
  // The count is opening minus closing braces. The reduction removes adjacent pairs in one pass
  // and does not look again at what then becomes adjacent: "{{}}" loses its inner pair and stays
  // "{}". In "}{" the closing brace comes first, so there is no pair to drop.
  const struct {
    const char* text;
    const char* braces;
    const char* reduced;
    int32_t count;
  } cases[] = {
      {"{}{", "{}{", "{", 1},
      {"{{}}", "{{}}", "{}", 0},
      {"}{", "}{", "}{", 0},
      {"{\\b x}{\\i", "{}{", "{", 1},
      // escaped braces are text, not groups
      {"\\{\\}}", "}", "}", -1},
      {"", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    String braces;
    AppendBraces(std::string_view(c.text), braces);
    EXPECT_EQ(Utf8(braces), c.braces);
    // AppendBraces exists for bytes and for strings. Both forms have to pick the same braces from
    // the same text, escapes included.
    String fromText;
    AppendBraces(StringView(Utf8ToString(c.text)), fromText);
    EXPECT_EQ(fromText, braces);
    EXPECT_EQ(Utf8(DropEmptyGroups(braces)), c.reduced);
    EXPECT_EQ(BraceCount(braces), c.count);
  }
}

// One record of a hand-written command stream. Text runs also make the template: each adds its
// bytes, and its record stands at the position after them.
struct Rec {
  // For a Text record, a holds the template bytes. For the block commands a and b are the first
  // and second text of the record, and an operand, expression head or raw RTF record uses a alone.
  enum Kind { Text, Scan, Entry, Footer, EndScan, Open, End, Operand, Head, Rtf } kind;
  const char* a = "";
  const char* b = "";
};

// The entry and footer flags must agree with the records, since CheckBalance marks the block from
// the flags and not from what it finds in the list.
struct BalanceCase {
  const char* name;
  int32_t blockKind;
  bool entry;
  bool footer;
  std::vector<Rec> records;  // the first is the block's opening record
  const char* emptyBalance;
  int32_t fullBalance;
};

// Writes the records, opens the block of the first one, computes its balance, and checks that the
// stream is left just after the opening record with the cursor at the block's start.
void CheckBalance(const BalanceCase& c) {
  SCOPED_TRACE(c.name);
  // The template is assembled before anything is recorded, because the text records written below
  // refer to positions in it. Both loops must therefore advance over the same Text bytes.
  std::string rtf = "{\\rtf1 ";
  for (const auto& r : c.records)
    if (r.kind == Rec::Text) rtf += r.a;
  rtf += "}";
  PassHarness h;
  h.Begin(rtf);
  // Positions count from 1: the prefix is seven bytes long, so the body begins at 8.
  int32_t pnt = 8;  // after "{\rtf1 "
  h.SetPnt(pnt);
  h.CmPutText();
  int32_t openAt = -1, openEnd = -1, blockPnt = 0;
  for (const auto& r : c.records) {
    // Taken before the record is written. For the first record this is where the block opens, and
    // the position after writing it is where reading must resume.
    const int32_t at = h.CmPos();
    TZoRowContent content;
    content.sout = Utf8ToString(r.a);
    switch (r.kind) {
      case Rec::Text:
        pnt += static_cast<int32_t>(std::string_view(r.a).size());
        h.SetPnt(pnt);
        h.CmPutText();
        break;
      case Rec::Scan: h.CmPutScan(Utf8ToString(r.a), Utf8ToString(r.b), 1); break;
      case Rec::Entry: h.CmPutScanEntry(Utf8ToString(r.a), Utf8ToString(r.b), 1); break;
      case Rec::Footer: h.CmPutScanFooter(Utf8ToString(r.a), Utf8ToString(r.b), 1); break;
      case Rec::EndScan: h.CmPutEndScan(Utf8ToString(r.a), Utf8ToString(r.b), 1); break;
      case Rec::Open: h.CmPutBlockOpen(Utf8ToString(r.a), Utf8ToString(r.b), false, 1); break;
      case Rec::End: h.CmPutBlockEnd(Utf8ToString(r.a), Utf8ToString(r.b), 1); break;
      case Rec::Operand: h.CmPutOperand(tgVariable, content); break;
      case Rec::Rtf: h.CmPutRtf(Utf8ToString(r.a)); break;
      case Rec::Head: {
        h.CmPutExprHead(content, true, 1, false);
        TZoRowContent inner;
        inner.sout = u"}}}";  // an argument's codes never count
        h.CmPutOperand(tgVariable, inner);
        h.CmPutFuncApply(-25, 1, 0, 0, 0);
        h.CmPutExprEnd();
        break;
      }
    }
    // Holds for the first record only, since openAt is set from then on. It keeps the start of
    // that record, its end, and the template position of the block.
    if (openAt < 0) {
      openAt = at;
      openEnd = h.CmPos();
      blockPnt = pnt;
    }
  }
  // Steps over the template's final closing brace, so that the last text run covers it before the
  // end mark is written.
  h.SetPnt(pnt + 1);
  h.CmPutText();
  h.CmWriteEnd();

  TZoScans& s = *h.Scans();
  // The block is entered only after the whole stream exists, because computing its balance reads
  // ahead through records already written. It is the only block here, hence number 1 below.
  s.EnterScan(openAt, blockPnt, nullptr, false, false, c.blockKind != bkScan, u"", c.blockKind);
  // Only the marks matter: the positions are 0, so the place where the entry or footer part begins
  // has to come from the records themselves.
  if (c.entry) s.SetScanEntry(0, 0);
  if (c.footer) s.SetScanFooter(0, 0);
  s.ExitScan();
  TZoScanInfo& info = *s.ScanInfo(1);
  // Puts the template position somewhere meaningless, so the check for blockPnt proves that the
  // computation sets it.
  h.SetPnt(999);
  h.Pass().ComputeBlockBalance(info);
  EXPECT_EQ(Utf8(info.EmptyBalance()), c.emptyBalance);
  EXPECT_EQ(info.FullBalance(), c.fullBalance);
  EXPECT_TRUE(info.Balance());
  EXPECT_EQ(h.CmPos(), openAt);
  EXPECT_EQ(h.CmStream()->Reader().Position(), openEnd);
  EXPECT_EQ(h.Pnt(), blockPnt);
}

TEST(BraceBalance, BlocksReadAheadFromTheirOpeningRecord) {
  using R = Rec;
  // Take the case with codes and operands. The empty balance meets "{" from the opening, "}" from
  // the operand and "{" from the raw RTF, and "{}{" reduces to "{". The full balance also adds the
  // "}" of the end record: 1 - 1 + 1 - 1 = 0. With a footer, the full balance stops after "{" and
  // "}" at 0, while the empty one reads on through "{}{{}}}" and reduces it to "{}}".
  const BalanceCase cases[] = {
      {"a scan whose text opens a group it does not close",
       bkScan, false, false, {{R::Scan}, {R::Text, "{\\b Y"}, {R::EndScan}}, "{", 1},
      {"{}{ reduces to {", bkScan, false, false, {{R::Scan}, {R::Text, "{}{"}, {R::EndScan}}, "{", 1},
      {"{{}} reduces to {}", bkScan, false, false, {{R::Scan}, {R::Text, "{{}}"}, {R::EndScan}}, "{}", 0},
      // The scan's paragraph codes count in both, its residual RTF in neither; the end record counts
      // only its first text, and only in the full balance.
      {"codes, operands and raw RTF",
       bkScan,
       false,
       false,
       {{R::Scan, "{a", "{p"}, {R::Text, "x"}, {R::Operand, "}"}, {R::Rtf, "{"}, {R::EndScan, "}", "{q"}},
       "{",
       0},
      // The header part before SCANENTRY is written once: the full balance starts at the entry.
      {"with an entry",
       bkScan,
       true,
       false,
       {{R::Scan}, {R::Text, "{{H"}, {R::Entry, "}", "{"}, {R::Text, "B}"}, {R::EndScan}},
       "{",
       0},
      // The footer part is written once: the full balance ends at the footer's first text.
      {"with a footer",
       bkScan,
       false,
       true,
       {{R::Scan}, {R::Text, "{"}, {R::Footer, "}", "{{"}, {R::Text, "}}}"}, {R::EndScan}},
       "{}}",
       0},
      // A nested scan counts only its first text and its end's second text in the full balance.
      {"a nested scan",
       bkScan,
       false,
       false,
       {{R::Scan}, {R::Text, "{"}, {R::Scan, "{n1", "{n2"}, {R::Text, "{{{"}, {R::EndScan, "}e1", "}e2"},
        {R::Text, "x"}, {R::EndScan}},
       "{{{{{}",
       1},
      {"an expression counts its head's codes only",
       bkScan, false, false, {{R::Scan}, {R::Head, "{"}, {R::EndScan}}, "{", 1},
      // A branch ends at its own end record, nested branches included.
      {"a branch",
       bkIf,
       false,
       false,
       {{R::Open, "{a", "{b"}, {R::Text, "x{"}, {R::Open, "{c", "{d"}, {R::Text, "}"}, {R::End, "}f", "}g"},
        {R::End, "{h", "{i"}},
       "{{{}}",
       0},
  };
  for (const auto& c : cases) CheckBalance(c);
}

// ---- The end of the compile phase ----------------------------------------------------------------

TEST(EndOfDocument, AnOpenBlockIsReportedByItsKind) {
  // Exactly one message is set per row, and which one it is also selects the expected exception
  // class.
  const struct {
    int32_t kind;
    const char* scanMessage;
    const char* ifMessage;
  } cases[] = {
      {bkScan, "Nesting error - endscan expected, but end of document found", nullptr},
      {bkIf, nullptr, "Endif expected, but end of document found"},
      {bkElse, nullptr, "Endif expected, but end of document found"},
      {bkElsIf, nullptr, "Endif expected, but end of document found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    PassHarness h;
    h.Begin("{\\rtf1 }");
    // This outer scan is left open in every row, yet the error has to name the inner block. Only
    // the innermost open block is reported.
    h.Scans()->EnterScan(0, 1, nullptr, false, false, false, u"", bkScan);
    h.Scans()->EnterScan(0, 1, nullptr, false, false, true, u"", c.kind);
    if (c.scanMessage)
      EXPECT_THROW_MSG(h.EndCompile(), EIllegalScanUse, c.scanMessage);
    else
      EXPECT_THROW_MSG(h.EndCompile(), EIllegalIFUse, c.ifMessage);
  }
}

}  // namespace
