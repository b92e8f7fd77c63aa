// Skipping a block during replay: a conditional branch whose condition chose another branch, or a
// scan with "noeof" that has nothing to show. Nothing inside is written; the template text of the
// block is passed over with the records, and the braces the block would have left open or closed
// are written in its place.
#include "program/record_kinds.h"
#include "commands/pass.h"

namespace zortf {

void TZoPass::SkipBlockRecords(TZoScanInfo& block) {
  const bool scan = block.ZoLngId() == bkScan;
  // The records that open and close a block of the skipped block's kind.
  const auto opens = [scan](int32_t id) { return scan ? id == rkScan || id == rkWhileScan : id == rkBlockOpen; };
  const int32_t closing = scan ? rkEndScan : rkBlockEnd;
  String text1, text2;
  uint16_t number = 0;
  for (int32_t depth = 1; depth > 0;) {
    FChannel.ReadHeader();
    const TZoPayloadShape shape = PayloadShapeOf(FChannel.LastId());
    if (shape == TZoPayloadShape::Command || shape == TZoPayloadShape::BlockOpen) {
      // A block record makes its block current; the block it leaves starts afresh next time.
      bool flag = false;
      if (shape == TZoPayloadShape::BlockOpen)
        FChannel.Reader().ReadBlockOpen(text1, text2, number, flag);
      else
        FChannel.Reader().ReadCommand(text1, text2, number);
      FChannel.ReadTrailer();
      if (TZoScanInfo* current = FScs->CurrentScanInfo()) current->SetFirstPass(true);
      FScs->SetCurrentScan(number);
      if (opens(FChannel.LastId())) ++depth;
      if (FChannel.LastId() == closing) --depth;
    } else if (FChannel.LastId() == rkExprHead) {
      // A skipped scan still creates the variables and totals its expressions name.
      if (scan) {
        PrepareExpression();
      } else {
        FChannel.Reader().PassOver();
        FChannel.PassOverExpression();
      }
    } else if (FChannel.LastId() == rkEnd) {
      // The compiler closes every block it opens; a stream that ends inside one ends the replay.
      return;
    } else {
      FChannel.Reader().PassOver();
    }
  }
  WriteText(block.EmptyBalance());
  WriteText(text1);
  WriteText(text2);
}

// An expression head inside a skipped scan, its header just read: the head's block becomes
// current and the expression's records are passed over with only the aggregates prepared.
void TZoPass::PrepareExpression() {
  TZoRowContent head;
  bool output = false, manage = false;
  uint16_t number = 0;
  FChannel.GetExprHead(head, output, number, manage);
  FScs->SetCurrentScan(number);
  TZoEvaluation& ev = ctx.evaluation;
  const TZoEvaluationScope scope(ev);
  FMachine.SkipToMarker(ev, 0, 0, head.Field);
}

}  // namespace zortf
