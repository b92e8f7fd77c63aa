#include "cli/data_sources.h"

#include "data/csv_dataset.h"
#include "data/json_dataset.h"
#include "data/sqlite_query.h"
#include "data/sqlite_stream_dataset.h"

namespace zortf {

TDataSources::TDataSources(const TCommandLine& cl) { Load(cl, nullptr, cl.params); }

TDataSources::TDataSources(const TCommandLine& cl, TSQLiteDatabase& db, const TQueryParams& params) {
  Load(cl, &db, params);
}

void TDataSources::Load(const TCommandLine& cl, TSQLiteDatabase* db, const TQueryParams& params) {
  using Kind = TDataOption::Kind;
  for (const auto& d : cl.data) {
    switch (d.kind) {
      case Kind::kQuery: {
        if (!db) {
          ownDb_ = std::make_unique<TSQLiteDatabase>(Utf8ToString(cl.database));
          db = ownDb_.get();
        }
        std::string sql = QuerySql(d.source);
        if (d.stream)
          sets_.push_back(std::make_unique<TSQLiteStreamDataSet>(d.alias, *db, sql, params));
        else
          sets_.push_back(std::make_unique<TSQLiteQuery>(d.alias, *db, sql, params));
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
