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
#include "cli/output_file.h"
#include "cli/pdf_output.h"
#include "cli/settings.h"
#include "cli/usage_error.h"
#include "data/data_error.h"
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

int ReportFailed(const TZoRTF& report) {
  std::cerr << "zortf: " << StringToUtf8(report.LastErrMsg()) << '\n';
  return kExitReportFailed;
}

// A streamed query reads its rows, and may fail on one, while the report runs: that error is a
// data source's, as when the query is loaded first, and leaves the run as such.
int RenderToStdout(TZoRTF& report, const TDataSetArray& data) {
  TMemoryStream result;
  try {
    report.ExecuteStream(data, result);
  } catch (const EDataSourceError&) {
    throw;
  } catch (const Exception&) {
    return ReportFailed(report);
  }
  std::string_view bytes = result.View();
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    std::cerr << "zortf: cannot write to standard output: " << std::strerror(errno) << '\n';
    return kExitReportFailed;
  }
  return kExitSuccess;
}

// Writes the document into the output's temporary file, through LibreOffice when `pdf` is given;
// errors as for RenderToStdout, and EPdfError when the conversion fails.
int RenderToFile(TZoRTF& report, const TDataSetArray& data, TOutputFile& output, TPdfConverter* pdf) {
  report.SetOutFile(Utf8ToString(pdf ? pdf->RtfFile() : output.TempName()));
  try {
    report.Execute(data);
  } catch (const EDataSourceError&) {
    throw;
  } catch (const Exception&) {
    return ReportFailed(report);
  }
  if (pdf) pdf->Convert(output.TempName());
  output.Commit();
  return kExitSuccess;
}

// Compiles the template by running it into memory; the result is dropped.
int Check(TZoRTF& report, const TDataSetArray& data) {
  TMemoryStream discarded;
  try {
    report.ExecuteStream(data, discarded);
  } catch (const Exception&) {
    return ReportFailed(report);
  }
  std::cout << "OK\n";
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
    output = std::make_unique<TOutputFile>(cl.outputFile, cl.templateFile);
    if (IsPdfName(cl.outputFile)) pdf = std::make_unique<TPdfConverter>(FindSoffice());
  }
  ApplyProcessSettings(cl);
  TZoRTF report;
  ApplyReportSettings(cl, report);
  report.SetInFile(Utf8ToString(cl.templateFile));
  TDataSources sources(cl);
  TDataSetArray data = sources.DataSets();
  if (cl.command == TCommand::kCheck) return Check(report, data);
  return output ? RenderToFile(report, data, *output, pdf.get()) : RenderToStdout(report, data);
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
