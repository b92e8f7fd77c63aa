// A dataset filled from CSV text (RFC 4180): the first line names the fields, every field is text.
#pragma once

#include <string_view>

#include "data/source_file.h"
#include "platform/mem_dataset.h"

namespace zortf {

class TCSVDataSet : public TMemDataSet {
 public:
  // Parses the bytes of a CSV file (UTF-8; a byte-order mark at the start is skipped). Fields are
  // separated by commas, records by CR LF or LF; a field in double quotes may hold commas, line
  // breaks and doubled double quotes. Lines with nothing on them are passed over. Every field is a
  // string field; an empty field is the empty text. `where` names the source in messages.
  // Raises EDataSourceError "<where>, line <n>: <what>" for an unclosed quote, text after a closing
  // quote, a quote inside an unquoted field, a record whose field count differs from the header's,
  // and a header field that is empty or named twice; "<where>: ..." when there is no header; and
  // "<where>, line <n>: a field of more than <maxField> bytes: beyond the limit of <maxField>
  // (setting --max-csv-field)" for a longer field.
  TCSVDataSet(String name, std::string_view text, const String& where,
              int64_t maxField = TSourceLimits{}.MaxCSVFieldSize);

  // Reads and parses the file `fileName` in pieces; messages name the file.
  static std::unique_ptr<TCSVDataSet> FromFile(String name, const String& fileName,
                                               int64_t maxField = TSourceLimits{}.MaxCSVFieldSize);

 private:
  class Parser;
  explicit TCSVDataSet(String name);
};

}  // namespace zortf
