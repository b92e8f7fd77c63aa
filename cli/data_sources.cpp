#include "cli/data_sources.h"

#include <algorithm>

#include "cli/usage_error.h"
#include "data/csv_dataset.h"
#include "data/json_tree.h"
#include "data/linked_dataset.h"
#include "data/query_dataset.h"

namespace zortf {

namespace {

[[noreturn]] void Usage(const std::string& message) { throw EUsageError(Utf8ToString(message)); }

}  // namespace

const std::string& TQueryTexts::Of(const std::string& source, int64_t maxFileSize) {
  auto at = texts_.find(source);
  if (at == texts_.end()) at = texts_.emplace(source, QuerySql(source, maxFileSize)).first;
  return at->second;
}

TDataSources::TDataSources(const TCommandLine& cl) { Load(cl, nullptr, cl.params, nullptr); }

TDataSources::TDataSources(const TCommandLine& cl, TSQLiteDatabase& db, const TQueryParams& params,
                           TQueryTexts& texts) {
  Load(cl, &db, params, &texts);
}

TDataSources::~TDataSources() {
  while (!owned_.empty()) owned_.pop_back();
}

TDataSet* TDataSources::Loaded(const String& name) const {
  for (const auto& s : owned_)
    if (SameTextAscii(s->Name(), name)) return s.get();
  return nullptr;
}

void TDataSources::Load(const TCommandLine& cl, TSQLiteDatabase* db, const TQueryParams& params,
                        TQueryTexts* texts) {
  // Each round loads, in the order given, the options whose master is loaded by then; a round that
  // loads none leaves masters that are missing or follow each other.
  const size_t n = cl.data.size();
  given_.assign(n, nullptr);
  std::vector<bool> done(n, false);
  for (size_t left = n; left > 0;) {
    size_t loaded = 0;
    for (size_t i = 0; i < n; ++i) {
      const TDataOption& d = cl.data[i];
      if (done[i] || (!d.master.empty() && !Loaded(d.master))) continue;
      std::vector<std::unique_ptr<TDataSet>> nested;
      owned_.push_back(LoadOne(cl, d, db, params, texts, nested));
      given_[i] = owned_.back().get();
      done[i] = true;
      ++loaded;
      for (auto& s : nested) {
        nested_.push_back(s.get());
        owned_.push_back(std::move(s));
      }
    }
    if (loaded == 0) MastersMissing(cl, done);
    left -= loaded;
  }
  for (TDataSet* s : nested_)
    for (const auto& other : owned_)
      if (other.get() != s && SameTextAscii(other->Name(), s->Name()))
        Usage("the dataset " + StringToUtf8(s->Name()) + " of nested JSON records has the alias of another dataset");
}

void TDataSources::MastersMissing(const TCommandLine& cl, const std::vector<bool>& done) const {
  auto option = [&cl](const String& alias) -> const TDataOption* {
    for (const TDataOption& d : cl.data)
      if (SameTextAscii(d.alias, alias)) return &d;
    return nullptr;
  };
  for (size_t i = 0; i < cl.data.size(); ++i) {
    if (done[i]) continue;
    const TDataOption& d = cl.data[i];
    // Follows the masters up: either one is no dataset at all, or they come round again.
    std::vector<const TDataOption*> seen;
    const TDataOption* m = &d;
    while (std::find(seen.begin(), seen.end(), m) == seen.end()) {
      seen.push_back(m);
      const TDataOption* next = option(m->master);
      if (!next) Usage(m->linkOption + ": no dataset " + StringToUtf8(m->master));
      m = next;
    }
    std::string cycle;
    const TDataOption* start = m;
    do {
      cycle += (cycle.empty() ? "" : ", ") + StringToUtf8(m->alias) + " follows " + StringToUtf8(m->master);
      m = option(m->master);
    } while (m != start);
    Usage("a cycle of masters: " + cycle);
  }
  Usage("a cycle of masters");
}

std::unique_ptr<TDataSet> TDataSources::LoadOne(const TCommandLine& cl, const TDataOption& d, TSQLiteDatabase*& db,
                                                 const TQueryParams& params, TQueryTexts* texts,
                                                 std::vector<std::unique_ptr<TDataSet>>& nested) {
  using Kind = TDataOption::Kind;
  TDataSet* master = d.master.empty() ? nullptr : Loaded(d.master);
  std::unique_ptr<TDataSet> set;
  switch (d.kind) {
    case Kind::kQuery: {
      if (!db) {
        ownDb_ = std::make_unique<TSQLiteDatabase>(Utf8ToString(cl.database));
        db = ownDb_.get();
      }
      const int64_t limit = cl.sourceLimits.MaxQueryFileSize;
      std::string read;
      const std::string& sql = texts ? texts->Of(d.source, limit) : (read = QuerySql(d.source, limit));
      // A query linked by fields is loaded whole and indexed, as a file is.
      set = MakeQueryDataSet(d.alias, *db, sql, params, d.stream, d.link.empty() ? master : nullptr);
      break;
    }
    case Kind::kCSV: set = TCSVDataSet::FromFile(d.alias, Utf8ToString(d.source), cl.sourceLimits.MaxCSVFieldSize); break;
    case Kind::kJSON: {
      auto all = LoadJSONDataSets(d.alias, Utf8ToString(d.source), cl.sourceLimits.MaxJSONSize);
      set = std::move(all.front());
      for (size_t k = 1; k < all.size(); ++k) nested.push_back(std::move(all[k]));
      break;
    }
    case Kind::kEmpty: set = std::make_unique<TMemDataSet>(d.alias, std::vector<TColumnDef>{}); break;
  }
  if (d.link.empty()) return set;
  for (const TLinkField& f : d.link) {
    const std::string option =
        "--link " + StringToUtf8(d.alias + u":" + f.detail + u"=" + d.master + u":" + f.master);
    if (!set->FindField(f.detail))
      Usage(option + ": the dataset " + StringToUtf8(d.alias) + " has no field " + StringToUtf8(f.detail));
    if (!master->FindField(f.master))
      Usage(option + ": the dataset " + StringToUtf8(master->Name()) + " has no field " + StringToUtf8(f.master));
  }
  return std::make_unique<TLinkedDataSet>(std::move(set), *master, d.link);
}

TDataSetArray TDataSources::DataSets() const {
  TDataSetArray out(given_.begin(), given_.end());
  out.insert(out.end(), nested_.begin(), nested_.end());
  return out;
}

}  // namespace zortf
