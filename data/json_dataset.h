// A dataset filled from JSON text: an array of flat objects, one record each. A strict scanner of
// its own reads the text; whatever it does not take (malformed JSON, or data of the wrong shape) is
// read again by nlohmann_json's parser, whose messages say where and what.
#pragma once

#include <memory>
#include <string_view>

#include "data/data_error.h"
#include "data/source_file.h"
#include "platform/mem_dataset.h"

namespace zortf {

// The error of a record that nests an object or an array, which only ReadJSONDataSets reads.
class EJSONNesting : public EDataSourceError {
 public:
  using EDataSourceError::EDataSourceError;
};

// How much of a JSON file is read at most, and the setting that says so.
TReadLimit JSONReadLimit(int64_t maxSize);

class TJSONDataSet : public TMemDataSet {
 public:
  // Parses the bytes of a JSON file (UTF-8). The top level must be an array whose elements are
  // objects; their keys, in the order first seen, are the fields. A key's values make its type:
  // integers a large integer field, numbers with a fraction or exponent (or mixed with integers) a
  // float field, true/false a Boolean field, strings a string field; null, and a key an object
  // lacks, are null. `where` names the source in messages.
  // Raises EDataSourceError "<where>, line <l>, column <c>: <what>" for malformed JSON, and
  // "<where>: ..." or "<where>, at <JSON pointer>: ..." for a top level that is not an array, an
  // element that is not an object, a key given twice in one object, and a key whose values are of
  // different kinds; EJSONNesting "<where>, at <JSON pointer>: a nested object (or array) is not
  // allowed; ..." for a record that nests one.
  TJSONDataSet(String name, std::string_view text, const String& where);

  // Reads and parses the file `fileName` as it goes; messages name the file. A file longer than
  // maxSize raises EDataSourceError "JSON file <file> of more than <maxSize> bytes: beyond the
  // limit of <maxSize> (setting --max-json)".
  static std::unique_ptr<TJSONDataSet> FromFile(String name, const String& fileName,
                                                int64_t maxSize = TSourceLimits{}.MaxJSONSize);

 private:
  class Reader;
  class Scanner;
  explicit TJSONDataSet(String name);
};

}  // namespace zortf
