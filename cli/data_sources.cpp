#include "cli/data_sources.h"

#include "data/csv_dataset.h"
#include "data/json_dataset.h"
#include "data/source_file.h"
#include "data/sqlite_query.h"

namespace zortf {

TDataSources::TDataSources(const TCommandLine& cl) {
  using Kind = TDataOption::Kind;
  for (const auto& d : cl.data) {
    switch (d.kind) {
      case Kind::kQuery: {
        if (!db_) db_ = std::make_unique<TSQLiteDatabase>(Utf8ToString(cl.database));
        std::string sql = !d.source.empty() && d.source[0] == '@'
                              ? ReadSourceFile(Utf8ToString(d.source.substr(1)))
                              : d.source;
        sets_.push_back(std::make_unique<TSQLiteQuery>(d.alias, *db_, sql, cl.params));
        break;
      }
      case Kind::kCSV: sets_.push_back(TCSVDataSet::FromFile(d.alias, Utf8ToString(d.source))); break;
      case Kind::kJSON: sets_.push_back(TJSONDataSet::FromFile(d.alias, Utf8ToString(d.source))); break;
      case Kind::kEmpty: sets_.push_back(std::make_unique<TMemDataSet>(d.alias, std::vector<TColumnDef>{})); break;
    }
  }
}

TDataSetArray TDataSources::DataSets() const {
  TDataSetArray out;
  for (const auto& s : sets_) out.push_back(s.get());
  return out;
}

}  // namespace zortf
