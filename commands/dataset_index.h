// The datasets of a run and their index by alias: a template names a dataset by its name (ASCII
// case ignored, blanks trimmed) or, when no dataset has a one-letter name that matches, by a single
// letter for its position (A the first). Field tags in a scan ask for the same few aliases once
// per record, so every alias asked for is remembered with its answer for the rest of the run.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/dataset.h"
#include "platform/string_list.h"
#include "platform/ustring.h"

namespace zortf {

class TZoDataSetIndex {
 public:
  // Registers the datasets by upper-cased name and position; forgets every earlier answer.
  void Register(const std::vector<TDataSet*>& DataSets);
  // No datasets, no names, no answers.
  void Clear();

  const std::vector<TDataSet*>& DataSets() const { return FDataSets; }
  // The index of the dataset `alias` names, or -1; remembered for the run.
  int IndexOf(const String& alias);
  // The same, asked afresh.
  int Lookup(const String& alias) const;

 private:
  std::vector<TDataSet*> FDataSets;
  // "NAME=position" for every dataset, upper-cased; none outside a run.
  std::unique_ptr<TStringList> FInDList;
  bool FInDListOneCharExists = false;
  // The aliases asked for in this run, with their answers.
  std::vector<std::pair<String, int>> FAliasIndexes;
};

}  // namespace zortf
