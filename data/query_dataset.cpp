#include "data/query_dataset.h"

namespace zortf {

std::unique_ptr<TDataSet> MakeQueryDataSet(String name, TSQLiteDatabase& db, std::string_view sql,
                                           const TQueryParams& params, bool stream, TDataSet* master) {
  if (stream && master) return std::make_unique<TSQLiteStreamDataSet>(std::move(name), db, sql, params, *master);
  if (stream) return std::make_unique<TSQLiteStreamDataSet>(std::move(name), db, sql, params);
  if (master) return std::make_unique<TSQLiteQuery>(std::move(name), db, sql, params, *master);
  return std::make_unique<TSQLiteQuery>(std::move(name), db, sql, params);
}

}  // namespace zortf
