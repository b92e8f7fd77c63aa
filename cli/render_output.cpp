#include "cli/render_output.h"

namespace zortf {

void ExecuteInto(TZoRTF& report, const TDataSetArray& data, TOutputFile& output, TPdfConverter* pdf) {
  if (!pdf && output.InPlace()) {
    // No OutFile: a run deletes the file of that name even when it writes to a stream.
    report.SetOutFile(String());
    report.ExecuteStream(data, *output.InPlace());
    return;
  }
  report.SetOutFile(Utf8ToString(pdf ? pdf->RtfFile() : output.NewFile()));
  report.Execute(data);
}

void FinishOutput(const TZoRTF& report, TOutputFile& output, TPdfConverter* pdf) {
  std::vector<TInputFile> pictures;
  for (const String& file : report.PictureFilesRead())
    pictures.push_back({StringToUtf8(file), "the picture file " + StringToUtf8(file) + " that the report shows"});
  output.RefuseInputs(pictures);
  if (pdf) output.Deliver(pdf->Convert());
  output.Commit();
}

}  // namespace zortf
