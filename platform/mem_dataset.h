// A dataset whose rows are held in memory: built from named, typed columns and rows of values.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/dataset.h"

namespace zortf {

struct TColumnDef {
  String name;
  TFieldType type;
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
  int RecordCount() const override { return static_cast<int>(rows_.size()); }
  int RecNo() const override { return rows_.empty() ? 0 : cur_ + 1; }
  TBookmark GetBookmark() const override { return TBookmark{rows_.empty() ? -1 : cur_}; }
  void GotoBookmark(const TBookmark& b) override;
  bool BookmarkValid(const TBookmark& b) const override;
  const TFieldValue& FieldValue(int index) const override;

 private:
  std::vector<std::vector<TFieldValue>> rows_;
  int64_t cur_ = 0;
};

}  // namespace zortf
