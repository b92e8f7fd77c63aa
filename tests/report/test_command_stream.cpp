// The command stream: record layout, merged text runs, the string table, patching, replay.
#include <gtest/gtest.h>

#include <span>

#include "platform/little_endian.h"
#include "program/listing.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;

namespace {

// Exposes the compile and replay phases of the pass for a template held in memory.
class Compiler : public TZoRTF {
 public:
  explicit Compiler(std::string_view bytes) {
    SetTemplateBuffer(ByteArray(bytes), static_cast<int>(bytes.size()));
    BeginCompile();
  }
  using TZoRTF::CompileTemplate;
  void ReplayCommandsInto(TStream& s) {
    FOutf = &s;
    ReplayCommands();
    FOutf = nullptr;
  }
  std::vector<int32_t> Ints() const {
    std::span<const uint8_t> b = CmStream()->Bytes();
    std::vector<int32_t> r;
    for (size_t i = 0; i + 4 <= b.size(); i += 4) r.push_back(LoadLEI32(b.data() + i));
    return r;
  }
};

TEST(CommandStream, TemplateWithoutTagsIsStartTextEnd) {
  Compiler c("{\\rtf1 plain text}");
  c.CompileTemplate();
  c.CmWriteEnd();
  EXPECT_EQ(CmListing(*c.CmStream()),
            "0 start pnt=1 back=0\n"
            "16 text pnt=19 back=16\n"
            "32 end pnt=19 back=32\n");
  // Header {id, pnt, skip} and trailer {start of the record}, little-endian.
  EXPECT_EQ(c.Ints(), (std::vector<int32_t>{-9999, 1, 4, 0, -5, 19, 4, 16, -10000, 19, 4, 32}));
}

TEST(CommandStream, ConsecutiveTextRunsMergeIntoOne) {
  Compiler c("{\\rtf1 abcdefgh}");
  c.SetPnt(5);
  c.CmPutText();
  c.SetPnt(9);
  c.CmPutText();
  c.SetPnt(12);
  c.CmPutText();
  c.CmPutRtf(u"\\par ");
  c.SetPnt(14);
  c.CmPutText();
  EXPECT_EQ(CmListing(*c.CmStream()),
            "0 start pnt=1 back=0\n"
            "16 text pnt=12 back=16\n"
            "32 rtf pnt=12 \"\\\\par \" back=32\n"
            "52 text pnt=14 back=52\n");
}

TEST(CommandStream, SkipValuesFollowThePayloads) {
  Compiler c("{\\rtf1}");
  TZoRowContent rc;
  c.CmPutRtf(u"x");
  c.CmPutScan(u"a", u"b", 1);
  c.CmPutBlockOpen(u"a", u"b", true, 2);
  c.CmPutNextRecord(3);
  c.CmPutOperand(0, rc);
  c.CmPutExprHead(rc, true, 4, false);
  c.CmPutFuncApply(1, 2, 3, 4, 5);
  c.CmPutExprEnd();
  std::vector<int32_t> skips;
  c.CmRewind();
  while (!c.CmStream()->Reader().AtEnd()) {
    c.CmReadHeader();
    skips.push_back(c.CmSkip());
    c.CmStream()->Reader().PassOver();
  }
  EXPECT_EQ(skips, (std::vector<int32_t>{4, 8, 14, 18, 6, 42, 52, 24, 4}));
}

TEST(CommandStream, StringTableKeepsEveryStringAndReadsOutOfRangeAsEmpty) {
  Compiler c("{\\rtf1}");
  EXPECT_EQ(c.CmAddString(u"Qr"), 0);
  EXPECT_EQ(c.CmAddString(u"Qr"), 1) << "equal strings are stored again";
  EXPECT_EQ(c.CmGetString(1), u"Qr");
  EXPECT_EQ(c.CmGetString(-1), u"");
  EXPECT_EQ(c.CmGetString(2), u"");
  EXPECT_EQ(c.CmGetString(c.CmStringCount()), u"");
}

TEST(CommandStream, EveryRecordReadsBackAsWritten) {
  Compiler c("{\\rtf1}");
  TZoRowContent rc{u"\\\\Qr:Name\\\\", u"QR", u"Name", u"\\b0 ", -1, {7, 3, 4}, rcdata, rcsimple, false};
  c.SetPnt(3);
  c.CmPutScan(u"\\b ", u"\\par ", 65535);
  c.CmPutBlockOpen(u"", u"x", true, 7);
  c.CmPutBlockEnd(u"e1", u"e2", 8);
  c.CmPutNextRecord(9);
  c.CmPutOperand(-2, rc);
  c.CmPutExprHead(rc, true, 12, true);
  c.CmPutFuncApply(-62, 1, 2, -3, 0x7FFFFFFF);
  c.CmWriteEnd();
  c.CmRewind();
  String t1, t2;
  uint16_t n = 0;
  bool flag = false, manage = false;
  TZoRowContent back;

  c.CmReadHeader();  // start
  c.CmReadTrailer();
  c.CmReadHeader();
  EXPECT_EQ(c.CmLastId(), -3);
  EXPECT_EQ(c.Pnt(), 3);
  c.CmGetScan(t1, t2, n);
  EXPECT_EQ(t1, u"\\b ");
  EXPECT_EQ(t2, u"\\par ");
  EXPECT_EQ(n, 65535);
  c.CmReadHeader();
  c.CmGetBlockOpen(t1, t2, flag, n);
  EXPECT_EQ(t1, u"");
  EXPECT_EQ(t2, u"x");
  EXPECT_TRUE(flag);
  EXPECT_EQ(n, 7);
  c.CmReadHeader();
  EXPECT_EQ(c.CmLastId(), -24);
  c.CmGetBlockEnd(t1, t2, n);
  EXPECT_EQ(t2, u"e2");
  EXPECT_EQ(n, 8);
  c.CmReadHeader();
  c.CmGetNextRecord(n);
  EXPECT_EQ(n, 9);
  c.CmReadHeader();
  EXPECT_EQ(c.CmLastId(), -2);
  c.CmGetOperand(back);
  EXPECT_EQ(back, rc);
  c.CmReadHeader();
  bool output = false;
  c.CmGetExprHead(back, output, n, manage);
  EXPECT_EQ(back, rc);
  EXPECT_TRUE(output);
  EXPECT_TRUE(manage);
  EXPECT_EQ(n, 12);
  c.CmReadHeader();
  int32_t i[5];
  c.CmGetFuncApply(i[0], i[1], i[2], i[3], i[4]);
  EXPECT_EQ(std::vector<int32_t>(i, i + 5), (std::vector<int32_t>{-62, 1, 2, -3, 0x7FFFFFFF}));
  c.CmReadHeader();
  EXPECT_EQ(c.CmLastId(), -10000);
}

TEST(CommandStream, FlagReadsTrueOnlyWhenExactlyOne) {
  Compiler c("{\\rtf1}");
  // A block-open record as CmPutBlockOpen writes it, with 2 in its flag.
  const uint8_t payload[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  c.CmAddString(u"");
  c.CmAddString(u"");
  c.CmStream()->PutRecord(rkBlockOpen, 1, payload);
  c.CmRewind();
  c.CmReadHeader();
  c.CmReadTrailer();
  c.CmReadHeader();
  String t1, t2;
  bool flag = true;
  uint16_t n = 0;
  c.CmGetBlockOpen(t1, t2, flag, n);
  EXPECT_FALSE(flag);
}

// Patches the record that starts at `start` and reads it back.
TZoRowContent PatchAndReread(Compiler& c, int32_t start, bool head) {
  c.CmStream()->Reader().JumpTo(start);
  c.CmPatchOperand(5, rcdata, true);
  EXPECT_EQ(c.CmPos(), start) << "the trailer names the record's own start";
  c.CmStream()->Reader().JumpTo(start);
  c.CmReadHeader();
  TZoRowContent back;
  bool output = false, manage = false;
  uint16_t n = 0;
  if (head) {
    c.CmGetExprHead(back, output, n, manage);
    EXPECT_TRUE(output);
    EXPECT_EQ(n, 3);
  } else {
    c.CmGetOperand(back);
  }
  return back;
}

TEST(CommandStream, PatchedOperandAndHeadReadBackWithOnlyTheBindingChanged) {
  Compiler c("{\\rtf1}");
  TZoRowContent rc{u"\\\\Qr:Name\\\\", u"QR", u"Name", u"}", -1, {1, 9, 3}, rcsimple, rcsimple, false};
  int32_t operandAt = c.CmPos();
  c.CmPutOperand(-2, rc);
  int32_t headAt = c.CmPos();
  c.CmPutExprHead(rc, true, 3, false);
  const std::vector<uint8_t> before(c.CmStream()->Bytes().begin(), c.CmStream()->Bytes().end());

  TZoRowContent expected = rc;
  expected.NField = 5;
  expected.DefinedType = rcdata;
  expected.Defined = true;
  EXPECT_EQ(PatchAndReread(c, operandAt, false), expected);
  EXPECT_EQ(PatchAndReread(c, headAt, true), expected);

  const std::vector<uint8_t> after(c.CmStream()->Bytes().begin(), c.CmStream()->Bytes().end());
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  // In each record: the four bytes of NField (-1 to 5), DefinedType and the Defined flag's low byte.
  EXPECT_EQ(changed, 2 * 6);
}

TEST(CommandStream, ReplayPassesOverKindsItDoesNotHandle) {
  Compiler c("{\\rtf1 abcdef}");
  c.SetPnt(5);
  c.CmPutText();
  c.CmPutFuncApply(1, 2, 3, 4, 5);  // a stray application: skipped
  const uint8_t payload[] = {'z', 'z', 'z', 'z', 'z', 'z'};
  c.CmStream()->PutRecord(-77, c.Pnt(), payload);  // a kind nobody knows, with a payload
  c.SetPnt(9);
  c.CmPutText();
  c.CmPutRtf(u"!");
  c.SetPnt(c.Lent() + 1);
  c.CmPutText();
  c.CmWriteEnd();
  TMemoryStream out;
  c.CmRewind();
  c.SetPnt(0);
  c.ReplayCommandsInto(out);
  EXPECT_EQ(std::string(out.View()), "{\\rtf1 a!bcdef}");
}

}  // namespace
