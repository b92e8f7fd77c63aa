// The output document's list table and list override table: the template's own, as written, and
// the lists that inserted fragments bring, numbered so that they clash with none of the document's.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace zortf {

class TZoListTables {
 public:
  // The template's "{\*\listtable ...}" and its list override table, whole groups as written.
  void SetDocumentLists(std::string group);
  void SetDocumentOverrides(std::string group);
  bool HasDocumentLists() const { return !docLists_.empty(); }
  bool HasDocumentOverrides() const { return !docOverrides_.empty(); }

  // A list id for a fragment's list: `wanted` while no list uses it, else one above the highest.
  int32_t TakeListId(int32_t wanted);
  // The next override number ("\ls") that no override of the document uses.
  int32_t TakeOverrideNumber();
  // A fragment's "{\list ...}" and "{\listoverride ...}" groups, already numbered for the document.
  void AddList(std::string_view group) { addedLists_ += group; }
  void AddOverride(std::string_view group) { addedOverrides_ += group; }
  // Whether fragments added lists.
  bool Added() const { return !addedLists_.empty() || !addedOverrides_.empty(); }

  // The tables as they go into the output: the document's with the added entries before its
  // closing brace, a new table when the document has none and lists were added, else nothing.
  std::string ListTableText() const;
  std::string OverrideTableText() const;

 private:
  std::string docLists_;
  std::string docOverrides_;
  std::string addedLists_;
  std::string addedOverrides_;
  std::set<int32_t> listIds_;
  int32_t highOverride_ = 0;
};

// The number after the first `word` in `text` that the word's digits (with a minus sign when
// `signed_`) directly follow, or false. "\ls" does not match "\lsdlocked".
bool NumberAfterWord(std::string_view text, std::string_view word, bool signed_, int32_t& number, size_t* at = nullptr,
                     size_t* end = nullptr);

}  // namespace zortf
