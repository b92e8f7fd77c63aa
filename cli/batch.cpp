#include "cli/batch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/data_sources.h"
#include "cli/document_converter.h"
#include "cli/input_files.h"
#include "cli/name_pattern.h"
#include "cli/output_file.h"
#include "cli/progress.h"
#include "cli/render_output.h"
#include "cli/settings.h"
#include "cli/usage_error.h"
#include "data/sqlite_database.h"
#include "data/sqlite_statement.h"
#include "data/template_report.h"
#include "platform/format_settings.h"

namespace zortf {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Usage(const std::string& message) { throw EUsageError(Utf8ToString(message)); }

// One document to make: the parameters its queries take and its file name. A document whose
// error is known before it is made (a name taken twice) carries it.
struct TDocument {
  TQueryParams params;
  std::string fileName;
  std::string error;
  bool made = false;  // written, or failed; not when the batch was stopped before it
};

// Set by SIGINT and SIGTERM: the workers take no further row, and what they started is finished
// or removed.
std::atomic<bool> gStop{false};

extern "C" void RequestStop(int) { gStop.store(true); }

class TStopOnSignal {
 public:
  TStopOnSignal() {
    gStop.store(false);
    struct sigaction sa {};
    sa.sa_handler = RequestStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~TStopOnSignal() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// The folder that the fixed start of the pattern names must exist; the columns may name others.
void CheckPatternFolder(const std::string& pattern) {
  const std::string fixed = pattern.substr(0, pattern.find('{'));
  const size_t slash = fixed.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = slash == 0 ? "/" : fixed.substr(0, slash);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) Usage("cannot write " + pattern + ": the folder " + folder + " does not exist");
}

// A stored value of the --each row as the parameter that binds it: as SQLite stored it.
TQueryParamValue ParamValue(TFieldValue value) {
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* s = std::get_if<String>(&value)) return std::move(*s);
  if (auto* b = std::get_if<TBlobBytes>(&value)) return std::move(*b);
  return std::monostate{};
}

int ColumnIndex(const std::vector<TSQLiteStatement::TColumn>& columns, const std::string& name) {
  for (size_t c = 0; c < columns.size(); ++c)
    if (SameTextAscii(columns[c].name, Utf8ToString(name))) return static_cast<int>(c);
  return -1;
}

// Runs the --each query and plans one document per row of the shard. Every row is named, so that
// a name taken twice fails the same row whichever shard has it.
std::vector<TDocument> PlanDocuments(const TCommandLine& cl, const TNamePattern& pattern) {
  TSQLiteDatabase db(Utf8ToString(cl.database));
  TSQLiteStatement each(u"--each", db, QuerySql(cl.each, cl.sourceLimits.MaxQueryFileSize), cl.params);
  const auto& columns = each.Columns();
  std::vector<int> named;
  for (const std::string& column : pattern.Columns()) {
    const int c = ColumnIndex(columns, column);
    if (c < 0) {
      std::string list;
      for (const auto& col : columns) list += (list.empty() ? "" : ", ") + StringToUtf8(col.name);
      Usage("-o " + cl.outputFile + ": the --each query has no column " + column + " (it has " + list + ")");
    }
    named.push_back(c);
  }
  for (const auto& p : cl.params)
    if (ColumnIndex(columns, StringToUtf8(p.name)) >= 0)
      Usage("--param " + StringToUtf8(p.name) + ": the --each query gives that parameter for every document");

  std::vector<TDocument> documents;
  std::map<std::string, size_t> taken;  // a file name and the first row that has it
  const auto shards = static_cast<size_t>(cl.shard.count), shard = static_cast<size_t>(cl.shard.index - 1);
  for (size_t row = 1; each.Step(); ++row) {
    std::vector<std::string> parts;
    for (int c : named) parts.push_back(StringToUtf8(StoredValueText(each.StoredValue(c))));
    TDocument d;
    d.fileName = pattern.FileName(parts);
    auto [at, fresh] = taken.emplace(d.fileName, row);
    if ((row - 1) % shards != shard) continue;
    if (!fresh)
      d.error = "row " + std::to_string(row) + " of --each gives the same name as row " + std::to_string(at->second);
    d.params = cl.params;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
      d.params.push_back({columns[static_cast<size_t>(c)].name, ParamValue(each.StoredValue(c))});
    documents.push_back(std::move(d));
  }
  return documents;
}

// The most documents that one run of LibreOffice converts. Each run costs LibreOffice's start,
// which is many times the conversion of an invoice; a block of this size pays it once for many
// documents, and keeps the documents that a stop request still finishes, and the files that wait
// in the private folder, few.
constexpr size_t kConversionBlock = 50;

// A document rendered as RTF that waits for the conversion of its block.
struct TPending {
  size_t index;                         // of the document
  std::unique_ptr<TOutputFile> output;  // holds the new file beside the output until the commit
  std::string rtfFile;                  // in the converter's private folder
};

// Whether a dataset is read row by row as the report asks for its rows.
bool AnyStreamed(const TCommandLine& cl) {
  for (const TDataOption& d : cl.data)
    if (d.stream) return true;
  return false;
}

// What a worker keeps from one document to the next: its connection to the database, the SQL
// of the queries, and the document rendered in memory.
struct TWorkerState {
  std::unique_ptr<TSQLiteDatabase> db;
  TQueryTexts queries;
  TMemoryStream document;
};

// Makes one document; returns its error, or "". With a converter, the document is rendered into
// an RTF file of the converter and added to `block`, to be converted and committed with it.
// An RTF file is rendered in memory and written into its new file at once, which leaves the
// folder one file made and one renamed per document (the workers contend for the folder); with a
// streamed dataset, whose documents may be too large for memory, through the report's own files.
// A report's failure is followed by the lines that say where in the template it happened.
std::string MakeDocument(const TCommandLine& cl, const std::vector<TInputFile>& inputs, TWorkerState& worker,
                         const TDocument& d, size_t index, TDocumentConverter* converter, std::vector<TPending>& block) {
  TZoRTF report;
  std::string rtfFile;
  auto removeRtfFile = [&rtfFile] {
    std::error_code ec;
    if (!rtfFile.empty()) fs::remove(rtfFile, ec);
  };
  try {
    auto output = std::make_unique<TOutputFile>(d.fileName, inputs);
    const TSQLiteRead read(*worker.db);
    TDataSources sources(cl, *worker.db, d.params, worker.queries);
    ApplyReportSettings(cl, report);
    report.SetInFile(Utf8ToString(cl.templateFile));
    if (!converter && !output->InPlace() && !AnyStreamed(cl)) {
      report.SetOutFile(String());
      worker.document.Clear();
      report.ExecuteStream(sources.DataSets(), worker.document);
      output->Write(worker.document.View());
      FinishOutput(report, *output, nullptr, {});
      return {};
    }
    if (converter) rtfFile = converter->NewRtfFile();
    ExecuteInto(report, sources.DataSets(), *output, rtfFile);
    if (!converter) {
      FinishOutput(report, *output, nullptr, {});
      return {};
    }
    RefusePicturesRead(report, *output);
    block.push_back({index, std::move(output), rtfFile});
    return {};
  } catch (const Exception& e) {
    removeRtfFile();
    std::ostringstream place;
    PrintErrorPlace(place, cl.templateFile, report.LastErrorPlace());
    std::string where = place.str();
    if (!where.empty()) where.pop_back();
    return FailureMessage(e.Message(), report.LastErrorPlace()) + (where.empty() ? "" : "\n" + where);
  } catch (const std::exception& e) {
    removeRtfFile();
    return e.what();
  }
}

// What the workers share: the documents, the next one to take and how many are done.
class TBatch {
 public:
  TBatch(const TCommandLine& cl, std::vector<TDocument> documents, std::optional<std::string> soffice)
      : cl_(cl), documents_(std::move(documents)), soffice_(std::move(soffice)) {}

  size_t Count() const { return documents_.size(); }
  const TDocument& Document(size_t i) const { return documents_[i]; }
  size_t Done() const { return done_.load(); }

  // Takes documents until none is left (or a stop was asked for) and records each one's error.
  // Documents to convert are rendered into the worker's own converter and converted a block at a
  // time; the last block, full or not, is converted when no document is left to take.
  void Work() {
    if (cl_.locale) SetThreadLocale(*cl_.locale);
    TWorkerState worker;
    std::unique_ptr<TDocumentConverter> converter;
    std::vector<TPending> block;
    for (size_t i = next_++; i < documents_.size() && !gStop.load(); i = next_++) {
      TDocument& d = documents_[i];
      const size_t waiting = block.size();
      if (d.error.empty()) {
        try {
          if (!worker.db) worker.db = std::make_unique<TSQLiteDatabase>(Utf8ToString(cl_.database));
          if (soffice_ && !converter) converter = std::make_unique<TDocumentConverter>(*soffice_, *cl_.outputFormat);
          d.error = MakeDocument(cl_, inputs_, worker, d, i, converter.get(), block);
        } catch (const Exception& e) {
          d.error = StringToUtf8(e.Message());
        } catch (const std::exception& e) {
          d.error = e.what();
        }
      }
      if (block.size() == waiting) Finish(d);
      else if (block.size() == kConversionBlock) ConvertBlock(*converter, block);
    }
    if (!block.empty()) ConvertBlock(*converter, block);
    std::lock_guard lock(mutex_);
    changed_.notify_one();
  }

  // Waits until `until`, or until every document is done or a stop was asked for.
  template <class Clock>
  void WaitForProgress(std::chrono::time_point<Clock> until) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, until, [this] { return done_.load() >= documents_.size() || gStop.load(); });
  }

 private:
  void Finish(TDocument& d) {
    d.made = true;
    ++done_;
  }

  // Converts the documents of `block` in one run of LibreOffice and moves each into its place;
  // records each one's error.
  void ConvertBlock(TDocumentConverter& converter, std::vector<TPending>& block) {
    std::vector<std::string> rtfFiles;
    for (const TPending& p : block) rtfFiles.push_back(p.rtfFile);
    std::vector<TConverted> outcomes;
    try {
      outcomes = converter.Convert(rtfFiles);
    } catch (const Exception& e) {
      outcomes.assign(block.size(), TConverted{{}, StringToUtf8(e.Message())});
    } catch (const std::exception& e) {
      outcomes.assign(block.size(), TConverted{{}, e.what()});
    }
    for (size_t b = 0; b < block.size(); ++b) {
      TDocument& d = documents_[block[b].index];
      d.error = outcomes[b].error;
      if (d.error.empty()) {
        try {
          block[b].output->Deliver(outcomes[b].file);
          block[b].output->Commit();
        } catch (const Exception& e) {
          d.error = StringToUtf8(e.Message());
        }
      }
      block[b].output.reset();
      Finish(d);
    }
    block.clear();
  }

  const TCommandLine& cl_;
  const std::vector<TInputFile> inputs_ = InputFiles(cl_);
  std::vector<TDocument> documents_;
  std::optional<std::string> soffice_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> done_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
};

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

}  // namespace

int RunBatch(const TCommandLine& cl) {
  // Before the first database is opened: the workers' connections then share no lock.
  StopSQLiteMemoryCount();
  const TNamePattern pattern(cl.outputFile);
  CheckPatternFolder(cl.outputFile);
  {
    // Settings that cannot be applied fail here, once, not once per document.
    TZoRTF probe;
    ApplyReportSettings(cl, probe);
  }
  std::optional<std::string> soffice;
  if (cl.outputFormat->Converted()) soffice = FindSoffice(*cl.outputFormat);
  TBatch batch(cl, PlanDocuments(cl, pattern), soffice);

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  TStopOnSignal stopOnSignal;
  TProgress progress(batch.Count());
  std::vector<std::thread> workers;
  const size_t jobs = std::min<size_t>(static_cast<size_t>(cl.jobs), std::max<size_t>(batch.Count(), 1));
  for (size_t w = 0; w < jobs; ++w) workers.emplace_back([&batch] { batch.Work(); });
  while (batch.Done() < batch.Count() && !gStop.load()) {
    progress.Draw(batch.Done(), elapsed());
    batch.WaitForProgress(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
  }
  for (auto& w : workers) w.join();
  progress.Clear();

  size_t failed = 0, written = 0;
  for (size_t i = 0; i < batch.Count(); ++i) {
    const TDocument& d = batch.Document(i);
    if (!d.made) continue;
    if (d.error.empty()) {
      ++written;
    } else {
      ++failed;
      std::cerr << "zortf: " << d.fileName << ": " << d.error << '\n';
    }
  }
  const size_t skipped = batch.Count() - written - failed;
  std::cout << written << (written == 1 ? " document" : " documents") << " written, " << failed << " failed";
  if (skipped) std::cout << ", " << skipped << " not made (stopped)";
  std::cout << ", in " << Seconds(elapsed()) << '\n';
  return failed || skipped ? kExitReportFailed : kExitSuccess;
}

}  // namespace zortf
