#include "cli/input_files.h"

#include <filesystem>

namespace zortf {

namespace fs = std::filesystem;

namespace {

void AddQueryFile(std::vector<TInputFile>& inputs, const std::string& source, const std::string& option) {
  if (!source.empty() && source[0] == '@') inputs.push_back({source.substr(1), "the query file of " + option});
}

}  // namespace

std::vector<TInputFile> InputFiles(const TCommandLine& cl) {
  std::vector<TInputFile> inputs{{cl.templateFile, "the template itself"}};
  if (!cl.database.empty()) {
    inputs.push_back({cl.database, "the database of --db"});
    for (const char* companion : {"-journal", "-wal", "-shm"})
      inputs.push_back({cl.database + companion, "a file of the database of --db"});
  }
  AddQueryFile(inputs, cl.each, "--each");
  for (const TDataOption& d : cl.data) {
    const std::string alias = StringToUtf8(d.alias);
    switch (d.kind) {
      case TDataOption::Kind::kQuery: AddQueryFile(inputs, d.source, "--query " + alias); break;
      case TDataOption::Kind::kCSV: inputs.push_back({d.source, "the CSV file of --csv " + alias}); break;
      case TDataOption::Kind::kJSON: inputs.push_back({d.source, "the JSON file of --json " + alias}); break;
      case TDataOption::Kind::kEmpty: break;
    }
  }
  return inputs;
}

const TInputFile* FindInput(const std::string& file, const std::vector<TInputFile>& inputs) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return nullptr;
  for (const TInputFile& input : inputs)
    if (fs::equivalent(file, input.file, ec)) return &input;
  return nullptr;
}

}  // namespace zortf
