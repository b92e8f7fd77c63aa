// The frame around a run: Execute, ExecuteOpen and ExecuteStream, the registration of the
// datasets by name and position, the freezing of their controls, and the outcome of the run.
#include <array>

#include "platform/component_stream.h"
#include "report/zortf.h"

namespace zortf {

TZoRTF::TZoRTF() : FmtSett(DefaultFormatSettings()) {}

TZoRTF::~TZoRTF() {
  FControlStatus.clear();
}

void TZoRTF::SetDisableControls(bool value) {
  if (value != FDisableControls) FDisableControls = value;
}

void TZoRTF::DefinePublished(TFiler& filer) {
  TZoBaseRTFReport::DefinePublished(filer);
  filer.BooleanProperty("DisableControls", FDisableControls, [this](bool v) { SetDisableControls(v); });
  filer.StringProperty("PictureDir", FPictureDir, [this](const String& v) { SetPictureDir(v); });
  struct Limit {
    const char* name;
    int64_t TZoLimits::*field;
  };
  static constexpr Limit kLimits[] = {
      {"MaxTemplateSize", &TZoLimits::MaxTemplateSize},
      {"MaxBlockDepth", &TZoLimits::MaxBlockDepth},
      {"MaxCallDepth", &TZoLimits::MaxCallDepth},
      {"MaxWhileScanRepetitions", &TZoLimits::MaxWhileScanRepetitions},
      {"MaxPictureSide", &TZoLimits::MaxPictureSide},
      {"MaxPicturePixels", &TZoLimits::MaxPicturePixels},
      {"MaxFragmentSize", &TZoLimits::MaxFragmentSize},
      {"MaxStrWidth", &TZoLimits::MaxStrWidth},
      {"MaxOutputSize", &TZoLimits::MaxOutputSize},
      {"MaxReplayedRecords", &TZoLimits::MaxReplayedRecords},
  };
  for (const Limit& l : kLimits)
    filer.IntegerProperty(l.name, FLimits.*l.field, [this, field = l.field](int64_t v) { FLimits.*field = v; });
}

String ShellResultText(uintptr_t result) {
  struct Row {
    uintptr_t code;
    const char16_t* text;
  };
  static constexpr std::array<Row, 13> kRows{{
      {0, u"The operating system is out of memory or resources."},
      {2, u"The specified file was not found."},
      {3, u"The specified path was not found."},
      {5, u"The operating system denied access to the specified file."},
      {8, u"There was not enough memory to complete the operation."},
      {11, u"The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
      {26, u"A sharing violation occurred."},
      {27, u"The filename association is incomplete or invalid."},
      {28, u"The DDE transaction could not be completed because the request timed out."},
      {29, u"The DDE transaction failed."},
      {30, u"The DDE transaction could not be completed because other DDE transactions were being processed."},
      {31, u"There is no application associated with the given filename extension."},
      {32, u"The specified dynamic-link library was not found."},
  }};
  for (const auto& r : kRows)
    if (r.code == result) return r.text;
  return u"Reason unknown.";
}

void TZoRTF::SaveControlStatus(const TDataSetArray& DataSets) {
  for (size_t i = 0; i < DataSets.size(); ++i) {
    FControlStatus[i] = DataSets[i]->ControlsDisabled();
    DataSets[i]->DisableControls();
  }
}

void TZoRTF::RestoreControlStatus(const TDataSetArray& DataSets) {
  for (size_t i = 0; i < DataSets.size(); ++i) {
    if (i < FControlStatus.size() && FControlStatus[i])
      DataSets[i]->DisableControls();
    else
      DataSets[i]->EnableControls();
  }
}

// Runs `run` between freezing and restoring the datasets' controls. Any failure is recorded as the
// outcome, the controls are restored, and the failure is raised again: the platform's exceptions
// with their message, and whatever an event handler or user function may throw besides.
template <class Run>
void TZoRTF::RunGuarded(const TDataSetArray& DataSets, Run&& run) {
  FExecuteSuccessful = true;
  FLastErrMsg = u"No errors.";
  FLastErrorPlace = TZoErrorPlace{};
  auto failed = [&](const String& message) {
    FUseStream = false;
    FExecuteSuccessful = false;
    FLastErrMsg = message;
    if (FDisableControls) {
      try {
        RestoreControlStatus(DataSets);
      } catch (...) {
        // The run's own failure is what the caller must see.
      }
    }
  };
  try {
    if (FDisableControls) {
      FControlStatus.assign(DataSets.size(), false);
      SaveControlStatus(DataSets);
    }
    run();
    if (FOnFinished) FOnFinished(this);
    if (FDisableControls) RestoreControlStatus(DataSets);
  } catch (const Exception& e) {
    failed(e.Message());
    throw;
  } catch (const std::exception& e) {
    failed(Utf8ToString(e.what()));
    throw;
  } catch (...) {
    failed(u"Unknown error");
    throw;
  }
}

void TZoRTF::Execute(const TDataSetArray& DataSets) {
  FUseStream = false;
  RunGuarded(DataSets, [&] { RunReport(DataSets); });
}

void TZoRTF::ExecuteOpen(const TDataSetArray& DataSets, int ShowCmd) {
  FUseStream = false;
  RunGuarded(DataSets, [&] {
    RunReport(DataSets);
    uintptr_t result = ShellOpenFile(FOutFile, ShowCmd);
    if (result <= 32)
      throw EIOError(u"Failed to open report results. Error message: " + ShellResultText(result));
  });
}

void TZoRTF::ExecuteStream(const TDataSetArray& DataSets, TStream& Stream) {
  FOutStream = &Stream;
  FUseStream = true;
  RunGuarded(DataSets, [&] {
    RunReport(DataSets);
    FUseStream = false;
  });
}

void TZoRTF::RunReport(const TDataSetArray& DataSets) {
  BeginRun(DataSets);
  ProcessTemplate();
}

void TZoRTF::BeginRun(const TDataSetArray& DataSets) {
  FExecute = true;
  FPass.Begin(DataSets);
  FMachine.ResetIifNumbers();
}

}  // namespace zortf
