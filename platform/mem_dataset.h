// A dataset whose rows are held in memory: built from named, typed columns and rows of values.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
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

// Values that memcpy copies, in one block that grows by reallocation (which the C library does for
// a large block by moving its pages, not its bytes). Values beyond the size are zero once reached.
template <class T>
class TRawValues {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TRawValues() = default;
  TRawValues(TRawValues&& o) noexcept
      : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), capacity_(std::exchange(o.capacity_, 0)) {}
  TRawValues& operator=(TRawValues&& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
    return *this;
  }
  ~TRawValues() { std::free(data_); }

  size_t size() const { return size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  // Sets value i, growing with zeros up to it.
  [[gnu::always_inline]] void Set(size_t i, T v) {
    if (i >= size_) {
      if (i == size_ && i < capacity_)
        size_ = i + 1;  // the next value: nothing between to fill
      else
        Reach(i + 1);
    }
    data_[i] = v;
  }
  // Sets bit i of the values taken as a row of bits, growing with zeros up to it.
  [[gnu::always_inline]] void SetBit(size_t i) {
    constexpr size_t kBits = 8 * sizeof(T);
    if (i / kBits >= size_) Reach(i / kBits + 1);
    data_[i / kBits] |= T{1} << (i % kBits);
  }
  bool Bit(size_t i) const {
    constexpr size_t kBits = 8 * sizeof(T);
    return (data_[i / kBits] >> (i % kBits)) & 1;
  }
  // Grows to n values with zeros; a smaller n changes nothing.
  void Reach(size_t n) {
    if (n <= size_) return;
    if (n > capacity_) Reserve(std::max(n, 2 * capacity_));
    std::memset(static_cast<void*>(data_ + size_), 0, (n - size_) * sizeof(T));
    size_ = n;
  }
  // Gives back the room beyond the values.
  void Shrink() {
    if (capacity_ > size_) Reserve(size_);
  }

 private:
  void Reserve(size_t n) {
    if (n == 0) {
      std::free(std::exchange(data_, nullptr));
    } else {
      void* p = std::realloc(static_cast<void*>(data_), n * sizeof(T));
      if (!p) throw std::bad_alloc();
      data_ = static_cast<T*>(p);
    }
    capacity_ = n;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The values of one field whose values are all of one type (or null), packed: a whole or a floating
// number in 8 bytes and a bit that says it is there, a Boolean in a byte, a text as the number of the
// text in the field's own table of texts, where each different text is held once. Whatever is not
// set is null.
class TPackedValues {
 public:
  enum class Type : uint8_t { kNull, kInteger, kFloat, kBoolean, kText };

  TPackedValues() = default;
  // The type is set once, while the values are all null; IntegersToFloats changes it after.
  void SetType(Type t);
  size_t size() const { return size_; }
  // Grows with nulls.
  void resize(size_t n);
  // Gives back the room that growing kept for more values.
  void Shrink();

  // Sets the value of record i, growing with nulls up to it.
  [[gnu::always_inline]] void SetInteger(size_t i, int64_t v) { SetNumber(i, std::bit_cast<uint64_t>(v)); }
  [[gnu::always_inline]] void SetFloat(size_t i, double v) { SetNumber(i, std::bit_cast<uint64_t>(v)); }
  [[gnu::always_inline]] void SetBoolean(size_t i, bool v) {
    bytes_.Set(i, v ? 2 : 1);
    Count(i);
  }
  // `text` from AddText.
  [[gnu::always_inline]] void SetText(size_t i, uint32_t text) {
    texts_.Set(i, text);
    Count(i);
  }
  // Adds a text to the table; its number for SetText.
  uint32_t AddText(String text);
  // Turns the whole numbers into floating ones; the type becomes kFloat.
  void IntegersToFloats();

  // The value of record i: a reference to the field's own value, or `scratch` set to it (valid until
  // `scratch` changes).
  [[gnu::always_inline]] const TFieldValue& Value(size_t i, TFieldValue& scratch) const {
    switch (type_) {
      case Type::kInteger:
        if (!Present(i)) break;
        scratch = std::bit_cast<int64_t>(numbers_[i]);
        return scratch;
      case Type::kFloat:
        if (!Present(i)) break;
        scratch = std::bit_cast<double>(numbers_[i]);
        return scratch;
      case Type::kBoolean: return kBooleans[bytes_[i]];
      case Type::kText: return table_[texts_[i]];
      case Type::kNull: break;
    }
    return kBooleans[0];
  }

 private:
  static const TFieldValue kBooleans[3];  // null, false, true

  [[gnu::always_inline]] void SetNumber(size_t i, uint64_t bits) {
    numbers_.Set(i, bits);
    present_.SetBit(i);
    Count(i);
  }
  void Count(size_t i) {
    if (i >= size_) size_ = i + 1;
  }
  bool Present(size_t i) const { return present_.Bit(i); }

  Type type_ = Type::kNull;
  size_t size_ = 0;
  TRawValues<uint64_t> numbers_;          // the bits of an int64_t or a double
  TRawValues<uint64_t> present_;          // a bit per number: set when it is not null
  TRawValues<uint8_t> bytes_;             // a Boolean: 0 null, 1 false, 2 true
  TRawValues<uint32_t> texts_;            // the number of the text in table_; 0 is null
  std::vector<TFieldValue> table_;        // null, then each different text once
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
  // Replaces the records by `count` records given field by field: one TFieldValues (or
  // TPackedValues) of `count` values per field, in the order of the fields. Raises EDatabaseError
  // otherwise.
  void SetRecords(std::vector<TFieldValues> columns, int64_t count);
  void SetRecords(std::vector<TPackedValues> columns, int64_t count);

 private:
  // Turns packed values into values of any type, for AppendRecord.
  void Unpack();

  // The values column by column: a record costs its values and nothing more. Either columns_ or
  // packed_ holds them; packed_ gives a number through the field's scratch value.
  std::vector<TFieldValues> columns_;
  std::vector<TPackedValues> packed_;
  mutable std::vector<TFieldValue> scratch_;
  int64_t count_ = 0;
  int64_t cur_ = 0;
};

}  // namespace zortf
