// The datasets of one JSON file whose records nest: an array of objects inside a record becomes a
// detail dataset linked to the record, and an object inside a record becomes fields of it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/source_file.h"
#include "platform/dataset.h"

namespace zortf {

// Reads a JSON text whose top level is an array of objects, each a record of the dataset `name`,
// as TJSONDataSet does, and more:
// - an object inside a record gives its keys as fields of the record, named <key>_<inner key>
//   (deeper objects likewise, <key>_<inner>_<innermost>);
// - an array of objects inside a record gives the records of a detail dataset, named
//   <dataset>_<key> (with the keys of the objects around it, as for fields), that shows the
//   records of the array of the current record of its master (TLinkedDataSet); deeper arrays make
//   details of details, named from their master's name the same way. A key of such an array may
//   hold only letters, digits and _, since it names a dataset.
// Returns the datasets of the text: `name` first, then the details, each after its master; they
// refer to each other and must be destroyed in the reverse order. A flat text gives TJSONDataSet
// alone. Raises EDataSourceError as TJSONDataSet does, and "<where>, at <JSON pointer>: <what>" for
// an array that holds anything but objects, a key that holds an array (or an object) in one
// record and something else in another, a key of an array that cannot name a dataset, and two
// arrays that would name the same dataset.
std::vector<std::unique_ptr<TDataSet>> ReadJSONDataSets(String name, std::string_view text, const String& where);

// The same for the file `fileName`; messages name the file.
std::vector<std::unique_ptr<TDataSet>> LoadJSONDataSets(String name, const String& fileName,
                                                        int64_t maxSize = TSourceLimits{}.MaxJSONSize);

}  // namespace zortf
