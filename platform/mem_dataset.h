// A dataset whose rows are held in memory: built from named, typed columns and rows of values.
#pragma once

#include <bit>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/dataset.h"

namespace zortf {

struct TColumnDef {
  String name;
  TFieldType type;
};

// The values of one field, record after record, in blocks: it grows without moving what it holds,
// keeps nothing per record, and finds a record's value with a few bit operations. The first
// blocks hold 1, 2, 4, ... 256 values, the others 256, so that a small dataset stays small, also
// one of many fields.
class TFieldValues {
 public:
  TFieldValues() = default;
  explicit TFieldValues(size_t count) { resize(count); }

  size_t size() const { return size_; }
  TFieldValue& operator[](size_t i) { return blocks_[BlockOf(i)][OffsetOf(i)]; }
  const TFieldValue& operator[](size_t i) const { return blocks_[BlockOf(i)][OffsetOf(i)]; }
  TFieldValue& back() { return (*this)[size_ - 1]; }

  void push_back(TFieldValue v) {
    if (size_ == capacity_) AddBlock();
    (*this)[size_++] = std::move(v);
  }
  // Grows with nulls, or drops the last values.
  void resize(size_t n) {
    while (capacity_ < n) AddBlock();
    for (size_t i = n; i < size_; ++i) (*this)[i] = TFieldValue{};
    size_ = n;
  }

 private:
  static constexpr size_t kFirst = 1;    // values in the first block
  static constexpr size_t kLast = 256;   // values in every block after the growing ones
  static constexpr size_t kGrowingBlocks = std::bit_width(kLast / kFirst);  // 1, 2, ... 256: 9
  static constexpr size_t kGrowing = 2 * kLast - kFirst;  // values in the growing blocks (511)

  static size_t BlockOf(size_t i) {
    return i < kGrowing ? static_cast<size_t>(std::bit_width(i / kFirst + 1)) - 1
                        : kGrowingBlocks + (i - kGrowing) / kLast;
  }
  static size_t OffsetOf(size_t i) {
    return i < kGrowing ? i - kFirst * ((size_t{1} << BlockOf(i)) - 1) : (i - kGrowing) % kLast;
  }
  void AddBlock() {
    const size_t size = blocks_.size() < kGrowingBlocks ? kFirst << blocks_.size() : kLast;
    blocks_.push_back(std::make_unique<TFieldValue[]>(size));
    capacity_ += size;
  }

  std::vector<std::unique_ptr<TFieldValue[]>> blocks_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

class TMemDataSet : public TDataSet {
 public:
  TMemDataSet(String name, std::vector<TColumnDef> columns);

  // Appends a record; it must have one value per column. Raises EDatabaseError otherwise.
  void AppendRecord(std::vector<TFieldValue> values);
  // Removes every record.
  void EmptyDataSet();

  void First() override;
  void Next() override;
  void Prior() override;
  void Last() override;
  int RecordCount() const override { return static_cast<int>(count_); }
  int RecNo() const override { return count_ == 0 ? 0 : static_cast<int>(cur_) + 1; }
  TBookmark GetBookmark() const override { return TBookmark{count_ == 0 ? -1 : cur_}; }
  void GotoBookmark(const TBookmark& b) override;
  bool BookmarkValid(const TBookmark& b) const override;
  const TFieldValue& FieldValue(int index) const override;

 protected:
  // Replaces the records by `count` records given field by field: one TFieldValues of `count`
  // values per field, in the order of the fields. Raises EDatabaseError otherwise.
  void SetRecords(std::vector<TFieldValues> columns, int64_t count);

 private:
  // The values column by column: a record costs its values and nothing more.
  std::vector<TFieldValues> columns_;
  int64_t count_ = 0;
  int64_t cur_ = 0;
};

}  // namespace zortf
