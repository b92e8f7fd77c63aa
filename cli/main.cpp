// zortf: fills an RTF report template with data from SQLite queries, CSV and JSON files.
#include <string>
#include <vector>

#include "cli/run.h"

int main(int argc, char** argv) { return zortf::RunZortf(std::vector<std::string>(argv + 1, argv + argc)); }
