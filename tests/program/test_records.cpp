// The record table, the record writer and reader, and the listing of a compiled template.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/exception.h"
#include "program/command_stream.h"
#include "program/listing.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

TEST(RecordTable, IdsAndNamesAreUniqueAndLookUpTheirOwnRow) {
  std::set<int32_t> ids;
  std::set<std::string_view> names;
  for (const TZoRecordKindInfo& k : kRecordKinds) {
    EXPECT_TRUE(ids.insert(k.id).second) << k.id;
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_EQ(FindRecordKind(k.id), &k) << k.name;
    EXPECT_EQ(PayloadShapeOf(k.id), k.shape) << k.name;
  }
  EXPECT_EQ(FindRecordKind(-77), nullptr);
  EXPECT_EQ(PayloadShapeOf(-77), TZoPayloadShape::None);
}

TEST(RecordTable, OperandRecordsAreTheSimpleTagKinds) {
  std::set<int32_t> operands;
  for (const TZoRecordKindInfo& k : kRecordKinds)
    if (IsOperandRecord(k.id)) operands.insert(k.id);
  EXPECT_EQ(operands, (std::set<int32_t>{tgColonField, tgDotField, tgVariable, tgNumber, tgString, tgBoolean, tgDate}));
}

// One record of each payload shape, written and read back whole.
TEST(RecordStream, EveryPayloadShapeReadsBackAsWritten) {
  TZoCommandStream s;
  const TZoRowContent rc{u"\\\\Qr:Name\\\\", u"QR", u"Name", u"\\b0 ", 7, {7, 3, 4}, rcdata, rcsimple, true};
  s.PutEmpty(rkText, 11);
  s.PutText(rkRtf, 12, u"\\par ");
  s.PutCommand(rkScanFooter, 13, u"a", u"b", 65535);
  s.PutBlockOpen(rkBlockOpen, 14, u"", u"x", 9, true);
  s.PutNumber(rkNextRecord, 15, 3);
  s.PutOperand(rkColonField, 16, rc);
  s.PutExprHead(rkExprHead, 17, rc, true, 12, true);
  s.PutApply(rkFuncApply, 18, {-62, 1, 2, -3, 0x7FFFFFFF});

  TZoRecordReader in(s);
  std::vector<TZoRecord> r(8);
  for (TZoRecord& record : r) {
    in.ReadRecord(record);
    EXPECT_EQ(record.back, record.start) << record.header.id;
    EXPECT_EQ(record.header.skip, layout::PayloadSize(PayloadShapeOf(record.header.id)) + 4) << record.header.id;
  }
  EXPECT_TRUE(in.AtEnd());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r[i].header.pnt, 11 + i);
  EXPECT_EQ(r[0].header.id, rkText);
  EXPECT_EQ(r[1].text1, u"\\par ");
  EXPECT_EQ(Utf8(r[2].text1) + Utf8(r[2].text2), "ab");
  EXPECT_EQ(r[2].number, 65535);
  EXPECT_EQ(Utf8(r[3].text1) + "|" + Utf8(r[3].text2), "|x");
  EXPECT_EQ(r[3].number, 9);
  EXPECT_TRUE(r[3].flag);
  EXPECT_EQ(r[4].number, 3);
  EXPECT_EQ(r[5].operand, rc);
  EXPECT_EQ(r[6].operand, rc);
  EXPECT_TRUE(r[6].output);
  EXPECT_TRUE(r[6].manage);
  EXPECT_EQ(r[6].number, 12);
  EXPECT_EQ(std::vector<int32_t>(r[7].apply, r[7].apply + 5), (std::vector<int32_t>{-62, 1, 2, -3, 0x7FFFFFFF}));
}

TEST(RecordStream, PatchingBindsOnlyTheOperandsBinding) {
  TZoCommandStream s;
  s.PutEmpty(rkStart, 1);
  const int32_t at = s.Size();
  TZoRowContent rc{u"t", u"QR", u"Name", u"}", -1, {1, 9, 3}, rcsimple, rcsimple, false};
  s.PutOperand(rkDotField, 5, rc);
  s.PatchOperand(at, 4, rcdata, true);
  TZoRecordReader in(s);
  in.JumpTo(at);
  TZoRecord back;
  in.ReadRecord(back);
  rc.NField = 4;
  rc.DefinedType = rcdata;
  rc.Defined = true;
  EXPECT_EQ(back.operand, rc);
  EXPECT_EQ(back.header.pnt, 5);
}

TEST(RecordStream, SetLastPntMovesOnlyTheLastRecord) {
  TZoCommandStream s;
  s.PutEmpty(rkText, 3);
  s.PutEmpty(rkText, 5);
  s.SetLastPnt(9);
  TZoRecordReader in(s);
  EXPECT_EQ(in.ReadHeader().pnt, 3);
  in.PassOver();
  EXPECT_EQ(in.ReadHeader().pnt, 9);
}

TEST(RecordStream, ReadingPastTheEndRaisesAReadError) {
  TZoCommandStream s;
  s.PutNumber(rkNextRecord, 1, 2);
  s.Truncate(s.Size() - 4);
  TZoRecordReader in(s);
  TZoRecord r;
  EXPECT_THROW_MSG(in.ReadRecord(r), EReadError, "Stream read error");
}

// A report held after its compile phase, for the records a template compiles to.
class Compiled : public TZoRTF {
 public:
  explicit Compiled(std::string_view rtf) {
    SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
    BeginCompile();
    CompileTemplate();
    CmWriteEnd();
  }
};

// Literal RTF between tags is one text run however many pieces the scanner read it in: a tag text
// that is no tag merges into the run before it, and the run after it goes on moving that run's pnt.
TEST(RecordListing, TextBetweenTagsIsOneMergedRun) {
  Compiled c("{\\rtf1 Dear {\\b \\\\Name\\\\}, \\\\?\\\\ {\\i see} you\\par}");
  EXPECT_EQ(CmListing(*c.CmStream()),
            "0 start pnt=1 back=0\n"
            "16 text pnt=17 back=16\n"
            "32 operand(0) pnt=25 stestf=\"\\\\\\\\Name\\\\\\\\\" alias=\"\" field=\"Name\" sout=\"\" fmt=0/18/2 "
            "ftype=1 nfield=-1 defined-type=1 defined=0 back=32\n"
            "86 text pnt=51 back=86\n"
            "102 end pnt=51 back=102\n");
}

}  // namespace
