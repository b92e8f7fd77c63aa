#include "cli/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/data_sources.h"
#include "cli/input_files.h"
#include "cli/output_file.h"
#include "cli/pdf_output.h"
#include "cli/render_output.h"
#include "cli/settings.h"
#include "cli/template_report.h"
#include "cli/usage_error.h"
#include "data/data_error.h"
#include "platform/mem_dataset.h"
#include "report/zortf.h"

#ifndef ZORTF_VERSION
#define ZORTF_VERSION "unknown"
#endif

namespace zortf {

namespace {

void CheckTemplate(const std::string& file) {
  struct stat st {};
  int error = 0;
  if (::stat(file.c_str(), &st) != 0) error = errno;
  else if (!S_ISREG(st.st_mode)) error = EISDIR;
  else if (::access(file.c_str(), R_OK) != 0) error = errno;
  if (error) throw EUsageError(Utf8ToString("cannot read template " + file + ": " + std::strerror(error)));
}

// The engine's message, then where in the template it failed.
int ReportFailed(const TZoRTF& report, const std::string& templateFile) {
  std::cerr << "zortf: " << StringToUtf8(report.LastErrMsg()) << '\n';
  PrintErrorPlace(std::cerr, templateFile, report.LastErrorPlace());
  return kExitReportFailed;
}

// A streamed query reads its rows, and may fail on one, while the report runs: that error is a
// data source's, as when the query is loaded first, and leaves the run as such.
int RenderToStdout(TZoRTF& report, const TDataSetArray& data, const std::string& templateFile) {
  TMemoryStream result;
  // No OutFile: a run deletes the file of that name even when it writes to a stream.
  report.SetOutFile(String());
  try {
    report.ExecuteStream(data, result);
  } catch (const EDataSourceError&) {
    throw;
  } catch (const Exception&) {
    return ReportFailed(report, templateFile);
  }
  std::string_view bytes = result.View();
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    std::cerr << "zortf: cannot write to standard output: " << std::strerror(errno) << '\n';
    return kExitReportFailed;
  }
  return kExitSuccess;
}

// Writes the document into the output, through LibreOffice when `pdf` is given; errors as for
// RenderToStdout, and EPdfError when the conversion fails.
int RenderToFile(TZoRTF& report, const TDataSetArray& data, const std::string& templateFile, TOutputFile& output,
                 TPdfConverter* pdf) {
  try {
    ExecuteInto(report, data, output, pdf);
  } catch (const EDataSourceError&) {
    throw;
  } catch (const Exception&) {
    return ReportFailed(report, templateFile);
  }
  FinishOutput(report, output, pdf);
  return kExitSuccess;
}

// Compiles every tag and, when none fails, runs the template into memory; prints every mistake.
int Check(TZoRTF& report, const TDataSetArray& data, const std::string& templateFile) {
  const TZoCheckResult result = report.CheckTemplate(data);
  if (PrintCheckErrors(std::cerr, templateFile, result) > 0) return kExitReportFailed;
  std::cout << "OK\n";
  return kExitSuccess;
}

// The map of the template; its mistakes are check's to report, except one that stops the
// template from being read at all.
// Inspect takes no data: every alias the template names stands for an empty dataset, so that only
// mistakes of the template itself are shown.
int Inspect(TZoRTF& report, const TCommandLine& cl) {
  TZoCheckResult result = report.CheckTemplate({});
  if (result.tags.empty() && !result.errors.empty() && !result.errors.front().where.known) {
    std::cerr << "zortf: " << StringToUtf8(result.errors.front().message) << '\n';
    return kExitReportFailed;
  }
  std::vector<std::unique_ptr<TMemDataSet>> named;
  TDataSetArray data;
  for (const String& alias : TemplateAliases(report, result)) {
    named.push_back(std::make_unique<TMemDataSet>(alias, std::vector<TColumnDef>{}));
    data.push_back(named.back().get());
  }
  result = report.CheckTemplate(data);
  if (cl.json)
    PrintInspectionJson(std::cout, report, cl.templateFile, result);
  else
    PrintInspection(std::cout, report, result);
  return kExitSuccess;
}

int Run(const TCommandLine& cl) {
  CheckTemplate(cl.templateFile);
  if (cl.command == TCommand::kBatch) {
    ApplyProcessSettings(cl);
    return RunBatch(cl);
  }
  std::unique_ptr<TOutputFile> output;
  std::unique_ptr<TPdfConverter> pdf;
  if (cl.command == TCommand::kRender && cl.outputFile != "-") {
    output = std::make_unique<TOutputFile>(cl.outputFile, InputFiles(cl));
    if (IsPdfName(cl.outputFile)) pdf = std::make_unique<TPdfConverter>(FindSoffice());
  }
  ApplyProcessSettings(cl);
  TZoRTF report;
  ApplyReportSettings(cl, report);
  report.SetInFile(Utf8ToString(cl.templateFile));
  TDataSources sources(cl);
  TDataSetArray data = sources.DataSets();
  if (cl.command == TCommand::kCheck) return Check(report, data, cl.templateFile);
  if (cl.command == TCommand::kInspect) return Inspect(report, cl);
  return output ? RenderToFile(report, data, cl.templateFile, *output, pdf.get())
                : RenderToStdout(report, data, cl.templateFile);
}

}  // namespace

int RunZortf(const std::vector<std::string>& args) {
  try {
    TCommandLine cl = ParseCommandLine(args);
    switch (cl.command) {
      case TCommand::kHelp: std::cout << HelpText(); return kExitSuccess;
      case TCommand::kVersion: std::cout << "zortf " ZORTF_VERSION "\n"; return kExitSuccess;
      default: return Run(cl);
    }
  } catch (const EUsageError& e) {
    std::cerr << "zortf: " << e.what() << '\n';
    return kExitUsage;
  } catch (const EDataSourceError& e) {
    std::cerr << "zortf: " << e.what() << '\n';
    return kExitUsage;
  } catch (const std::exception& e) {
    std::cerr << "zortf: " << e.what() << '\n';
    return kExitReportFailed;
  }
}

}  // namespace zortf
