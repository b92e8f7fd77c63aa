// The dataset of an SQLite query as the tools ask for it: loaded whole or read row by row, alone
// or bound to the current record of its master.
#pragma once

#include <memory>
#include <string_view>

#include "data/sqlite_query.h"
#include "data/sqlite_stream_dataset.h"

namespace zortf {

// A TSQLiteStreamDataSet when `stream`, else a TSQLiteQuery, over `sql` on `db` with `params`;
// with a `master`, each parameter that names a master's field is bound to its current record.
// `db` and `master` must outlive the dataset. Raises EDataSourceError as the classes do.
std::unique_ptr<TDataSet> MakeQueryDataSet(String name, TSQLiteDatabase& db, std::string_view sql,
                                           const TQueryParams& params, bool stream, TDataSet* master);

}  // namespace zortf
