/*
 * Runs a report into its output and completes that output afterwards. ExecuteInto comes first and
 * FinishOutput follows only if it did not throw, since the pictures to check are known only after
 * the run.
 */
#include "cli/render_output.h"

namespace zortf {

void ExecuteInto(TZoRTF& report, const TDataSetArray& data, TOutputFile& output, const std::string& rtfFile) {
  if (rtfFile.empty() && output.InPlace()) {
    // No OutFile: a run deletes the file of that name even when it writes to a stream.
    report.SetOutFile(String());
    report.ExecuteStream(data, *output.InPlace());
    return;
  }
  report.SetOutFile(Utf8ToString(rtfFile.empty() ? output.NewFile() : rtfFile));
  report.Execute(data);
}

void RefusePicturesRead(const TZoRTF& report, const TOutputFile& output) {
  std::vector<TInputFile> pictures;
  for (const String& file : report.PictureFilesRead())
    pictures.push_back({StringToUtf8(file), "the picture file " + StringToUtf8(file) + " that the report shows"});
  output.RefuseInputs(pictures);
}

void FinishOutput(const TZoRTF& report, TOutputFile& output, TDocumentConverter* converter, const std::string& rtfFile) {
  // Checked before Commit, whose rename would replace the picture file.
  RefusePicturesRead(report, output);
  if (converter) output.Deliver(converter->ConvertOne(rtfFile));
  output.Commit();
}

}  // namespace zortf
