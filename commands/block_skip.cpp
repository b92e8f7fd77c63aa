// Skipping a block during replay: a conditional branch whose condition chose another branch, or a
// scan with "noeof" that has nothing to show. Nothing inside is written; the template text of the
// block is passed over with the records, and the braces the block would have left open or closed
// are written in its place.
#include "expr/record_kinds.h"
#include "report/zortf.h"

namespace zortf {

void TZoRTF::SkipBlockRecords(TZoPassContext& ctx, TZoScanInfo& block) {
  const bool scan = block.ZoLngId() == bkScan;
  String text1, text2;
  uint16_t number = 0;
  // A command record makes its block current; the block it leaves starts afresh next time.
  auto enter = [this, &number] {
    if (TZoScanInfo* current = FScs->CurrentScanInfo()) current->SetFirstPass(true);
    FScs->SetCurrentScan(number);
  };
  for (int32_t depth = 1; depth > 0;) {
    CmReadHeader();
    switch (FCmLastId) {
      case rkBlockOpen: {
        bool flag = false;
        CmGetBlockOpen(text1, text2, flag, number);
        enter();
        if (!scan) ++depth;
        break;
      }
      case rkBlockEnd:
        CmGetBlockEnd(text1, text2, number);
        enter();
        if (!scan) --depth;
        break;
      case rkScan:
      case rkWhileScan:
        if (FCmLastId == rkScan)
          CmGetScan(text1, text2, number);
        else
          CmGetWhileScan(text1, text2, number);
        enter();
        if (scan) ++depth;
        break;
      case rkScanEntry:
        CmGetScanEntry(text1, text2, number);
        enter();
        break;
      case rkScanFooter:
        CmGetScanFooter(text1, text2, number);
        enter();
        break;
      case rkEndScan:
        CmGetEndScan(text1, text2, number);
        enter();
        if (scan) --depth;
        break;
      // A skipped scan still creates the variables and totals its expressions name.
      case rkExprHead:
        if (scan) {
          PrepareExpression(ctx);
        } else {
          do {
            FCmStream->Seek(FCmSkip, TSeekOrigin::soCurrent);
            CmReadHeader();
          } while (FCmLastId != rkExprEnd && FCmLastId != rkEnd);
          FCmStream->Seek(FCmSkip, TSeekOrigin::soCurrent);
        }
        break;
      // The compiler closes every block it opens; a stream that ends inside one ends the replay.
      case rkEnd: return;
      default: FCmStream->Seek(FCmSkip, TSeekOrigin::soCurrent); break;
    }
  }
  WriteText(block.EmptyBalance());
  WriteText(text1);
  WriteText(text2);
}

// An expression head inside a skipped scan, its header just read: the head's block becomes
// current and the expression's records are passed over with only the aggregates prepared.
void TZoRTF::PrepareExpression(TZoPassContext& ctx) {
  TZoRowContent head;
  bool output = false, manage = false;
  uint16_t number = 0;
  CmGetExprHead(head, output, number, manage);
  FScs->SetCurrentScan(number);
  TZoEvaluation& ev = ctx.evaluation;
  const TZoEvaluationScope scope(ev);
  SkipToMarker(ev, 0, 0, head.Field);
}

}  // namespace zortf
