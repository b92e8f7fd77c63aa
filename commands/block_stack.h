// The block stack of a run: the scan and conditional blocks of the template. While the template is
// compiled it is a stack of the blocks open at the current point; while the command stream is
// replayed it is a table of every block by number, one of which is current. TZoScanInfo is one
// block, and what the scan events hand to the application.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "platform/object.h"
#include "platform/ustring.h"

namespace zortf {

class TBookmarkList;
class TDataSet;
class TZoRTF;

// Block kinds, the values of TZoScanInfo::ZoLngId.
enum TZoBlockKind : int32_t {
  bkScan = 0,   // SCAN
  bkIf = 4,     // IF
  bkElse = 5,   // ELSE, and the else-level an ELSIF opens
  bkElsIf = 7,  // the condition level an ELSIF opens
};

// The commands whose place depends on the innermost open block. SCAN, IF and data tags are allowed
// in every block.
enum class TZoBlockCommand : uint8_t { ScanEntry, ScanFooter, EndScan, Else, EndIf, ElsIf };

struct TZoBlockCommandRule {
  TZoBlockKind kind;
  // Indexed by TZoBlockCommand.
  std::array<bool, 6> allowed;
};

inline constexpr std::array<TZoBlockCommandRule, 4> kBlockCommandRules{{
    //        SCANENTRY SCANFOOTER ENDSCAN ELSE   ENDIF  ELSIF
    {bkScan, {true, true, true, false, false, false}},
    {bkIf, {false, false, false, true, true, true}},
    {bkElse, {false, false, false, false, true, false}},
    {bkElsIf, {false, false, false, true, true, true}},
}};

// Whether `command` may stand where the innermost open block is of kind `kind`.
constexpr bool BlockCommandAllowed(int32_t kind, TZoBlockCommand command) {
  for (const auto& rule : kBlockCommandRules)
    if (rule.kind == kind) return rule.allowed[static_cast<size_t>(command)];
  return false;
}

class TZoScans;

// Raises the error of `command` standing outside every block (EIllegalScanUse or EIllegalIFUse, as
// the command is a scan's or a condition's) or inside a block where it is not allowed.
void CheckBlockCommandPlace(const TZoScans& scans, TZoBlockCommand command, const String& tagText);

// One block. Fields that belong to scans keep their initial values for conditional branches.
class TZoScanInfo : public TObject {
 public:
  TZoScanInfo(TZoRTF* OwnerReport, int32_t CmPosition, int32_t ScanPnt, int32_t Number, int32_t Level,
              TDataSet* DataSet, bool NewPage, bool NoEof, bool IsWhile, String WhileString, int32_t ZoLngId);

  // The published properties.
  // Command-stream position of the block's opening record.
  int32_t CmPosition() const { return FCmPosition; }
  // Where each repetition of a scan starts: the opening record, or the SCANENTRY record.
  int32_t EntryCmPosition() const { return FEntryCmPosition; }
  // "page": a page break before every repetition after the first.
  bool NewPage() const { return FNewPage; }
  // "noeof": the block is skipped when the scan has nothing to show.
  bool NoEof() const { return FNoEof; }
  // The block has finished in the current replay: skipped, or looped to its end.
  bool IsCompleted() const { return FIsCompleted; }
  void SetIsCompleted(bool Value) { FIsCompleted = Value; }
  bool IsEntry() const { return FIsEntry; }
  bool IsFooter() const { return FIsFooter; }
  // Controlled by a condition: IF, ELSE and ELSIF levels, and a scan with a while function.
  bool IsWhile() const { return FIsWhile; }
  // The condition function's text: the IF or ELSIF condition, or a scan's while function.
  const String& WhileString() const { return FWhileString; }
  // The condition result remembered when the branch was entered.
  bool ScanManageResult() const { return FScanManageResult; }
  void SetScanManageResult(bool Value) { FScanManageResult = Value; }
  int32_t ZoLngId() const { return FzolngId; }
  // The block is in its first repetition; aggregates restart then.
  bool FirstPass() const { return FFirstPass; }
  void SetFirstPass(bool Value) { FFirstPass = Value; }
  // The brace-balancing values below have been computed.
  bool Balance() const { return FBalance; }
  void SetBalance(bool Value) { FBalance = Value; }
  // The net number of groups one repetition of a scan leaves open (negative: closes).
  int32_t FullBalance() const { return FFullBalance; }
  void SetFullBalance(int32_t Value) { FFullBalance = Value; }
  // The braces written in place of the block when it is skipped.
  const String& EmptyBalance() const { return FEmptyBalanceS; }
  void SetEmptyBalance(const String& Value) { FEmptyBalanceS = Value; }
  TZoRTF* OwnerReport() const { return FOwnerReport; }
  // 1-based number of the block in the run.
  int32_t Number() const { return FNumber; }
  // Nesting depth, 1 for an outermost block.
  int32_t ScanLevel() const { return FLevel; }
  // The scanned dataset; none for conditional branches and a while-scan without dataset.
  TDataSet* DataSet() const { return FDataSet; }
  // Iterate over SelectedRows instead of the whole dataset.
  bool UseSelectedRows() const { return FUseBookMarkList; }
  void SetUseSelectedRows(bool Value) { FUseBookMarkList = Value; }
  // The selected rows; the application owns the list. Setting none also clears UseSelectedRows.
  TBookmarkList* SelectedRows() const { return FBookMarkList; }
  void SetSelectedRows(TBookmarkList* Value);

  // Read-only views of the remaining fields, for the block commands.
  // Template position just after the opening command (and its paragraph mark when taken).
  int32_t ScanPnt() const { return FScanPnt; }
  // Template position where each repetition of a scan starts.
  int32_t ScanEntryPnt() const { return FScanEntryPnt; }
  int32_t FooterCmPosition() const { return FFooterCmPosition; }
  int32_t ScanFooterPnt() const { return FScanFooterPnt; }
  // Index of the current selected row.
  int32_t BookMarkPos() const { return FBookMarkPos; }
  // The repetitions of a scan since it started in the current replay.
  int64_t Repetitions() const { return FRepetitions; }
  void SetRepetitions(int64_t Value) { FRepetitions = Value; }

 private:
  friend class TZoScans;

  TZoRTF* FOwnerReport;
  int32_t FScanPnt;
  int32_t FCmPosition;
  int32_t FNumber;
  int32_t FLevel;
  int32_t FEntryCmPosition;
  int32_t FScanEntryPnt;
  bool FIsEntry = false;
  int32_t FFooterCmPosition = 0;
  int32_t FScanFooterPnt = 0;
  bool FIsFooter = false;
  TDataSet* FDataSet;
  bool FUseBookMarkList = false;
  TBookmarkList* FBookMarkList = nullptr;
  int32_t FBookMarkPos = 0;
  bool FNewPage;
  bool FNoEof;
  bool FIsCompleted = false;
  bool FFirstPass = true;
  bool FIsWhile;
  String FWhileString;
  bool FScanManageResult = false;
  bool FBalance = false;
  int32_t FFullBalance = 0;
  String FEmptyBalanceS;
  int32_t FzolngId;
  int64_t FRepetitions = 0;
};

// Every block of one run. Owns its blocks; a closed block stays, because the replay finds blocks
// by number.
class TZoScans : public TObject {
 public:
  // The blocks of a run of OwnerReport, nested at most limits->MaxBlockDepth deep (the default
  // limit without limits); manageResult is where the run keeps the last condition result (false
  // without one).
  explicit TZoScans(TZoRTF* OwnerReport, const TZoLimits* limits = nullptr, const bool* manageResult = nullptr)
      : FOwnerReport(OwnerReport), FLimits(limits), FManageResult(manageResult) {}

  // The number of levels the ELSIF commands of the innermost open IF chain have added.
  uint16_t ScElsIfCount() const { return FElsIfCount; }
  void SetScElsIfCount(uint16_t Value) { FElsIfCount = Value; }
  // An IF starts a chain of its own: the enclosing chain's ELSIF count is set aside and the count
  // starts at 0; closing the chain brings the enclosing count back.
  void BeginIfChain() {
    FElsIfSaved.push_back(FElsIfCount);
    FElsIfCount = 0;
  }
  void EndIfChain() {
    FElsIfCount = FElsIfSaved.empty() ? 0 : FElsIfSaved.back();
    if (!FElsIfSaved.empty()) FElsIfSaved.pop_back();
  }
  // Compiling: the nesting depth, 0 when no block is open. Replaying: the depth of the current block.
  uint16_t ScLevel() const { return FScLevel; }
  // The number of blocks created in the run; the next block gets ScCount() + 1.
  uint16_t ScCount() const { return FScCount; }
  // ScanPnt and ScanEntryPnt of the current block (0 when none is current).
  int32_t ScanPnt() const;
  int32_t ScanEntryPnt() const;
  // Compiling: the number of the innermost open block, 0 when none is open.
  uint16_t CurrentScanNum() const;
  // Replaying: the current block, or none.
  TZoScanInfo* CurrentScanInfo() const;
  // Compiling: the innermost open block, or none.
  TZoScanInfo* CurrentTopScanInfo() const;
  TZoRTF* OwnerReport() const { return FOwnerReport; }
  // The block numbered n (1-based), or none.
  TZoScanInfo* ScanInfo(uint16_t n) const;
  // Compiling: whether a block of kind `kind` is open at any depth.
  bool IsBlockOpen(int32_t kind) const;
  // The block that encloses `block`, or none for an outermost one: blocks are numbered in template
  // order, so it is the nearest block before it at a smaller depth.
  TZoScanInfo* EnclosingBlock(const TZoScanInfo& block) const;

  // Opens a new innermost block numbered ScCount() + 1.
  void EnterScan(int32_t m_cmpos, int32_t m_pnt, TDataSet* Ds, bool m_page, bool m_noeof, bool m_iswhile,
                 const String& swh, int32_t meklngId);
  // Closes the innermost block; nothing when none is open.
  void ExitScan();
  // Record a SCANENTRY or SCANFOOTER in the innermost open block.
  void SetScanEntry(int32_t m_cmpos, int32_t m_pnt);
  void SetScanFooter(int32_t m_cmpos, int32_t m_pnt);

  // Makes block n current (0: none).
  void SetCurrentScan(uint16_t n);
  // Dataset iteration of the current block: first record or first selected row (a while-controlled
  // block stays where it is), next record or row, and whether there is one to show.
  void GoFirst();
  void GoNext();
  bool NotDataSetEof() const;
  // NotDataSetEof, and for a while-controlled block also the last condition result.
  bool NotEof() const;
  // The run's last condition result.
  bool LastManageResult() const;

 private:
  TZoRTF* FOwnerReport;
  const TZoLimits* FLimits;
  const bool* FManageResult;
  uint16_t FScCount = 0;
  uint16_t FScLevel = 0;
  uint16_t FNum = 0;
  uint16_t FElsIfCount = 0;
  // The ELSIF counts of the enclosing IF chains, innermost last.
  std::vector<uint16_t> FElsIfSaved;
  uint16_t FScLevelMax = 0;
  // Compiling: the number of the block open at each depth (index depth - 1).
  std::vector<uint16_t> FScanNum;
  // Every block of the run, index number - 1.
  std::vector<std::unique_ptr<TZoScanInfo>> FArrScanInfo;
};

// The application's scan events: before a scan starts, at each record it shows, and after its last.
using TZoOnScanBefore = std::function<void(TZoScanInfo& ScanInfo)>;
using TZoOnScanRecord = std::function<void(TZoScanInfo& ScanInfo)>;
using TZoOnScanEof = std::function<void(TZoScanInfo& ScanInfo)>;

// Brace balancing. The braces of a text are its "{" and "}" that do not directly follow a
// backslash, in order; AppendBraces appends them to `braces`.
void AppendBraces(std::string_view text, String& braces);
void AppendBraces(StringView text, String& braces);
// Drops every "{" directly followed by "}" together with it, in one pass: a pair that only becomes
// adjacent after a drop stays. "{}{" gives "{", "{{}}" gives "{}".
String DropEmptyGroups(StringView braces);
// +1 for every "{" and -1 for every "}" of braces.
int32_t BraceCount(StringView braces);

}  // namespace zortf
