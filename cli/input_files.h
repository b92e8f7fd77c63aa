// The files a run reads (the template and the data files named on the command line), which no
// output of the run may replace.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zortf {

struct TInputFile {
  std::string file;
  std::string what;  // how the refusal names it: "the template itself", "the database of --db", ...
};

// Every file the command line names for reading: the template, the database with the files
// SQLite keeps beside it, the files of @FILE queries, CSV and JSON files.
std::vector<TInputFile> InputFiles(const TCommandLine& cl);

// The input that `file` is (the same file, by any name or link), or nullptr.
const TInputFile* FindInput(const std::string& file, const std::vector<TInputFile>& inputs);

}  // namespace zortf
