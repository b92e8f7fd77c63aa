// PDF output of render and batch: the command line LibreOffice gets, names from data that never
// pass through a shell, the one line when LibreOffice is missing or fails, nothing left behind,
// and real PDF documents with the pages poppler counts where LibreOffice is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "libreoffice.h"
#include "run_zortf.h"

using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or removes it, for nullopt) for the zortf runs of one test.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, since the pointer from getenv may no
  // longer hold it afterwards. A variable that was not set leaves old_ empty, which the destructor
  // tells apart from one set to an empty text.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // Two objects for the same name must end in reverse order of their creation, as locals of one
  // test do; otherwise the value of the inner one would stay set.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A stand-in for soffice: records its arguments, one a line, in args.log beside it (in one write,
// as two may run at once), and "converts"
// by copying the document to <outdir>/<stem>.pdf.
constexpr const char* kCopyingSoffice =
    "#!/bin/sh\n"
    "args=$(for a in \"$@\"; do printf '%s\\n' \"$a\"; done)\n"
    "printf '%s\\n' \"$args\" >> \"$(dirname \"$0\")/args.log\"\n"
    "out=; prev=\n"
    "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
    "cp \"$a\" \"$out/$(basename \"$a\" .rtf).pdf\"\n";

constexpr const char* kFailingSoffice =
    "#!/bin/sh\n"
    "echo 'Error: source file could not be loaded' >&2\n"
    "exit 1\n";

class Pdf : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"bin", "tmp", "out"}) fs::create_directory(dir_.path() / sub);
    // After C++ escaping the file holds \\Qr:OrderID\\, and the last tag is followed directly by
    // \par.
    WriteFile(dir_ / "template.rtf", "{\\rtf1\\ansi Order \\\\Qr:OrderID\\\\ for \\\\Qr:Customer\\\\\\par}");
    // The customers are chosen to do harm in a shell: a quote, an ampersand, a semicolon, $(touch
    // pwned) and backquotes. The doubled quote in O''Brien is SQL for a single one.
    ASSERT_EQ(BuildDatabase(dir_ / "db.sqlite",
                            "CREATE TABLE Orders (OrderID INTEGER, Customer TEXT);"
                            "INSERT INTO Orders VALUES (1, 'O''Brien & Co; $(touch pwned)'), (2, '\"x\" `id`');"),
              "");
  }
  void Soffice(const char* script) {
    WriteFile(dir_ / "bin/soffice", script);
    // The script needs its execute bit, or it could not be started as a program.
    fs::permissions(dir_.path() / "bin/soffice", fs::perms::owner_all);
  }
  ZortfResult Run(const std::vector<std::string>& args) { return RunZortf(args, dir_.path()); }
  std::vector<std::string> RenderArgs(const std::string& output) {
    return {"render", "template.rtf", "-o", output, "--db", "db.sqlite",
            "--query", "Qr=SELECT * FROM Orders WHERE OrderID = 1"};
  }
  // The two orders give two documents, and the braces in the pattern take their text from the
  // columns of the --each row.
  std::vector<std::string> BatchArgs(const std::string& pattern) {
    return {"batch", "template.rtf", "-o", pattern, "--db", "db.sqlite", "--each", "SELECT OrderID, Customer FROM Orders",
            "--query", "Qr=SELECT * FROM Orders WHERE OrderID = :OrderID", "-j", "2"};
  }

  TempDir dir_;
  // Declared after dir_ because its value is built from it; members are destroyed in reverse, so
  // TMPDIR is restored before the folder object goes.
  ScopedEnv tmp_{"TMPDIR", dir_ / "tmp"};
};

TEST_F(Pdf, LibreOfficeGetsTheDocumentWithoutAShell) {
  Soffice(kCopyingSoffice);
  ScopedEnv soffice("ZORTF_SOFFICE", dir_ / "bin/soffice");
  auto r = Run(BatchArgs("out/{Customer}.PDF"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FolderEntries(dir_.path() / "out"),
            (std::vector<std::string>{"\"x\" `id`.PDF", "O'Brien & Co; $(touch pwned).PDF"}));
  EXPECT_EQ(ReadFile(dir_ / "out/O'Brien & Co; $(touch pwned).PDF"),
            "{\\rtf1\\ansi Order \\lang0 1 for \\lang0 O'Brien & Co; $(touch pwned)\\par}");
  EXPECT_FALSE(fs::exists(dir_.path() / "pwned"));

  // Each conversion: a private profile, headless, into a private folder; the file names there are
  // zortf's own.
  std::vector<std::string> lines;
  std::string log = ReadFile(dir_ / "bin/args.log");
  for (size_t start = 0, end; start < log.size(); start = end + 1) {
    end = log.find('\n', start);
    lines.push_back(log.substr(start, end - start));
  }
  // Two conversions with eight arguments each, one a line.
  ASSERT_EQ(lines.size(), 16u) << log;
  // Either conversion may log first, so each group of eight is checked against its own folder.
  // Argument 6 is the value of --outdir, <folder>/pdf; cutting it at the last slash gives the
  // folder that the other arguments must share.
  for (size_t i = 0; i < lines.size(); i += 8) {
    const std::string folder = lines[i + 6].substr(0, lines[i + 6].rfind('/'));
    EXPECT_EQ(folder.rfind((dir_.path() / "tmp" / "zortf-pdf-").string(), 0), 0u) << folder;
    EXPECT_EQ(lines[i], "-env:UserInstallation=file://" + folder + "/profile");
    const auto call = lines.begin() + static_cast<std::ptrdiff_t>(i);
    EXPECT_EQ(std::vector<std::string>(call + 1, call + 8),
              (std::vector<std::string>{"--headless", "--norestore", "--convert-to", "pdf", "--outdir", folder + "/pdf",
                                        folder + "/document.rtf"}));
  }
  // The private folders are gone.
  EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
}

TEST_F(Pdf, OneLineWhenLibreOfficeIsMissingOrFails) {
  {
    // Neither on PATH nor where ZORTF_SOFFICE says.
    ScopedEnv path("PATH", dir_ / "bin");
    // With the variable unset only PATH is left, and it names bin, which is still empty because
    // Soffice is first called after this block.
    ScopedEnv none("ZORTF_SOFFICE", std::nullopt);
    for (const auto& args : {RenderArgs("out/one.pdf"), BatchArgs("out/{OrderID}.pdf")}) {
      auto r = Run(args);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "zortf: writing PDF needs LibreOffice (soffice), which is not installed\n");
    }
    // This hides the unset variable for the rest of the block; on leaving, it is unset again first
    // and then gets the value from before the test.
    ScopedEnv missing("ZORTF_SOFFICE", dir_ / "bin/none");
    EXPECT_EQ(Run(RenderArgs("out/one.pdf")).err, "zortf: writing PDF needs LibreOffice (soffice), which is not installed\n");
  }
  Soffice(kFailingSoffice);
  ScopedEnv failing("ZORTF_SOFFICE", dir_ / "bin/soffice");
  auto render = Run(RenderArgs("out/one.pdf"));
  // A failed conversion ends with 1, while a missing LibreOffice above ends with 2.
  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err,
            "zortf: LibreOffice (soffice) did not convert the document to PDF: Error: source file could not be "
            "loaded\n");
  auto batch = Run(BatchArgs("out/{OrderID}.pdf"));
  EXPECT_EQ(batch.status, 1);
  // Batch goes on after the first failure and names each output; the lines are expected in row
  // order even with two jobs.
  EXPECT_EQ(batch.err,
            "zortf: out/1.pdf: LibreOffice (soffice) did not convert the document to PDF: Error: source file could "
            "not be loaded\n"
            "zortf: out/2.pdf: LibreOffice (soffice) did not convert the document to PDF: Error: source file could "
            "not be loaded\n");
  // No output, no temporary file beside it, no private folder.
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), std::vector<std::string>{});
  EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
}

// Returns the page count, or -1 when pdfinfo fails or prints no "Pages:" line. The path goes
// through a shell in single quotes, so it must not contain one itself.
int PdfPages(const fs::path& pdf) {
  const fs::path info = pdf.string() + ".info";
  if (std::system(("pdfinfo '" + pdf.string() + "' > '" + info.string() + "' 2>&1").c_str()) != 0) return -1;
  const std::string text = ReadFile(info);
  fs::remove(info);
  const size_t at = text.find("Pages:");
  // The label is six characters long; stoi skips the blanks after it and stops at the line end, so
  // "Pages:   3" gives 3.
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 6));
}

TEST(PdfLibreOffice, RenderAndBatchWritePdfDocuments) {
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  fs::create_directory(dir.path() / "tmp");
  fs::create_directory(dir.path() / "out");
  ScopedEnv tmp("TMPDIR", dir / "tmp");
  // Unset so that zortf has to find the installed soffice by itself.
  ScopedEnv soffice("ZORTF_SOFFICE", std::nullopt);
  const fs::path letters = SourceRoot() / "tests" / "golden" / "scan_letters_page";
  auto r = RunZortf({"render", (letters / "template.rtf").string(), "-o", "letters.pdf", "--csv",
                     "C=" + (letters / "customers.csv").string()},
                    dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PdfPages(dir.path() / "letters.pdf"), std::stoi(ReadFile(letters / "expected-pages")));

  const fs::path examples = SourceRoot() / "examples";
  ASSERT_EQ(BuildDatabase(dir / "northwind.sqlite", ReadFile(examples / "northwind_sample.sql")), "");
  auto batch = RunZortf({"batch", (examples / "NW_Invoice_2.rtf").string(), "--db", "northwind.sqlite", "--each",
                         "SELECT OrderID FROM Orders ORDER BY OrderID LIMIT 3", "-o", "out/Invoice_{OrderID}.pdf",
                         "--query", "Qr=@" + (examples / "Qr.sql").string(), "--query",
                         "Qr2=@" + (examples / "Qr2.sql").string(), "-j", "2"},
                        dir.path());
  ASSERT_EQ(batch.status, 0) << batch.err;
  // The names are listed before PdfPages puts its .info files into the same folder, so those are
  // not counted.
  const std::vector<std::string> names = FolderEntries(dir.path() / "out");
  ASSERT_EQ(names.size(), 3u);
  for (const auto& name : names) {
    EXPECT_TRUE(name.starts_with("Invoice_") && name.ends_with(".pdf")) << name;
    EXPECT_EQ(PdfPages(dir.path() / "out" / name), 1) << name;
  }
  // Checked after both runs, so it covers the private folders of render as well as batch.
  EXPECT_EQ(FolderEntries(dir.path() / "tmp"), std::vector<std::string>{});
}

}  // namespace
