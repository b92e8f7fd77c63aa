// The command line of zortf: what the user asked for, parsed and checked, but nothing loaded yet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/output_format.h"
#include "data/linked_dataset.h"
#include "data/source_file.h"
#include "data/sqlite_query.h"
#include "core/zo_types.h"

namespace zortf {

enum class TCommand { kRender, kCheck, kInspect, kBatch, kHelp, kVersion };

// One dataset to register, in the order the options were given.
struct TDataOption {
  enum class Kind { kQuery, kCSV, kJSON, kEmpty };
  Kind kind;
  String alias;
  std::string source;  // the SQL text or @FILE of a query, the file of a CSV or JSON dataset
  bool stream = false;  // a query read row by row as the scan asks (--stream ALIAS)
  // A detail: the dataset whose current record it follows, and how. A query whose parameters the
  // master's fields bind (--master) has no link fields; a dataset linked by fields (--link) has.
  String master = {};
  std::vector<TLinkField> link = {};
  std::string linkOption = {};  // the option that made it a detail, for messages: "--link O:ID=C:ID"
};

// A report variable given with --var: its name, type and the text it is stored as.
struct TVarOption {
  String name;
  TZoDataType type;
  String text;         // the stored text of a string, number or date variable
  bool truth = false;  // the value of a Boolean variable, stored as TrueValue or FalseValue
};

// The part of a batch's rows that one run makes, of `count` parts: the rows whose index (from 0)
// leaves the remainder `index` - 1 when divided by `count`.
struct TShard {
  int index = 1;
  int count = 1;
};

struct TCommandLine {
  TCommand command = TCommand::kHelp;
  std::string templateFile;
  std::string outputFile;  // "-" for standard output; for batch the pattern with {Column} parts
  const TOutputFormat* outputFormat = nullptr;  // render and batch: the type of document -o asks for
  std::string database;
  std::vector<TDataOption> data;
  TQueryParams params;
  std::vector<TVarOption> vars;
  std::vector<std::string> options;
  std::optional<std::string> trueValue, falseValue, locale, pictureDir;
  std::optional<int> lang, charset, codePage;
  std::optional<int64_t> maxOutput;  // the most bytes a document may have
  bool unicode = false;
  std::string each;  // batch: the SQL text or @FILE of the query with one row per document
  int jobs = 1;      // batch: the documents made at the same time
  TShard shard;      // batch: the part of the --each rows to make
  bool json = false;  // inspect: JSON instead of text
  TSourceLimits sourceLimits;
};

// Parses the arguments after the program name. Raises EUsageError with a one-line message.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The SQL of a query option: the text itself, or the contents of the file after '@'. Raises
// EDataSourceError when the file cannot be read or holds more than maxFileSize bytes.
std::string QuerySql(const std::string& source, int64_t maxFileSize);

// The text of --help.
std::string HelpText();

}  // namespace zortf
