// A detail dataset over the rows of another dataset: it shows only the rows that go with its
// master's current record, and follows the master as it moves. The rows are indexed once, when
// the link is made; a move of the master looks its rows up in the index.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "data/master_link.h"

namespace zortf {

// A pair of linked fields: the detail's field and the master's field whose values must be equal.
struct TLinkField {
  String detail;
  String master;
};

class TLinkedDataSet : public TDataSet {
 public:
  // A detail whose rows are those of `rows` whose `fields` equal, value by value as LinkKeyText
  // writes them, the master's fields at its current record; a null value matches nothing. Takes
  // the name and the fields of `rows`, which must be able to go to a bookmark (a dataset held in
  // memory), and owns it. Either of `master` and the detail may be freed first. Raises EDatabaseError
  // "<dataset>: Field '<name>' not found" for a field that either side lacks.
  TLinkedDataSet(std::unique_ptr<TDataSet> rows, TDataSet& master, const std::vector<TLinkField>& fields);
  // A detail whose row r goes with the master's record whose bookmark is parents[r] (a nested
  // array of JSON, whose rows know the record they were written in).
  TLinkedDataSet(std::unique_ptr<TDataSet> rows, TDataSet& master, const std::vector<int64_t>& parents);
  ~TLinkedDataSet() override;

  TDataSet& Rows() const { return *rows_; }
  TDataSet& Master() const { return link_->Master(); }

  // Moves among the rows of the master's current record; bookmarks are those of the rows.
  void First() override;
  void Next() override;
  void Prior() override;
  void Last() override;
  int RecordCount() const override { return static_cast<int>(group_ ? group_->size() : 0); }
  int RecNo() const override { return RecordCount() == 0 ? 0 : static_cast<int>(pos_) + 1; }
  TBookmark GetBookmark() const override;
  void GotoBookmark(const TBookmark& b) override;
  bool BookmarkValid(const TBookmark& b) const override;
  const TFieldValue& FieldValue(int index) const override;

 private:
  explicit TLinkedDataSet(std::unique_ptr<TDataSet> rows);
  void Follow(TDataSet& master);
  // Looks up the rows of the master's current record and goes to the first of them.
  void MasterMoved();
  // The key of the master's current record; false when it has none or a linked value is null.
  bool MasterKey(String& key) const;
  // Positions the rows on the current row of the group.
  void Show();

  std::unique_ptr<TDataSet> rows_;
  std::vector<int> detailFields_, masterFields_;  // empty when the rows know their parents
  std::unordered_map<String, std::vector<int64_t>> index_;  // key to the bookmarks of its rows
  const std::vector<int64_t>* group_ = nullptr;             // the rows of the current key
  size_t pos_ = 0;
  std::unique_ptr<TMasterLink> link_;
};

}  // namespace zortf
