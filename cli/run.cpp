#include "cli/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/data_sources.h"
#include "cli/document_converter.h"
#include "cli/input_files.h"
#include "cli/output_file.h"
#include "cli/render_output.h"
#include "cli/settings.h"
#include "cli/usage_error.h"
#include "data/data_error.h"
#include "data/template_report.h"
#include "platform/stop_cleanup.h"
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
  std::cerr << "zortf: " << FailureMessage(report.LastErrMsg(), report.LastErrorPlace()) << '\n';
  PrintErrorPlace(std::cerr, templateFile, report.LastErrorPlace());
  return kExitReportFailed;
}

// Standard output when it is a pipe or a device, which the document is written into as it is
// copied, never held whole in memory; nullptr for a file, which may hold what was written before
// the run and is written at its position.
std::unique_ptr<TFileStream> StandardOutputStream() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) return nullptr;
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  return std::make_unique<TFileStream>(fd, u"standard output");
}

// A streamed query reads its rows, and may fail on one, while the report runs: that error is a
// data source's, as when the query is loaded first, and leaves the run as such.
int RenderToStdout(TZoRTF& report, const TDataSetArray& data, const std::string& templateFile) {
  // No OutFile: a run deletes the file of that name even when it writes to a stream.
  report.SetOutFile(String());
  std::unique_ptr<TFileStream> piped = StandardOutputStream();
  TMemoryStream result;
  try {
    report.ExecuteStream(data, piped ? static_cast<TStream&>(*piped) : result);
    if (piped) piped->Flush();
  } catch (const EDataSourceError&) {
    throw;
  } catch (const EWriteError& e) {
    if (!piped || !e.SystemError()) return ReportFailed(report, templateFile);
    if (e.FileName() == piped->FileName())
      std::cerr << "zortf: cannot write to standard output: " << std::strerror(e.SystemError()) << '\n';
    else
      std::cerr << "zortf: " << std::strerror(e.SystemError()) << " writing " << TemporaryFileText(StringToUtf8(e.FileName()))
                << '\n';
    return kExitReportFailed;
  } catch (const Exception&) {
    return ReportFailed(report, templateFile);
  }
  if (piped) return kExitSuccess;
  // A failed write is reported with every other write to standard output, when the run ends.
  std::string_view bytes = result.View();
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return kExitSuccess;
}

// Writes the document into the output, through LibreOffice when `converter` is given; errors as
// for RenderToStdout, and EDocumentConversionError when the conversion fails.
int RenderToFile(TZoRTF& report, const TDataSetArray& data, const std::string& templateFile, TOutputFile& output,
                 TDocumentConverter* converter) {
  const std::string rtfFile = converter ? converter->NewRtfFile() : std::string();
  try {
    ExecuteInto(report, data, output, rtfFile);
  } catch (const EDataSourceError&) {
    throw;
  } catch (const EWriteError& e) {
    // The system's reason and the file say it all; the tag in hand when a disk filled up is
    // not to blame.
    if (!e.SystemError()) return ReportFailed(report, templateFile);
    std::cerr << "zortf: " << std::strerror(e.SystemError()) << " writing "
              << output.WhatIsWritten(StringToUtf8(e.FileName())) << '\n';
    return kExitReportFailed;
  } catch (const Exception&) {
    return ReportFailed(report, templateFile);
  }
  FinishOutput(report, output, converter, rtfFile);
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
// template from being read at all, which InspectTemplate raises.
int Inspect(TZoRTF& report, const TCommandLine& cl) {
  const TZoCheckResult result = InspectTemplate(report);
  if (cl.json)
    PrintInspectionJson(std::cout, report, cl.templateFile, result);
  else
    PrintInspection(std::cout, report, result);
  return kExitSuccess;
}

int Run(const TCommandLine& cl) {
  CheckTemplate(cl.templateFile);
  // Batch stops between documents on its own terms; a single run is stopped at once.
  if (cl.command != TCommand::kBatch) RemoveHeldFilesOnStopSignals();
  if (cl.command == TCommand::kBatch) {
    ApplyProcessSettings(cl);
    return RunBatch(cl);
  }
  std::unique_ptr<TOutputFile> output;
  std::unique_ptr<TDocumentConverter> converter;
  if (cl.command == TCommand::kRender && cl.outputFile != "-") {
    output = std::make_unique<TOutputFile>(cl.outputFile, InputFiles(cl));
    if (cl.outputFormat->Converted())
      converter = std::make_unique<TDocumentConverter>(FindSoffice(*cl.outputFormat), *cl.outputFormat);
  }
  ApplyProcessSettings(cl);
  TZoRTF report;
  ApplyReportSettings(cl, report);
  report.SetInFile(Utf8ToString(cl.templateFile));
  TDataSources sources(cl);
  TDataSetArray data = sources.DataSets();
  if (cl.command == TCommand::kCheck) return Check(report, data, cl.templateFile);
  if (cl.command == TCommand::kInspect) return Inspect(report, cl);
  return output ? RenderToFile(report, data, cl.templateFile, *output, converter.get())
                : RenderToStdout(report, data, cl.templateFile);
}

// What went to standard output through std::cout may still wait in its buffer, and a write that
// already failed (a full disk, a closed pipe) is remembered only in the stream's state: the run
// fails with the system's reason rather than ending as if the output had been written.
int FinishStandardOutput(int status) {
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout) && std::cout) return status;
  std::cerr << "zortf: cannot write to standard output: " << std::strerror(error ? error : EIO) << '\n';
  return status == kExitSuccess ? kExitReportFailed : status;
}

int RunCommand(const std::vector<std::string>& args) {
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

}  // namespace

int RunZortf(const std::vector<std::string>& args) { return FinishStandardOutput(RunCommand(args)); }

}  // namespace zortf
