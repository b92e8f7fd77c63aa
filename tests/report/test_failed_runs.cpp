// Nothing lost, nothing half-written: a run that fails while compiling, replaying or in its final
// copy leaves neither an output file nor a temporary file, and a caller's stream is untouched
// unless the failure came in the final copy itself.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A caller's stream that takes `room` bytes and refuses the rest, as a full disk would.
class FailingStream : public TStream {
 public:
  explicit FailingStream(int64_t room) : room_(room) {}
  int64_t Read(void* buffer, int64_t count) override { return inner_.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override {
    const int64_t n = std::max<int64_t>(0, std::min(count, room_ - inner_.Position()));
    return inner_.Write(buffer, n);
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }
  void SetSize(int64_t size) override { inner_.SetSize(size); }
  std::string_view View() const { return inner_.View(); }

 private:
  TMemoryStream inner_;
  int64_t room_;
};

class FailedRuns : public ::testing::Test {
 protected:
  bool NoTemporaryFile() const { return fs::is_empty(tmp_.path()); }
  // Made first, so that it does not lie in the temporary folder the runs use.
  zortf_test::TempDir out_;
  zortf_test::TempDirAsTmp tmp_;
};

// The message of the engine's exception that `run` raises; empty when it raises none.
template <class Run>
std::string FailureMessage(Run&& run) {
  try {
    run();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

struct FailingTemplate {
  const char* phase;
  std::string rtf;
  const char16_t* message;
};

// One template failing in the compile, one in the replay (after part of the document is written).
const FailingTemplate kFailing[] = {
    {"compile", "{\\rtf1\\ansi text \\\\IF(1=1)\\\\ never closed\\par}", u"Endif expected, but end of document found"},
    {"replay", "{\\rtf1\\ansi " + std::string(100000, 'x') + " \\\\1/(1-1)\\\\\\par}",
     u"Division by zero. Operation \"/\", expression 1/(1-1)"},
};

TEST_F(FailedRuns, FailureBeforeTheFinalCopyLeavesNoFileAndTheStreamAsItWas) {
  for (const auto& t : kFailing) {
    SCOPED_TRACE(t.phase);
    const std::string out = out_ / "out.rtf";
    WriteFile(out, "old output");
    TZoRTF r;
    r.SetTemplateBuffer(ByteArray(std::string_view(t.rtf)), static_cast<int>(t.rtf.size()));
    r.SetOutFile(Utf8ToString(out));
    EXPECT_EQ(FailureMessage([&] { r.Execute({}); }), zortf_test::Utf8(t.message));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(NoTemporaryFile());

    // A file stream of the caller's goes through a temporary file; a memory stream does not.
    const std::string callerPath = out_ / "caller.rtf";
    WriteFile(callerPath, "previous document");
    TFileStream file(Utf8ToString(callerPath), TFileMode::fmOpenReadWrite);
    file.SetPosition(4);
    TMemoryStream memory;
    memory.WriteBytes("previous document");
    memory.SetPosition(4);
    for (TStream* s : {static_cast<TStream*>(&file), static_cast<TStream*>(&memory)}) {
      EXPECT_EQ(FailureMessage([&] { r.ExecuteStream({}, *s); }), zortf_test::Utf8(t.message));
      EXPECT_EQ(s->Position(), 4);
      EXPECT_EQ(s->Size(), 17);
      EXPECT_TRUE(NoTemporaryFile());
    }
    EXPECT_EQ(memory.View(), "previous document");
    file.Flush();
    std::ifstream back(callerPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "previous document");
  }
}

TEST_F(FailedRuns, WriteErrorInTheFinalCopyToAStreamLeavesNoTemporaryFile) {
  const std::string rtf = "{\\rtf1\\ansi " + std::string(200000, 'y') + "\\par}";
  FailingStream s(1000);
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
  EXPECT_THROW_MSG(r.ExecuteStream({}, s), EWriteError, u"Stream write error");
  EXPECT_FALSE(r.ExecuteSuccessful());
  EXPECT_TRUE(NoTemporaryFile());
  EXPECT_EQ(s.View().size(), 1000u);
}

// The final copy inserts the font table the template declared; the temporary file holds only a
// mark for it. With the file size limit between the two sizes, only the final copy fails.
TEST_F(FailedRuns, WriteErrorInTheFinalCopyToOutFileLeavesNoPartialFile) {
  std::string fonts;
  for (int i = 0; i < 400; ++i) fonts += "{\\f" + std::to_string(i) + "\\fswiss Arial;}";
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl" + fonts + "}\\f0 short body\\par}";
  const std::string out = out_ / "out.rtf";
  TZoRTF r;
  r.SetTemplateBuffer(ByteArray(std::string_view(rtf)), static_cast<int>(rtf.size()));
  r.SetOutFile(Utf8ToString(out));

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    r.Execute({});
  } catch (const EWriteError& e) {
    threw = e.Message() == u"Stream write error";
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);

  EXPECT_TRUE(threw);
  EXPECT_FALSE(fs::exists(out)) << "the partial document is removed";
  EXPECT_TRUE(NoTemporaryFile());
  r.Execute({});
  EXPECT_GT(fs::file_size(out), 4096u) << "the same run succeeds without the limit";
}

}  // namespace
