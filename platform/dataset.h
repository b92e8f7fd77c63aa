// Datasets and fields: a current record moved by First/Next/Prior/Last with end and start flags,
// fields by index and by name with their field types, values by type, blobs, bookmarks, and the
// nested freezing of the controls attached to a dataset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/object.h"
#include "platform/ustring.h"

namespace zortf {

// Field types; the ordinals are those of the original data-access layer and are relied upon.
enum class TFieldType : int {
  ftUnknown = 0, ftString = 1, ftSmallint = 2, ftInteger = 3, ftWord = 4, ftBoolean = 5,
  ftFloat = 6, ftCurrency = 7, ftBCD = 8, ftDate = 9, ftTime = 10, ftDateTime = 11,
  ftBytes = 12, ftVarBytes = 13, ftAutoInc = 14, ftBlob = 15, ftMemo = 16, ftGraphic = 17,
  ftFmtMemo = 18, ftParadoxOle = 19, ftDBaseOle = 20, ftTypedBinary = 21, ftCursor = 22,
  ftFixedChar = 23, ftWideString = 24, ftLargeint = 25, ftADT = 26, ftArray = 27,
  ftReference = 28, ftDataSet = 29, ftOraBlob = 30, ftOraClob = 31, ftVariant = 32,
  ftInterface = 33, ftIDispatch = 34, ftGuid = 35, ftTimeStamp = 36, ftFMTBcd = 37,
  ftFixedWideChar = 38, ftWideMemo = 39, ftOraTimeStamp = 40, ftOraInterval = 41,
  ftLongWord = 42, ftShortint = 43, ftByte = 44, ftExtended = 45, ftConnection = 46,
  ftParams = 47, ftStream = 48, ftTimeStampOffset = 49, ftObject = 50, ftSingle = 51,
};

// The blob field types: their values are bytes.
bool IsBlobFieldType(TFieldType t);

// A date-time value of a field: days since 30 December 1899, the fraction the time of day.
struct TDateTimeValue {
  double value = 0;
};

using TBlobBytes = std::vector<uint8_t>;

// One stored value: null, integer, floating, Boolean, text, date-time or blob bytes.
using TFieldValue =
    std::variant<std::monostate, int64_t, double, bool, String, TDateTimeValue, TBlobBytes>;

class TDataSet;

class TField : public TObject {
 public:
  TField(TDataSet& dataSet, int index, String name, TFieldType type);

  const String& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Index() const { return index_; }
  TDataSet& DataSet() const { return dataSet_; }
  bool IsBlob() const { return IsBlobFieldType(type_); }

  // The value of the dataset's current record.
  const TFieldValue& Value() const;
  bool IsNull() const;

  // Conversions follow the field's type. A conversion the type does not offer raises
  // EDatabaseError "Cannot access field '<name>' as type <type>". Null reads as the empty text,
  // 0, false and 0.0. AsInteger and AsLargeInt are the same whole value of 64 bits: a field of any
  // integer type may hold more than 32.
  String AsString() const;
  int64_t AsInteger() const { return AsLargeInt(); }
  int64_t AsLargeInt() const;
  double AsFloat() const;
  double AsCurrency() const { return AsFloat(); }
  bool AsBoolean() const;
  double AsDateTime() const;
  // The bytes of a blob field; any other field raises EInvalidCast "Invalid class typecast".
  TBlobBytes AsBytes() const;

 private:
  [[noreturn]] void CannotAccess(const char* typeName) const;

  TDataSet& dataSet_;
  int index_;
  String name_;
  TFieldType type_;
};

// Identifies one record of a dataset.
struct TBookmark {
  int64_t value = -1;
  bool operator==(const TBookmark&) const = default;
};

class TDataSet : public TComponent {
 public:
  TDataSet() = default;
  ~TDataSet() override;

  // Navigation. Eof is true after Next on the last record and for an empty dataset; Bof after First
  // or Prior on the first record.
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual void Last() = 0;
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  virtual int RecordCount() const = 0;
  // 1-based number of the current record; 0 when there is none.
  virtual int RecNo() const = 0;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int i) const;
  // The field named name (ASCII case ignored), or none.
  TField* FindField(StringView name) const;
  // As FindField, raising EDatabaseError "<dataset>: Field '<name>' not found" when there is none.
  TField* FieldByName(StringView name) const;

  virtual TBookmark GetBookmark() const = 0;
  virtual void GotoBookmark(const TBookmark& b) = 0;
  virtual bool BookmarkValid(const TBookmark& b) const = 0;

  // Freezing of attached controls; calls nest, and the controls follow the data again once every
  // DisableControls has been matched by EnableControls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  int DisableCount() const { return disableCount_; }

  // Observers (a grid's model): told when the controls become disabled or enabled again, and when
  // the current record or the data changed while the controls follow the data.
  using Observer = std::function<void()>;
  int AddObserver(Observer onControlsChanged, Observer onDataChanged);
  void RemoveObserver(int id);
  // Datasets that follow this one's current record (details): told after every move and every
  // change of the data, also while the controls are disabled, since a report disables them.
  int AddFollower(Observer onMoved);
  void RemoveFollower(int id);
  // Expires when the dataset is destroyed, so that a follower which outlives its master (details
  // freed after it) does not reach back into it.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }

  // The value of field `index` of the current record.
  virtual const TFieldValue& FieldValue(int index) const = 0;

 protected:
  void AddFieldDef(String name, TFieldType type);
  void SetEof(bool v) { eof_ = v; }
  void SetBof(bool v) { bof_ = v; }
  // Derived classes call this after every move and every change of the data.
  void DataChanged();

 private:
  struct ObserverEntry {
    int id;
    Observer onControlsChanged;
    Observer onDataChanged;
  };
  void NotifyControls();

  std::vector<std::unique_ptr<TField>> fields_;
  bool eof_ = true;
  bool bof_ = true;
  int disableCount_ = 0;
  int nextObserverId_ = 1;
  std::vector<ObserverEntry> observers_;
  std::vector<std::pair<int, Observer>> followers_;
  std::shared_ptr<const void> lifetime_ = std::make_shared<const char>(0);
};

// Selected records of a dataset, in the order they were selected (a grid's selection).
class TBookmarkList : public TObject {
 public:
  explicit TBookmarkList(TDataSet& dataSet) : dataSet_(dataSet) {}
  TDataSet& DataSet() const { return dataSet_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const TBookmark& Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  // Selects or deselects the dataset's current record.
  void SetCurrentRowSelected(bool selected);
  bool CurrentRowSelected() const;
  void Clear() { items_.clear(); }

 private:
  TDataSet& dataSet_;
  std::vector<TBookmark> items_;
};

}  // namespace zortf
