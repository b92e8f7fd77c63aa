// A list of strings, each with an optional attached object that the list owns. Entries of the form
// name=value are looked up by name without regard to ASCII letter case.
#pragma once

#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/ustring.h"

namespace zortf {

class TStringList : public TObject {
 public:
  TStringList() = default;
  ~TStringList() override = default;

  int Count() const { return static_cast<int>(items_.size()); }
  // Index checks raise EListError "List index out of bounds (<i>)".
  const String& Strings(int i) const;
  void SetStrings(int i, String s);
  // Sets entry i to name=value, in the storage the entry already has.
  void SetNameValue(int i, StringView name, StringView value);
  TObject* Objects(int i) const;
  // Attaches obj to entry i; an object attached before is freed.
  void SetObject(int i, std::unique_ptr<TObject> obj);

  int Add(String s);
  int AddObject(String s, std::unique_ptr<TObject> obj);
  void Insert(int i, String s);
  // Removes entry i and frees its object.
  virtual void Delete(int i);
  // Removes every entry and frees every object.
  virtual void Clear();
  // Replaces the entries by copies of other's texts (objects are not copied).
  void AssignStrings(const TStringList& other);

  // The first entry equal to s (ASCII case ignored), or -1.
  int IndexOf(StringView s) const;
  // The first entry whose text before its first '=' equals name (ASCII case ignored), or -1.
  int IndexOfName(StringView name) const;
  // The text before the first '=' of entry i (empty when it has none).
  String Names(int i) const;
  // The text after the first '=' of entry i (empty when it has none).
  String ValueFromIndex(int i) const;
  // The text before the first '=' of entry i (empty when it has none), without making a deferred
  // text.
  StringView NameAt(int i) const;
  // The value of the entry named name, or the empty text.
  String Values(StringView name) const;
  // Sets the value of the entry named name, appending name=value when there is none; an empty
  // value removes the entry.
  void SetValues(StringView name, StringView value);

 protected:
  // Sets entry i to "name=" and defers the rest of its text: the first read of the entry appends it
  // with MakeDeferredText, so every reader sees the whole text. Any other change of the entry's
  // text ends the deferral; replacing its object makes the text first.
  void DeferText(int i, StringView name);
  bool Deferred(int i) const { return items_[static_cast<size_t>(i)].deferred; }
  // Appends the deferred rest of entry i's text to text ("name=").
  virtual void MakeDeferredText(int i, String& text) const;

 private:
  struct Item {
    // Made on first read while deferred.
    mutable String text;
    std::unique_ptr<TObject> object;
    mutable bool deferred = false;
  };
  void Check(int i) const;
  const String& TextOf(size_t i) const;
  std::vector<Item> items_;
};

}  // namespace zortf
