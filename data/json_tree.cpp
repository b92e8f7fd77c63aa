#include "data/json_tree.h"

#include <unordered_map>
#include <unordered_set>

#include "data/json_dataset.h"
#include "data/json_kinds.h"
#include "data/linked_dataset.h"
#include "data/source_file.h"
#include "platform/mem_dataset.h"

namespace zortf {

using namespace json_kinds;

namespace {

// The records of one dataset of the tree, filled once they are all read.
class TJSONRecords : public TMemDataSet {
 public:
  explicit TJSONRecords(String name) : TMemDataSet(std::move(name), {}) {}
  void Fill(const std::vector<std::pair<String, TFieldType>>& fields, std::vector<TFieldValues> values,
            int64_t count) {
    for (const auto& [name, type] : fields) AddFieldDef(name, type);
    SetRecords(std::move(values), count);
  }
};

// A key's place in the records of a dataset: a field, an object of fields, or an array of records.
enum class Shape { kValue, kObject, kArray };

const char16_t* ShapeText(Shape s) {
  switch (s) {
    case Shape::kObject: return u"an object";
    case Shape::kArray: return u"an array";
    default: return u"a single value";
  }
}

bool IsDataSetNamePart(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// SAX events of nlohmann_json's parser turned into the records of every dataset of the tree.
class TTreeReader {
 public:
  using json = nlohmann::json;

  TTreeReader(String name, const String& where) : where_(where) { AddNode(std::move(name), -1); }

  bool null() { return Value(std::monostate{}, Kind::kNone); }
  bool boolean(bool v) { return Value(v, Kind::kBoolean); }
  bool number_integer(json::number_integer_t v) { return Value(static_cast<int64_t>(v), Kind::kInteger); }
  bool number_unsigned(json::number_unsigned_t v) {
    if (v <= static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<int64_t>(v), Kind::kInteger);
    return Value(static_cast<double>(v), Kind::kNumber);
  }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value(static_cast<double>(v), Kind::kNumber); }
  bool string(json::string_t& v) { return Value(Utf8Text(v), Kind::kString); }
  bool binary(json::binary_t&) { return Value(std::monostate{}, Kind::kNone); }
  bool key(json::string_t& k) {
    key_ = k;
    return true;
  }

  bool start_object(std::size_t) {
    if (frames_.empty()) Refuse(u"the top level is an object; it must be an array of objects");
    Frame& top = frames_.back();
    if (top.type == Frame::kArray) {
      Node& node = nodes_[static_cast<size_t>(top.node)];
      path_.push_back(std::to_string(top.elements++));
      const int64_t parent = node.parent < 0 ? -1 : nodes_[static_cast<size_t>(node.parent)].count - 1;
      node.parents.push_back(parent);
      ++node.count;
      frames_.push_back({Frame::kRecord, top.node, std::string()});
    } else {
      const std::string full = top.prefix + key_;
      path_.push_back(key_);
      Place(top.node, full, Shape::kObject);
      frames_.push_back({Frame::kObject, top.node, full + "_"});
    }
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    path_.pop_back();
    return true;
  }

  bool start_array(std::size_t) {
    if (frames_.empty()) {
      frames_.push_back({Frame::kArray, 0, std::string()});
      return true;
    }
    Frame& top = frames_.back();
    if (top.type == Frame::kArray) RefuseElement(top, u"an array");
    const std::string full = top.prefix + key_;
    path_.push_back(key_);
    const int parent = top.node;
    Place(parent, full, Shape::kArray);
    auto found = nodes_[static_cast<size_t>(parent)].children.find(full);
    int child = 0;
    if (found != nodes_[static_cast<size_t>(parent)].children.end()) {
      child = found->second;
    } else {
      if (!IsDataSetNamePart(key_))
        RefuseAt(u"the key of an array of records names a dataset; it may hold only letters, digits and _");
      const String name = nodes_[static_cast<size_t>(parent)].name + u"_" + Utf8ToString(full);
      for (const Node& n : nodes_)
        if (SameTextAscii(n.name, name)) RefuseAt(u"the array would name the dataset " + name + u", which another array names");
      child = AddNode(name, parent);
      nodes_[static_cast<size_t>(parent)].children.emplace(full, child);
    }
    frames_.push_back({Frame::kArray, child, std::string()});
    return true;
  }
  bool end_array() {
    const bool nested = frames_.size() > 1;
    frames_.pop_back();
    if (nested) path_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    RaiseSyntaxError(where_, position, ex);
  }

  // The datasets, the top one first and each detail after its master.
  std::vector<std::unique_ptr<TDataSet>> DataSets() {
    std::vector<std::unique_ptr<TDataSet>> out;
    for (Node& node : nodes_) {
      std::vector<std::pair<String, TFieldType>> fields;
      std::vector<TFieldValues> kept;
      for (size_t c = 0; c < node.columns.size(); ++c) {
        const Column& col = node.columns[c];
        if (col.dropped) continue;
        fields.emplace_back(Utf8ToString(col.key), KindFieldType(col.kind));
        TFieldValues& values = kept.emplace_back(std::move(node.values[c]));
        values.resize(static_cast<size_t>(node.count));  // null for the records that lack the key
        if (col.kind == Kind::kNumber)
          for (size_t e = 0; e < values.size(); ++e)
            if (const auto* i = std::get_if<int64_t>(&values[e])) values[e] = static_cast<double>(*i);
      }
      auto records = std::make_unique<TJSONRecords>(node.name);
      records->Fill(fields, std::move(kept), node.count);
      if (node.parent < 0)
        out.push_back(std::move(records));
      else
        out.push_back(std::make_unique<TLinkedDataSet>(std::move(records), *out[static_cast<size_t>(node.parent)],
                                                       node.parents));
    }
    return out;
  }

 private:
  struct Column {
    std::string key;
    Kind kind;
    std::string firstPointer;  // where the key's kind was first seen
    bool dropped = false;      // null only, until the key held an object or an array
  };
  struct Placed {
    Shape shape;
    std::string firstPointer;
    int64_t record;  // the last record that gave the key
  };
  struct Node {
    String name;
    int parent;
    int64_t count = 0;
    std::vector<int64_t> parents;  // the master's record of each record
    std::vector<Column> columns;
    std::vector<TFieldValues> values;  // one per column
    std::unordered_map<std::string, size_t> columnIndex;
    std::unordered_map<std::string, Placed> places;
    std::unordered_map<std::string, int> children;  // the key of an array to its dataset
  };
  struct Frame {
    enum Type { kArray, kRecord, kObject } type;
    int node;
    std::string prefix;  // the keys of the objects around, joined by _, before a key of this one
    int64_t elements = 0;  // an array's elements so far
  };

  int AddNode(String name, int parent) {
    nodes_.push_back(Node{std::move(name), parent, 0, {}, {}, {}, {}, {}, {}});
    return static_cast<int>(nodes_.size() - 1);
  }

  // Takes note that the key `full` of the node's current record holds `shape`; refuses another
  // shape than earlier records gave it, and a key given twice in one object.
  void Place(int nodeIndex, const std::string& full, Shape shape) {
    Node& node = nodes_[static_cast<size_t>(nodeIndex)];
    auto [it, added] = node.places.emplace(full, Placed{shape, Pointer(), node.count});
    if (added) return;
    // A key that held nothing but null so far may hold an object or an array after all.
    if (it->second.shape == Shape::kValue && shape != Shape::kValue) {
      auto column = node.columnIndex.find(full);
      if (node.columns[column->second].kind == Kind::kNone) {
        node.columns[column->second].dropped = true;
        node.columnIndex.erase(column);
        it->second = Placed{shape, Pointer(), node.count};
        return;
      }
    }
    if (it->second.shape != shape)
      RefuseAt(String(ShapeText(shape)) + u", but " + Utf8ToString(it->second.firstPointer) + u" is " +
               ShapeText(it->second.shape) + u"; a key keeps one kind of value");
    if (shape != Shape::kValue && it->second.record == node.count) RefuseAt(u"the key is given twice in one object");
    it->second.record = node.count;
  }

  bool Value(TFieldValue v, Kind kind) {
    if (frames_.empty()) Refuse(u"the top level is a single value; it must be an array of objects");
    Frame& top = frames_.back();
    if (top.type == Frame::kArray) RefuseElement(top, kind == Kind::kNone ? u"null" : KindText(kind));
    Node& node = nodes_[static_cast<size_t>(top.node)];
    const std::string full = top.prefix + key_;
    // Null where other records hold an object or an array: no fields, no records of the detail.
    if (kind == Kind::kNone) {
      auto placed = node.places.find(full);
      if (placed != node.places.end() && placed->second.shape != Shape::kValue) return true;
    }
    path_.push_back(key_);
    Place(top.node, full, Shape::kValue);
    auto [it, added] = node.columnIndex.emplace(full, node.columns.size());
    if (added) {
      node.columns.push_back({full, Kind::kNone, std::string(), false});
      node.values.emplace_back();
    }
    Column& col = node.columns[it->second];
    TFieldValues& values = node.values[it->second];
    const size_t record = static_cast<size_t>(node.count - 1);
    if (values.size() > record) RefuseAt(u"the key is given twice in one object");
    if (kind != Kind::kNone) {
      if (col.kind == Kind::kNone) {
        col.kind = kind;
        col.firstPointer = Pointer();
      } else if (!KindsMix(col.kind, kind)) {
        RefuseAt(String(KindText(kind)) + u", but " + Utf8ToString(col.firstPointer) + u" is " + KindText(col.kind) +
                 u"; a key keeps one kind of value");
      } else if (col.kind != kind) {
        col.kind = Kind::kNumber;
      }
    }
    values.resize(record + 1);
    values.back() = std::move(v);
    path_.pop_back();
    return true;
  }

  std::string Pointer() const {
    std::string p;
    for (const std::string& segment : path_) p += "/" + PointerSegment(segment);
    return p;
  }

  [[noreturn]] void Refuse(const String& what) const { throw EDataSourceError(where_ + u": " + what); }
  [[noreturn]] void RefuseAt(const String& what) const {
    throw EDataSourceError(where_ + u", at " + Utf8ToString(Pointer()) + u": " + what);
  }
  [[noreturn]] void RefuseElement(const Frame& array, const String& kind) {
    path_.push_back(std::to_string(array.elements));
    RefuseAt(u"the element is " + kind + u"; every element must be an object");
  }

  const String& where_;
  std::vector<Node> nodes_;
  std::vector<Frame> frames_;
  std::vector<std::string> path_;  // the JSON pointer's segments of the value being read
  std::string key_;
};

}  // namespace

std::vector<std::unique_ptr<TDataSet>> ReadJSONDataSets(String name, std::string_view text, const String& where) {
  std::vector<std::unique_ptr<TDataSet>> out;
  try {
    out.push_back(std::make_unique<TJSONDataSet>(name, text, where));
    return out;
  } catch (const EJSONNesting&) {
    // The records nest: read them again as a tree.
  }
  TTreeReader reader(std::move(name), where);
  nlohmann::json::sax_parse(text, &reader);
  return reader.DataSets();
}

std::vector<std::unique_ptr<TDataSet>> LoadJSONDataSets(String name, const String& fileName, int64_t maxSize) {
  std::vector<std::unique_ptr<TDataSet>> out;
  try {
    out.push_back(TJSONDataSet::FromFile(name, fileName, maxSize));
    return out;
  } catch (const EJSONNesting&) {
    // The records nest: read them again as a tree.
  }
  return ReadJSONDataSets(std::move(name), ReadSourceFile(fileName, JSONReadLimit(maxSize)), fileName);
}

}  // namespace zortf
