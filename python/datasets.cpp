#include "python/datasets.h"

#include <algorithm>

#include "data/csv_dataset.h"
#include "data/data_error.h"
#include "data/json_tree.h"
#include "data/source_file.h"
#include "data/query_dataset.h"
#include "platform/exception.h"
#include "platform/mem_dataset.h"
#include "python/values.h"

namespace zortf_python {

using namespace zortf;

namespace {

// A record as a dict: a dict itself, or any other mapping copied.
py::dict Record(py::handle item, const String& alias, int64_t recno) {
  if (PyDict_Check(item.ptr())) return py::reinterpret_borrow<py::dict>(item);
  if (!PyMapping_Check(item.ptr()) || PyUnicode_Check(item.ptr()) || PySequence_Check(item.ptr()))
    throw py::type_error("dataset " + Utf8(alias) + ", record " + std::to_string(recno) +
                         ": a record must be a mapping of field names to values");
  return py::dict(py::reinterpret_borrow<py::object>(item));
}

std::string Where(const String& alias, int64_t recno, py::handle key) {
  return "dataset " + Utf8(alias) + ", record " + std::to_string(recno) + ", field " + py::str(key).cast<std::string>();
}

// The fields of a list of records: every key in the order first met, each of the kind that holds
// all its values.
std::vector<std::pair<py::object, TValueKind>> FieldsOfList(py::sequence rows, const String& alias) {
  std::vector<std::pair<py::object, TValueKind>> fields;
  py::dict index;
  int64_t recno = 0;
  for (py::handle item : rows) {
    for (auto [key, value] : Record(item, alias, ++recno)) {
      if (!PyUnicode_Check(key.ptr())) throw py::type_error(Where(alias, recno, key) + ": a field's name must be a str");
      if (!index.contains(key)) {
        index[key] = fields.size();
        fields.emplace_back(py::reinterpret_borrow<py::object>(key), TValueKind::kNull);
      }
      TValueKind& kind = fields[index[key].cast<size_t>()].second;
      const TValueKind other = KindOf(value);
      if (!MergeKinds(kind, other))
        throw py::type_error(Where(alias, recno, key) + ": a " + KindName(other) + " among values of type " +
                             KindName(kind));
    }
  }
  return fields;
}

// A list or tuple of records, held in memory.
std::unique_ptr<TDataSet> ListDataSet(const String& alias, py::sequence rows) {
  const auto fields = FieldsOfList(rows, alias);
  std::vector<TColumnDef> columns;
  for (const auto& [key, kind] : fields) columns.push_back({Text(key), FieldTypeOf(kind)});
  auto set = std::make_unique<TMemDataSet>(alias, std::move(columns));
  int64_t recno = 0;
  for (py::handle item : rows) {
    py::dict record = Record(item, alias, ++recno);
    std::vector<TFieldValue> values;
    values.reserve(fields.size());
    for (const auto& [key, kind] : fields)
      values.push_back(record.contains(key) ? FieldValueOf(record[key], kind) : TFieldValue{});
    set->AppendRecord(std::move(values));
  }
  set->First();
  return set;
}

// Any other iterable of records, read one record at a time as the template scans it, holding only
// the current one. The first record gives the fields: its keys, and the kinds of its values (a
// field whose first value is None holds text). An iterable that is not its own iterator (a
// container, a view) is read again from its start by First after its first record; an iterator
// is read forward only.
class TIterableDataSet : public TDataSet {
 public:
  TIterableDataSet(String alias, py::handle source, TPythonCallbacks& callbacks)
      : source_(py::reinterpret_borrow<py::object>(source)), callbacks_(callbacks) {
    SetName(std::move(alias));
    std::optional<py::dict> first = Restart();
    if (first) {
      for (auto [key, value] : *first) {
        if (!PyUnicode_Check(key.ptr())) throw py::type_error(Where(Name(), 1, key) + ": a field's name must be a str");
        const TValueKind kind = KindOf(value);
        keys_.push_back(py::reinterpret_borrow<py::object>(key));
        kinds_.push_back(kind == TValueKind::kNull ? TValueKind::kText : kind);
        AddFieldDef(Text(key), FieldTypeOf(kinds_.back()));
      }
    }
    HoldFirst(first);
    SetBof(true);
    SetEof(recNo_ == 0);
  }

  void First() override {
    if (recNo_ > 1) {
      if (iterator_.is(source_)) ForwardOnly(u"it cannot move back");
      callbacks_.Call([&] { HoldFirst(Restart()); });
    }
    SetBof(true);
    SetEof(recNo_ == 0);
    DataChanged();
  }

  void Next() override {
    SetBof(false);
    SetEof(!callbacks_.Call([&] { return Advance(); }));
    DataChanged();
  }

  void Prior() override { ForwardOnly(u"it cannot move back"); }

  void Last() override {
    callbacks_.Call([&] {
      while (Advance()) {
      }
    });
    SetEof(true);
    SetBof(recNo_ == 0);
    DataChanged();
  }

  int RecordCount() const override { ForwardOnly(u"it cannot count its records"); }
  int RecNo() const override { return static_cast<int>(recNo_); }
  TBookmark GetBookmark() const override { return TBookmark{recNo_ - 1}; }
  void GotoBookmark(const TBookmark& b) override {
    if (!BookmarkValid(b)) ForwardOnly(u"it cannot move back");
    SetEof(false);
    SetBof(false);
    DataChanged();
  }
  bool BookmarkValid(const TBookmark& b) const override { return recNo_ > 0 && b.value == recNo_ - 1; }

  const TFieldValue& FieldValue(int index) const override {
    static const TFieldValue kNull;
    if (recNo_ == 0 || index < 0 || index >= FieldCount()) return kNull;
    return row_[static_cast<size_t>(index)];
  }

 private:
  // A new iterator over the source, and its first record (none when it has none).
  std::optional<py::dict> Restart() {
    iterator_ = py::reinterpret_steal<py::object>(PyObject_GetIter(source_.ptr()));
    if (!iterator_) throw py::error_already_set();
    exhausted_ = false;
    recNo_ = 0;
    return Read(1);
  }

  // Makes the first record the current one, when there is one.
  void HoldFirst(const std::optional<py::dict>& first) {
    if (!first) return;
    Hold(*first);
    recNo_ = 1;
  }

  // The next record of the iterator, or none at its end.
  std::optional<py::dict> Read(int64_t recno) {
    py::object item = py::reinterpret_steal<py::object>(PyIter_Next(iterator_.ptr()));
    if (!item) {
      if (PyErr_Occurred()) throw py::error_already_set();
      exhausted_ = true;
      return std::nullopt;
    }
    return Record(item, Name(), recno);
  }

  // Makes `record`, the next one, the current one; its keys must be fields, its values fit them.
  void Hold(const py::dict& record) {
    std::vector<TFieldValue> row;
    row.reserve(keys_.size());
    size_t present = 0;
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (!record.contains(keys_[i])) {
        row.emplace_back();
        continue;
      }
      ++present;
      py::handle value = record[keys_[i]];
      const TValueKind kind = KindOf(value);
      if (!KindFits(kinds_[i], kind))
        throw py::type_error(Where(Name(), recNo_ + 1, keys_[i]) + ": a " + KindName(kind) +
                             " where the first record gave a " + KindName(kinds_[i]));
      row.push_back(FieldValueOf(value, kinds_[i]));
    }
    if (present != record.size())
      for (auto [key, value] : record)
        if (std::none_of(keys_.begin(), keys_.end(), [&](const py::object& k) { return k.equal(key); }))
          throw py::type_error(Where(Name(), recNo_ + 1, key) + ": the first record has no such field");
    row_ = std::move(row);
  }

  bool Advance() {
    if (exhausted_) return false;
    std::optional<py::dict> record = Read(recNo_ + 1);
    if (!record) return false;
    Hold(*record);
    ++recNo_;
    return true;
  }

  [[noreturn]] void ForwardOnly(const char16_t* what) const {
    throw EDatabaseError(u"Dataset " + Name() + u" is read forward only (an iterator): " + what);
  }

  py::object source_, iterator_;
  TPythonCallbacks& callbacks_;
  std::vector<py::object> keys_;
  std::vector<TValueKind> kinds_;
  std::vector<TFieldValue> row_;
  int64_t recNo_ = 0;  // the number of the record held, from 1; 0 before the first
  bool exhausted_ = false;
};

TQueryParams QueryParams(const py::dict& params) {
  TQueryParams out;
  for (auto [name, value] : params) out.push_back({Text(py::str(name)), QueryParamOf(value)});
  return out;
}

}  // namespace

TRunDataSets::~TRunDataSets() {
  while (!owned_.empty()) owned_.pop_back();
}

TDataSet* TRunDataSets::Find(const std::string& alias) const {
  for (const auto& s : owned_)
    if (SameTextAscii(s->Name(), Utf8ToString(alias))) return s.get();
  return nullptr;
}

TSQLiteDatabase& TRunDataSets::Database(const std::string& file) {
  auto& db = databases_[file];
  if (!db) db = std::make_unique<TSQLiteDatabase>(Utf8ToString(file));
  return *db;
}

std::unique_ptr<TDataSet> TRunDataSets::FromSource(const String& alias, const TSource& source) {
  TDataSet* master = nullptr;
  if (!source.master.empty()) {
    master = Find(source.master);
    if (!master)
      throw py::value_error("dataset " + Utf8(alias) + ": its master " + source.master +
                            " must be one of the datasets given before it");
  }
  if (master && source.link.empty() && source.kind != TSource::Kind::kQuery)
    throw py::value_error("dataset " + Utf8(alias) + ": a file follows its master through link={field: master field}");
  const TQueryParams params = QueryParams(source.params);
  // The data library needs no Python: other threads go on while it reads.
  py::gil_scoped_release released;
  std::unique_ptr<TDataSet> set;
  switch (source.kind) {
    case TSource::Kind::kQuery: {
      // A query linked by fields is loaded whole and indexed, as a file is.
      set = MakeQueryDataSet(alias, Database(source.file), source.sql, params, source.stream,
                             source.link.empty() ? master : nullptr);
      break;
    }
    case TSource::Kind::kCSV:
      set = TCSVDataSet::FromFile(alias, Utf8ToString(source.file),
                                  source.maxSize.value_or(TSourceLimits{}.MaxCSVFieldSize));
      break;
    case TSource::Kind::kJSON: {
      auto all = LoadJSONDataSets(alias, Utf8ToString(source.file), source.maxSize.value_or(TSourceLimits{}.MaxJSONSize));
      set = std::move(all.front());
      for (size_t k = 1; k < all.size(); ++k) {
        nested_.push_back(all[k].get());
        owned_.push_back(std::move(all[k]));
      }
      break;
    }
  }
  if (source.link.empty()) return set;
  std::vector<TLinkField> link;
  for (const auto& [detail, of] : source.link) link.push_back({Utf8ToString(detail), Utf8ToString(of)});
  return std::make_unique<TLinkedDataSet>(std::move(set), *master, link);
}

void TRunDataSets::Add(const std::string& name, py::handle source) {
  const String alias = Utf8ToString(name);
  if (Find(name)) throw py::value_error("the dataset alias " + name + " is given twice");
  std::unique_ptr<TDataSet> set;
  if (py::isinstance<TSource>(source))
    set = FromSource(alias, source.cast<const TSource&>());
  else if (source.is_none())
    set = std::make_unique<TMemDataSet>(alias, std::vector<TColumnDef>{});
  else if (PyList_Check(source.ptr()) || PyTuple_Check(source.ptr()))
    set = ListDataSet(alias, py::reinterpret_borrow<py::sequence>(source));
  else if (PyUnicode_Check(source.ptr()) || PyBytes_Check(source.ptr()) || PyMapping_Check(source.ptr()) ||
           !py::hasattr(source, "__iter__"))
    throw py::type_error("dataset " + name + ": give a list of mappings, an iterable of mappings, or a zortf.Query, "
                         "zortf.Csv or zortf.Json");
  else
    set = std::make_unique<TIterableDataSet>(alias, source, callbacks_);
  given_.push_back(set.get());
  owned_.push_back(std::move(set));
}

TDataSetArray TRunDataSets::DataSets() const {
  TDataSetArray out(given_.begin(), given_.end());
  out.insert(out.end(), nested_.begin(), nested_.end());
  return out;
}

}  // namespace zortf_python
