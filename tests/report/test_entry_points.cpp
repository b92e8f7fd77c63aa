// Running a report: dataset aliases, the outcome of a run, the datasets' controls, the output
// sinks and the temporary file, opening the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/mem_dataset.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

const std::string kPlainRtf = "{\\rtf1\\ansi\r\n{\\fonttbl{\\f0 Arial;}}\r\n\\f0 Hello\\par\r\n}";

std::unique_ptr<TMemDataSet> DataSet(const char16_t* name) {
  return std::make_unique<TMemDataSet>(name, std::vector<TColumnDef>{{u"ID", TFieldType::ftInteger}});
}

// Exposes the alias lookup of a run in progress.
class AliasProbe : public TZoRTF {
 public:
  std::vector<String> aliases;
  std::vector<int> found;

 protected:
  void ProcessTemplate() override {
    for (const auto& a : aliases) found.push_back(DataSetIndex(a));
    TZoRTF::ProcessTemplate();
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class EntryPoints : public ::testing::Test {
 protected:
  int TempFileCount() const {
    return static_cast<int>(std::distance(fs::directory_iterator(tmp_.path()), fs::directory_iterator()));
  }
  // Made first, so that it does not lie in the temporary folder the runs use.
  zortf_test::TempDir out_;
  zortf_test::TempDirAsTmp tmp_;
};

TEST_F(EntryPoints, AliasesResolveByNameThenBySingleLetterPosition) {
  auto qr = DataSet(u"Qr"), qr2 = DataSet(u"Qr2");
  AliasProbe r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.aliases = {u"qr", u"  QR2 ", u"QR", u"A", u"B", u"C", u"Zz", u"", u"   ", u"Qr:Name", u"Z", u"b"};
  r.Execute({qr.get(), qr2.get()});
  EXPECT_EQ(r.found, (std::vector<int>{0, 1, 0, 0, 1, 2, -1, -1, -1, -1, 25, 1}));
}

TEST_F(EntryPoints, DatasetNamedWithOneLetterWinsOverPosition) {
  auto b = DataSet(u"B"), a = DataSet(u"a");
  AliasProbe r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.aliases = {u"B", u"A", u"b", u"C"};
  r.Execute({b.get(), a.get()});
  EXPECT_EQ(r.found, (std::vector<int>{0, 1, 0, 2}));
}

TEST_F(EntryPoints, WithoutDatasetsOnlySingleLettersResolve) {
  AliasProbe r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.aliases = {u"Qr", u"A", u"D", u"QR2"};
  r.Execute({});
  EXPECT_EQ(r.found, (std::vector<int>{-1, 0, 3, -1}));
}

TEST_F(EntryPoints, SuccessfulRunWritesTheTemplateAndRaisesOnFinishedOnce) {
  std::string in = out_ / "in.rtf", out = out_ / "out.rtf";
  WriteFile(in, kPlainRtf);
  WriteFile(out, "old output");
  TZoRTF r;
  int finished = 0;
  TObject* sender = nullptr;
  r.SetOnFinished([&](TObject* s) {
    ++finished;
    sender = s;
  });
  r.SetInFile(Utf8ToString(in));
  r.SetOutFile(Utf8ToString(out));
  r.Execute({});
  EXPECT_EQ(ReadFile(out), kPlainRtf) << "a template without tags is copied byte for byte";
  EXPECT_TRUE(r.ExecuteSuccessful());
  EXPECT_EQ(r.LastErrMsg(), u"No errors.");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(sender, &r);
  EXPECT_EQ(TempFileCount(), 0) << "the temporary file is deleted";
  EXPECT_FALSE(r.Executing());
}

TEST_F(EntryPoints, TemplateThatIsNotRtfFailsAndKeepsTheOldOutput) {
  const std::string rejected[] = {"\xEF\xBB\xBF{\\rtf1 x}", " {\\rtf1 x}", "{\\RTF1 x}", "{\\rt", ""};
  for (const auto& bytes : rejected) {
    std::string in = out_ / "in.rtf", out = out_ / "out.rtf";
    WriteFile(in, bytes);
    WriteFile(out, "old output");
    auto qr = DataSet(u"Qr");
    TZoRTF r;
    int finished = 0;
    r.SetOnFinished([&](TObject*) { ++finished; });
    r.SetInFile(Utf8ToString(in));
    r.SetOutFile(Utf8ToString(out));
    EXPECT_THROW_MSG(r.Execute({qr.get()}), EBadRtfFormat, u"Template is not RTF file.");
    EXPECT_FALSE(r.ExecuteSuccessful());
    EXPECT_EQ(r.LastErrMsg(), u"Template is not RTF file.");
    EXPECT_EQ(qr->DisableCount(), 0) << "controls restored";
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ReadFile(out), "old output");
    EXPECT_FALSE(r.Executing());
  }
}

TEST_F(EntryPoints, ControlsAreFrozenDuringTheRunAndRestoredAfter) {
  auto qr = DataSet(u"Qr"), qr2 = DataSet(u"Qr2");
  qr2->DisableControls();  // already frozen by the application
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  std::vector<int> during;
  r.SetOnFinished([&](TObject*) { during = {qr->DisableCount(), qr2->DisableCount()}; });
  r.Execute({qr.get(), qr2.get()});
  EXPECT_EQ(during, (std::vector<int>{1, 2}));
  // One that was frozen before the run stays frozen, one level deeper; the other follows its data again.
  EXPECT_EQ(qr->DisableCount(), 0);
  EXPECT_EQ(qr2->DisableCount(), 3);
}

TEST_F(EntryPoints, WithDisableControlsOffNoDatasetIsTouched) {
  auto qr = DataSet(u"Qr");
  int changes = 0;
  qr->AddObserver([&] { ++changes; }, nullptr);
  TZoRTF r;
  r.SetDisableControls(false);
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.Execute({qr.get()});
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(qr->DisableCount(), 0);
}

TEST_F(EntryPoints, FailureInOnFinishedIsReportedAsAFailedRun) {
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.SetOnFinished([](TObject*) { throw EIOError(u"handler failed"); });
  EXPECT_THROW_MSG(r.Execute({}), EIOError, u"handler failed");
  EXPECT_FALSE(r.ExecuteSuccessful());
  EXPECT_EQ(r.LastErrMsg(), u"handler failed");
}

// A handler may throw what it likes: the run is still a failed one and the controls come back.
TEST_F(EntryPoints, AForeignExceptionFromAHandlerIsAFailedRun) {
  auto qr = DataSet(u"Qr");
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.SetOnFinished([](TObject*) { throw std::runtime_error("lookup table missing"); });
  EXPECT_THROW(r.Execute({qr.get()}), std::runtime_error);
  EXPECT_FALSE(r.ExecuteSuccessful());
  EXPECT_EQ(r.LastErrMsg(), u"lookup table missing");
  EXPECT_EQ(qr->DisableCount(), 0);
  r.SetOnFinished([](TObject*) { throw 42; });
  EXPECT_ANY_THROW(r.Execute({qr.get()}));
  EXPECT_FALSE(r.ExecuteSuccessful());
  EXPECT_EQ(r.LastErrMsg(), u"Unknown error");
  EXPECT_EQ(qr->DisableCount(), 0);
}

TEST_F(EntryPoints, NextRunResetsTheOutcome) {
  TZoRTF r;
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.SetInFile(Utf8ToString(out_ / "missing.rtf"));
  EXPECT_THROW_MSG(r.Execute({}), EIOError, u"Can't read file " + Utf8ToString(out_ / "missing.rtf"));
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.Execute({});
  EXPECT_TRUE(r.ExecuteSuccessful());
  EXPECT_EQ(r.LastErrMsg(), u"No errors.");
}

TEST_F(EntryPoints, FullDiskIsAFailedRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(u"/dev/full");
  EXPECT_THROW_MSG(r.Execute({}), EWriteError, u"Stream write error");
  EXPECT_FALSE(r.ExecuteSuccessful());
  EXPECT_TRUE(fs::exists("/dev/full"));
  EXPECT_EQ(TempFileCount(), 0);
}

TEST_F(EntryPoints, DirectoryAsTemplateIsAShortRead) {
  TZoRTF r;
  r.SetOutFile(Utf8ToString(out_ / "out.rtf"));
  r.SetInFile(Utf8ToString(out_.path().string()));
  EXPECT_THROW_MSG(r.Execute({}), EIOError,
                   u"Can't read report template from file: " + Utf8ToString(out_.path().string()));
}

// A caller's stream that looks at the temporary directory while the final copy writes into it.
template <class Base>
class WatchingStream : public Base {
 public:
  template <class... A>
  explicit WatchingStream(const fs::path& tmp, A&&... a) : Base(std::forward<A>(a)...), tmp_(tmp) {}
  int64_t Write(const void* buffer, int64_t count) override {
    for (const auto& e : fs::directory_iterator(tmp_)) seen.push_back(e.path().filename().string());
    return Base::Write(buffer, count);
  }
  std::vector<std::string> seen;

 private:
  fs::path tmp_;
};

TEST_F(EntryPoints, MemoryStreamGetsTheDocumentWithoutATemporaryFile) {
  WatchingStream<TMemoryStream> s(tmp_.path());
  std::string trailing(kPlainRtf.size() + 10, 'x');
  s.WriteBytes(trailing);
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "never.rtf"));
  r.ExecuteStream({}, s);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(std::string(s.View()), kPlainRtf + std::string(10, 'x')) << "bytes beyond the document stay";
  EXPECT_TRUE(s.seen.empty());
  EXPECT_FALSE(fs::exists(out_ / "never.rtf"));
}

TEST_F(EntryPoints, FileStreamGetsTheDocumentThroughATemporaryFile) {
  std::string path = out_ / "caller.rtf";
  WatchingStream<TFileStream> s(tmp_.path(), Utf8ToString(path), TFileMode::fmCreate);
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  r.SetOutFile(Utf8ToString(out_ / "never.rtf"));
  r.ExecuteStream({}, s);
  EXPECT_EQ(s.Position(), 0);
  ASSERT_FALSE(s.seen.empty());
  EXPECT_EQ(s.seen[0].substr(0, 3), "zor");
  EXPECT_EQ(TempFileCount(), 0) << "deleted at the end of the run";
  EXPECT_EQ(ReadFile(path), kPlainRtf);
}

TEST_F(EntryPoints, BufferIsReadTwiceWithoutTouchingInFile) {
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  for (int run = 0; run < 2; ++run) {
    TMemoryStream s;
    r.ExecuteStream({}, s);
    EXPECT_EQ(std::string(s.View()), kPlainRtf);
  }
  EXPECT_EQ(r.InFile(), u"");
}

class BufferDuringRun : public TZoRTF {
 protected:
  void ProcessTemplate() override {
    SetTemplateBuffer(ByteArray(std::string_view("{\\rtf other}")), 12);
  }
};

TEST_F(EntryPoints, NewTemplateBufferDuringARunIsRefused) {
  BufferDuringRun r;
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  EXPECT_THROW_MSG(r.Execute({}), EIOError, u"Can't set template while executing report");
  EXPECT_EQ(r.Lent(), static_cast<int>(kPlainRtf.size())) << "the old template stays";
}

class FixedShellResult : public TZoRTF {
 public:
  uintptr_t result = 42;
  String opened;
  uintptr_t ShellOpenFile(const String& FileName, int) override {
    opened = FileName;
    return result;
  }
};

TEST_F(EntryPoints, FailedOpenOfTheResultIsAnErrorWithTheShellText) {
  struct Row {
    uintptr_t code;
    const char16_t* text;
  };
  const Row rows[] = {
      {31, u"There is no application associated with the given filename extension."},
      {2, u"The specified file was not found."},
      {0, u"The operating system is out of memory or resources."},
      {32, u"The specified dynamic-link library was not found."},
      {1, u"Reason unknown."},
      {4, u"Reason unknown."},
  };
  for (const auto& row : rows) {
    auto qr = DataSet(u"Qr");
    FixedShellResult r;
    r.result = row.code;
    std::string out = out_ / "result.xyz";
    r.SetOutFile(Utf8ToString(out));
    r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
    int finished = 0;
    r.SetOnFinished([&](TObject*) { ++finished; });
    EXPECT_THROW_MSG(r.ExecuteOpen({qr.get()}, 5), EIOError,
                     String(u"Failed to open report results. Error message: ") + row.text);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(r.ExecuteSuccessful());
    EXPECT_EQ(qr->DisableCount(), 0);
    EXPECT_EQ(ReadFile(out), kPlainRtf) << "the report file stays";
  }
}

TEST_F(EntryPoints, SuccessfulOpenRaisesOnFinished) {
  FixedShellResult r;
  std::string out = out_ / "result.rtf";
  r.SetOutFile(Utf8ToString(out));
  r.SetTemplateBuffer(ByteArray(std::string_view(kPlainRtf)), static_cast<int>(kPlainRtf.size()));
  int finished = 0;
  r.SetOnFinished([&](TObject*) { ++finished; });
  r.ExecuteOpen({}, 5);
  EXPECT_EQ(r.opened, Utf8ToString(out));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(r.ExecuteSuccessful());
}

}  // namespace
