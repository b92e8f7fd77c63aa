// Documents that LibreOffice converts (PDF, DOCX, ODT) in render and batch: the type that the
// output's name asks for, the command line LibreOffice gets, a batch's documents converted a block
// at a time, names from data that never pass through a shell, the one line when LibreOffice is
// missing or fails, nothing left behind, and real documents where LibreOffice is installed.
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
  // A null from getenv leaves old_ empty, so a variable that was unset stays distinct from one set
  // to an empty string. The old value is copied into a string because a later setenv may overwrite
  // the memory getenv points to.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // Objects of one scope are destroyed in reverse order, so two of them on the same variable
  // unwind correctly: the later one puts back what the earlier one set, then the earlier one puts
  // back the value from before the test.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A stand-in for soffice: records its arguments, one a line, in args.log beside it (in one write,
// as two may run at once), and "converts" each document after --outdir DIR, in their order, by
// copying it to DIR/<stem>.<extension of --convert-to>. For a document that holds `refused` it
// runs `onRefused` instead.
std::string CopyingSoffice(const std::string& refused = {},
                           const std::string& onRefused = "echo 'Error: source file could not be loaded' >&2") {
  // For the document /x/rtf/1.rtf and the type pdf this copies to $out/1.pdf. The "converted" file
  // is thus the filled RTF itself, which lets a test compare the text of a .PDF output with plain
  // RTF.
  const std::string convert = "cp \"$a\" \"$out/$(basename \"$a\" .rtf).$ext\"";
  return "#!/bin/sh\n"
         "args=$(for a in \"$@\"; do printf '%s\\n' \"$a\"; done)\n"
         "printf '%s\\n' \"$args\" >> \"$(dirname \"$0\")/args.log\"\n"
         "out=; ext=; prev=\n"
         "for a in \"$@\"; do\n"
         "  if [ \"$prev\" = --convert-to ]; then ext=${a%%:*}\n"
         "  elif [ \"$prev\" = --outdir ]; then out=$a\n"
         "  elif [ -n \"$out\" ]; then\n" +
         (refused.empty() ? "    " + convert + "\n"
                          : "    if grep -q '" + refused + "' \"$a\"; then " + onRefused + "\n"
                            "    else " + convert + "; fi\n") +
         "  fi\n"
         "  prev=$a\n"
         "done\n";
}

constexpr const char* kFailingSoffice =
    "#!/bin/sh\n"
    "echo 'Error: source file could not be loaded' >&2\n"
    "exit 1\n";

// The runs of LibreOffice that args.log records, each the list of its arguments.
std::vector<std::vector<std::string>> SofficeCalls(const std::string& log) {
  // Relies on the line feed that the script's printf puts after each argument, and on no argument
  // holding one itself.
  std::vector<std::vector<std::string>> calls;
  for (size_t start = 0, end; start < log.size(); start = end + 1) {
    end = log.find('\n', start);
    const std::string line = log.substr(start, end - start);
    // The profile argument comes first on LibreOffice's command line, so it marks where one run
    // ends and the next begins, even when several runs have appended to the same log.
    if (line.starts_with("-env:")) calls.emplace_back();
    if (!calls.empty()) calls.back().push_back(line);
  }
  return calls;
}

// Gives each test a folder with bin for the fake soffice, tmp for zortf's private folders and out
// for the documents. As TMPDIR points into that folder, a test can prove that nothing was left
// behind by listing tmp.
class Converted : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"bin", "tmp", "out"}) fs::create_directory(dir_.path() / sub);
    WriteFile(dir_ / "template.rtf", "{\\rtf1\\ansi Order \\\\Qr:OrderID\\\\ for \\\\Qr:Customer\\\\\\par}");
    // The customers' names hold quotes, a semicolon, $(...) and backticks, all of which a shell
    // would act on. They end up both in the documents and, through {Customer}, in output names.
    // The doubled quote is SQL's escape, so the first name is O'Brien.
    ASSERT_EQ(BuildDatabase(dir_ / "db.sqlite",
                            "CREATE TABLE Orders (OrderID INTEGER, Customer TEXT);"
                            "INSERT INTO Orders VALUES (1, 'O''Brien & Co; $(touch pwned)'), (2, '\"x\" `id`');"),
              "");
  }
  // Removing the log first means that Calls() sees just the runs made since the script was
  // installed; call this again before each part of a test that counts runs. The script needs the
  // execute permission to be started as a program.
  void Soffice(const std::string& script) {
    fs::remove(dir_ / "bin/args.log");
    WriteFile(dir_ / "bin/soffice", script);
    fs::permissions(dir_.path() / "bin/soffice", fs::perms::owner_all);
  }
  ZortfResult Run(const std::vector<std::string>& args) { return RunZortf(args, dir_.path()); }
  // Renders order 1 alone, whose document must equal the one that a batch writes for the same
  // order.
  std::vector<std::string> RenderArgs(const std::string& output) {
    return {"render", "template.rtf", "-o", output, "--db", "db.sqlite",
            "--query", "Qr=SELECT * FROM Orders WHERE OrderID = 1"};
  }
  // The query after --each stands at index 7, and ADocumentLibreOfficeCannotReadFailsAlone
  // replaces it there, so keep the order of these arguments. :OrderID takes its value from the
  // batch's current row.
  std::vector<std::string> BatchArgs(const std::string& pattern, const std::string& jobs = "2") {
    return {"batch", "template.rtf", "-o", pattern, "--db", "db.sqlite", "--each", "SELECT OrderID, Customer FROM Orders",
            "--query", "Qr=SELECT * FROM Orders WHERE OrderID = :OrderID", "-j", jobs};
  }
  std::vector<std::vector<std::string>> Calls() { return SofficeCalls(ReadFile(dir_ / "bin/args.log")); }
  // The private folder of a run of LibreOffice, from its --outdir.
  std::string Folder(const std::vector<std::string>& call) {
    // Index 6 is the value of --outdir: the profile, --headless, --norestore, --convert-to, the
    // type and --outdir itself come before it. Cutting at the last slash turns F/out into F. A
    // call that is too short gives an empty string rather than an access past its end.
    const std::string outdir = call.size() > 6 ? call[6] : "";
    return outdir.substr(0, outdir.rfind('/'));
  }

  TempDir dir_;
  // Declared after dir_ because its value is built from dir_; it is also destroyed first, so
  // TMPDIR is restored before the folder object goes away.
  ScopedEnv tmp_{"TMPDIR", dir_ / "tmp"};
};

// The documents of a batch go to LibreOffice together; its arguments never pass through a shell,
// and the file names it sees are zortf's own.
TEST_F(Converted, LibreOfficeGetsTheDocumentsOfABlockWithoutAShell) {
  const std::string brien = "O'Brien & Co; $(touch pwned)";
  struct Case {
    std::string extension;
    std::string convertTo;
  };
  // The extensions mix letter cases on purpose: the type handed to LibreOffice is the same for any
  // case, while the output keeps its name as typed. DOCX also names an export filter after the
  // colon, which the script cuts off to get its extension.
  for (const Case& c : {Case{".PDF", "pdf"}, Case{".docx", "docx:MS Word 2007 XML"}, Case{".Odt", "odt"}}) {
    Soffice(CopyingSoffice());
    ScopedEnv soffice("ZORTF_SOFFICE", dir_ / "bin/soffice");
    fs::remove_all(dir_.path() / "out");
    fs::create_directory(dir_.path() / "out");
    // One worker, so that both documents fall into one block and a single run.
    auto r = Run(BatchArgs("out/{Customer}" + c.extension, "1"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FolderEntries(dir_.path() / "out"),
              (std::vector<std::string>{"\"x\" `id`" + c.extension, brien + c.extension}));
    EXPECT_EQ(ReadFile(dir_ / ("out/" + brien + c.extension)),
              "{\\rtf1\\ansi Order \\lang0 1 for \\lang0 O'Brien & Co; $(touch pwned)\\par}");
    // A shell that expanded the customer's name would have run touch and left this file in the
    // folder the command works in.
    EXPECT_FALSE(fs::exists(dir_.path() / "pwned"));

    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u) << c.extension;
    const std::string folder = Folder(calls[0]);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // what follows the prefix is left open.
    EXPECT_EQ(folder.rfind((dir_.path() / "tmp" / "zortf-convert-").string(), 0), 0u) << folder;
    // The documents are numbered 1.rtf and 2.rtf, so nothing from the data reaches this command
    // line, although the outputs carry the customers' names.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"-env:UserInstallation=file://" + folder + "/profile", "--headless",
                                                  "--norestore", "--convert-to", c.convertTo, "--outdir",
                                                  folder + "/out", folder + "/rtf/1.rtf", folder + "/rtf/2.rtf"}));

    // Installing the script again clears the log of the batch, so the run counted below is the
    // render's own.
    Soffice(CopyingSoffice());
    auto render = Run(RenderArgs("out/one" + c.extension));
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(ReadFile(dir_ / ("out/one" + c.extension)), ReadFile(dir_ / ("out/" + brien + c.extension)));
    const auto single = Calls();
    ASSERT_EQ(single.size(), 1u);
    // Skips the four arguments up to --convert-to, which the batch has already checked, and
    // compares the type, the folder and the one document.
    EXPECT_EQ(std::vector<std::string>(single[0].begin() + 4, single[0].end()),
              (std::vector<std::string>{c.convertTo, "--outdir", Folder(single[0]) + "/out",
                                        Folder(single[0]) + "/rtf/1.rtf"}));
    // The private folders are gone.
    EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
  }
}

// Workers convert side by side, each with a private folder and profile of its own.
TEST_F(Converted, EachWorkerHasItsOwnProfile) {
  Soffice(CopyingSoffice());
  ScopedEnv soffice("ZORTF_SOFFICE", dir_ / "bin/soffice");
  auto r = Run(BatchArgs("out/{OrderID}.pdf", "2"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), (std::vector<std::string>{"1.pdf", "2.pdf"}));
  // The log's order depends on which worker writes first, and one worker may take both documents.
  // The checks therefore count documents over all runs and compare folders as a set instead of
  // expecting a fixed list of calls.
  std::vector<std::string> folders, documents;
  for (const auto& call : Calls()) {
    const std::string folder = Folder(call);
    folders.push_back(folder);
    EXPECT_EQ(call[0], "-env:UserInstallation=file://" + folder + "/profile");
    // The documents follow the seven fixed arguments, at indexes 0 to 6.
    for (auto file = call.begin() + 7; file < call.end(); ++file) {
      EXPECT_EQ(file->rfind(folder + "/rtf/", 0), 0u) << *file;
      documents.push_back(*file);
    }
  }
  EXPECT_EQ(documents.size(), 2u);
  // std::unique finds only neighbouring duplicates, hence the sort. When it returns the old end,
  // no two runs shared a folder.
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(std::unique(folders.begin(), folders.end()), folders.end());
  EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
}

TEST_F(Converted, OneLineWhenLibreOfficeIsMissingOrFails) {
  {
    // Neither on PATH nor where ZORTF_SOFFICE says.
    ScopedEnv path("PATH", dir_ / "bin");
    // Nothing has called Soffice() yet, so bin is empty and the search on PATH finds no program
    // either.
    ScopedEnv none("ZORTF_SOFFICE", std::nullopt);
    for (const auto& args : {RenderArgs("out/one.pdf"), BatchArgs("out/{OrderID}.pdf")}) {
      auto r = Run(args);
      // Status 2 means that the command could not start its work; a conversion that was tried and
      // failed gives 1, as checked further down. A batch reports the missing program once, not
      // once for each document.
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "zortf: writing PDF needs LibreOffice (soffice), which is not installed\n");
    }
    ScopedEnv missing("ZORTF_SOFFICE", dir_ / "bin/none");
    EXPECT_EQ(Run(RenderArgs("out/one.pdf")).err, "zortf: writing PDF needs LibreOffice (soffice), which is not installed\n");
    EXPECT_EQ(Run(RenderArgs("out/one.docx")).err,
              "zortf: writing DOCX needs LibreOffice (soffice), which is not installed\n");
    EXPECT_EQ(Run(BatchArgs("out/{OrderID}.ODT")).err,
              "zortf: writing ODT needs LibreOffice (soffice), which is not installed\n");
  }
  // The block above has ended, so PATH and ZORTF_SOFFICE have their former values again before the
  // failing program is installed.
  Soffice(kFailingSoffice);
  ScopedEnv failing("ZORTF_SOFFICE", dir_ / "bin/soffice");
  auto render = Run(RenderArgs("out/one.pdf"));
  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err,
            "zortf: LibreOffice (soffice) did not convert the document to PDF: Error: source file could not be "
            "loaded\n");
  auto batch = Run(BatchArgs("out/{OrderID}.docx"));
  EXPECT_EQ(batch.status, 1);
  // Unlike render, a batch puts the output's name in front of each message. The lines are expected
  // in the order of the rows although two workers are used.
  EXPECT_EQ(batch.err,
            "zortf: out/1.docx: LibreOffice (soffice) did not convert the document to DOCX: Error: source file could "
            "not be loaded\n"
            "zortf: out/2.docx: LibreOffice (soffice) did not convert the document to DOCX: Error: source file could "
            "not be loaded\n");
  // No output, no temporary file beside it, no private folder.
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), std::vector<std::string>{});
  EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
}

// A document of a block that LibreOffice leaves unconverted, or that ends LibreOffice, is tried
// again alone and fails with its own message; the documents after it are converted together again,
// and the others of its block are written.
TEST_F(Converted, ADocumentLibreOfficeCannotReadFailsAlone) {
  struct Case {
    std::string onRefused;
    // The end of the expected message: what soffice printed, or how it ended when it printed
    // nothing.
    std::string why;
    std::vector<std::vector<std::string>> runs;  // the documents of each run of LibreOffice
  };
  // In the first case the script reports document 2 but goes on, so 1, 3 and 4 are converted and
  // only 2 runs again. In the second it kills itself at document 2: 1 is already converted, 2 is
  // tried alone, and 3 and 4, never reached, share a third run.
  const Case cases[] = {
      {"echo 'Error: source file could not be loaded' >&2", "Error: source file could not be loaded",
       {{"1", "2", "3", "4"}, {"2"}}},
      {"kill -KILL $$", "it was ended by signal 9", {{"1", "2", "3", "4"}, {"2"}, {"3", "4"}}},
  };
  for (const Case& c : cases) {
    // `id` occurs only in the customer's name of order 2, so this picks out document 2. The script
    // greps for it within single quotes, which keeps its shell from running the backticks.
    Soffice(CopyingSoffice("`id`", c.onRefused));
    ScopedEnv soffice("ZORTF_SOFFICE", dir_ / "bin/soffice");
    fs::remove_all(dir_.path() / "out");
    fs::create_directory(dir_.path() / "out");
    std::vector<std::string> args = BatchArgs("out/{OrderID}.pdf", "1");
    // Orders 3 and 4 exist only in this query, so Qr finds no row for them; their documents are
    // written all the same. ORDER BY fixes which document gets which number.
    args[7] = "SELECT OrderID, Customer FROM Orders UNION ALL SELECT 3, 'Cy' UNION ALL SELECT 4, 'Di' ORDER BY OrderID";
    auto r = Run(args);
    EXPECT_EQ(r.status, 1);
    // Document 2 fails in the shared run and again alone, yet it must be reported once.
    EXPECT_EQ(r.err, "zortf: out/2.pdf: LibreOffice (soffice) did not convert the document to PDF: " + c.why + "\n");
    EXPECT_EQ(FolderEntries(dir_.path() / "out"), (std::vector<std::string>{"1.pdf", "3.pdf", "4.pdf"}));
    const auto calls = Calls();
    // Has to stop the test on a mismatch, since the loop below indexes c.runs by the number of
    // calls.
    ASSERT_EQ(calls.size(), c.runs.size()) << c.why;
    for (size_t i = 0; i < calls.size(); ++i) {
      const std::string folder = Folder(calls[i]);
      std::vector<std::string> files;
      // A document keeps its number when it is tried again: the second run is given 2.rtf, not
      // 1.rtf.
      for (const std::string& n : c.runs[i]) files.push_back(folder + "/rtf/" + n + ".rtf");
      EXPECT_EQ(std::vector<std::string>(calls[i].begin() + 7, calls[i].end()), files) << c.why << ", run " << i;
    }
    EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
  }
}

// The type of document comes from the name's extension, in any letter case: .rtf, .doc and a name
// without one are RTF, never converted; any other extension stops the command before anything is
// made.
TEST_F(Converted, TheNameSaysTheTypeOfDocument) {
  // With a soffice that always fails, a status of 0 below shows that the document did not depend
  // on a conversion.
  Soffice(kFailingSoffice);
  ScopedEnv soffice("ZORTF_SOFFICE", dir_ / "bin/soffice");
  const std::string rtf = "{\\rtf1\\ansi Order \\lang0 1 for \\lang0 O'Brien & Co; $(touch pwned)\\par}";
  // A dot that begins the file name (.one) or stands in a folder's name (v1.2) does not start an
  // extension, so these count as names without one.
  for (const char* output : {"out/one.RTF", "out/one.doc", "out/one", "out/.one", "out/v1.2/one"}) {
    if (std::string(output) == "out/v1.2/one") fs::create_directory(dir_.path() / "out/v1.2");
    auto r = Run(RenderArgs(output));
    EXPECT_EQ(r.status, 0) << output << ": " << r.err;
    EXPECT_EQ(ReadFile(dir_ / output), rtf) << output;
  }
  // Starts from an empty folder again, so that the check after the loop catches anything a refused
  // command has made.
  fs::remove_all(dir_.path() / "out");
  fs::create_directory(dir_.path() / "out");

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string types = "; the types are .rtf, .doc, .pdf, .docx and .odt\n";
  // Only the last extension counts, so one.pdf.part is a .part and not a PDF; a name ending in a
  // dot has the extension "." and is refused too. The message repeats the extension in its own
  // letter case and a batch's pattern with its braces unfilled.
  const Case cases[] = {
      {RenderArgs("out/one.xyz"), "zortf: -o out/one.xyz: unknown document type .xyz" + types},
      {RenderArgs("out/one.TXT"), "zortf: -o out/one.TXT: unknown document type .TXT" + types},
      {RenderArgs("out/one.pdf.part"), "zortf: -o out/one.pdf.part: unknown document type .part" + types},
      {RenderArgs("out/one."), "zortf: -o out/one.: unknown document type ." + types},
      {BatchArgs("out/{OrderID}.xyz"), "zortf: -o out/{OrderID}.xyz: unknown document type .xyz" + types},
  };
  for (const auto& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(FolderEntries(dir_.path() / "out"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(dir_.path() / "bin/args.log"));
  EXPECT_EQ(FolderEntries(dir_.path() / "tmp"), std::vector<std::string>{});
}

// Lets pdfinfo write to a file beside the PDF and reads the count from there; -1 stands for a
// pdfinfo that failed or gave no page count. The path goes through a shell within single quotes,
// so it must not hold one itself.
int PdfPages(const fs::path& pdf) {
  const fs::path info = pdf.string() + ".info";
  if (std::system(("pdfinfo '" + pdf.string() + "' > '" + info.string() + "' 2>&1").c_str()) != 0) return -1;
  const std::string text = ReadFile(info);
  fs::remove(info);
  const size_t at = text.find("Pages:");
  // "Pages:" has six characters, and std::stoi skips the blanks that follow, so "Pages:   3" gives
  // 3.
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 6));
}

TEST(ConvertedLibreOffice, RenderAndBatchWritePdfDocuments) {
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  fs::create_directory(dir.path() / "tmp");
  fs::create_directory(dir.path() / "out");
  ScopedEnv tmp("TMPDIR", dir / "tmp");
  // Without the variable zortf has to find the installed LibreOffice by itself.
  ScopedEnv soffice("ZORTF_SOFFICE", std::nullopt);
  const fs::path letters = SourceRoot() / "tests" / "golden" / "scan_letters_page";
  auto r = RunZortf({"render", (letters / "template.rtf").string(), "-o", "letters.pdf", "--csv",
                     "C=" + (letters / "customers.csv").string()},
                    dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The count comes from the golden case's own file, so the PDF must have as many pages as that
  // case expects.
  EXPECT_EQ(PdfPages(dir.path() / "letters.pdf"), std::stoi(ReadFile(letters / "expected-pages")));

  const fs::path examples = SourceRoot() / "examples";
  ASSERT_EQ(BuildDatabase(dir / "northwind.sqlite", ReadFile(examples / "northwind_sample.sql")), "");
  auto batch = RunZortf({"batch", (examples / "NW_Invoice_2.rtf").string(), "--db", "northwind.sqlite", "--each",
                         "SELECT OrderID FROM Orders ORDER BY OrderID LIMIT 3", "-o", "out/Invoice_{OrderID}.pdf",
                         "--query", "Qr=@" + (examples / "Qr.sql").string(), "--query",
                         "Qr2=@" + (examples / "Qr2.sql").string(), "-j", "2"},
                        dir.path());
  ASSERT_EQ(batch.status, 0) << batch.err;
  // Listed before PdfPages runs, because that puts its .info files into the same folder for a
  // while.
  const std::vector<std::string> names = FolderEntries(dir.path() / "out");
  ASSERT_EQ(names.size(), 3u);
  for (const auto& name : names) {
    EXPECT_TRUE(name.starts_with("Invoice_") && name.ends_with(".pdf")) << name;
    EXPECT_EQ(PdfPages(dir.path() / "out" / name), 1) << name;
  }
  EXPECT_EQ(FolderEntries(dir.path() / "tmp"), std::vector<std::string>{});
}

// DOCX and ODT documents that LibreOffice reads back with the invoice's text: from render, and
// from a batch whose documents are converted in one run.
TEST(ConvertedLibreOffice, DocxAndOdtDocumentsHoldTheInvoice) {
  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  for (const char* sub : {"tmp", "out", "txt", "profile"}) fs::create_directory(dir.path() / sub);
  ScopedEnv tmp("TMPDIR", dir / "tmp");
  ScopedEnv soffice("ZORTF_SOFFICE", std::nullopt);
  const fs::path examples = SourceRoot() / "examples";
  ASSERT_EQ(BuildDatabase(dir / "northwind.sqlite", ReadFile(examples / "northwind_sample.sql")), "");
  const std::vector<std::string> data{"--db", "northwind.sqlite", "--query", "Qr=@" + (examples / "Qr.sql").string(),
                                      "--query", "Qr2=@" + (examples / "Qr2.sql").string()};
  // Takes the arguments by value, so each call appends the shared database and query options to a
  // copy of its own.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), data.begin(), data.end());
    return RunZortf(args, dir.path());
  };
  const std::string invoice = (examples / "NW_Invoice_2.rtf").string();
  for (const char* output : {"word.docx", "writer.odt"}) {
    // Gives the queries the OrderID that a batch would take from its row.
    auto r = run({"render", invoice, "-o", output, "--param", "OrderID=10248"});
    ASSERT_EQ(r.status, 0) << output << ": " << r.err;
  }
  auto batch = run({"batch", invoice, "--each", "SELECT OrderID FROM Orders ORDER BY OrderID LIMIT 3", "-o",
                    "out/Invoice_{OrderID}.DOCX", "-j", "1"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  const std::vector<std::string> names = FolderEntries(dir.path() / "out");
  ASSERT_EQ(names, (std::vector<std::string>{"Invoice_10248.DOCX", "Invoice_10249.DOCX", "Invoice_10250.DOCX"}));
  EXPECT_EQ(FolderEntries(dir.path() / "tmp"), std::vector<std::string>{});

  // A DOCX document is a zip archive with word/document.xml; an ODT one begins with its mimetype.
  std::vector<fs::path> documents{dir / "word.docx", dir / "writer.odt"};
  for (const auto& name : names) documents.push_back(dir.path() / "out" / name);
  for (const auto& document : documents) {
    const std::string bytes = ReadFile(document);
    EXPECT_TRUE(bytes.starts_with("PK\x03\x04")) << document;
    // A zip entry's fixed header is 30 bytes long and the entry's name follows it. The 47 bytes
    // are the name "mimetype" (8) and the type itself (39), which shows that this entry comes
    // first and is stored uncompressed. In a DOCX the name word/document.xml is readable too, as
    // zip compresses contents but not names.
    if (document.extension() == ".odt")
      EXPECT_EQ(bytes.substr(30, 47), "mimetypeapplication/vnd.oasis.opendocument.text");
    else
      EXPECT_NE(bytes.find("word/document.xml"), std::string::npos) << document;
  }
  // The text files are named after the documents' stems, so the stems must differ even though the
  // documents come from different folders.
  ASSERT_TRUE(ConvertToText(documents, dir / "txt", dir / "profile"));
  for (const char* stem : {"word", "writer"}) {
    const std::string text = ReadText(dir.path() / "txt" / (std::string(stem) + ".txt"));
    // The line feeds on both sides demand a whole line, not a part of one. The accented letters
    // are written as UTF-8 bytes, so the check does not depend on the encoding of the source.
    for (const char* line : {"\nINVOICE\n", "\nBrasserie \xC3\x89lo\xC3\xAFse\n", "\nComt\xC3\xA9 18 mois\n",
                             "\nPayment is due by 01.08.1996. Please quote invoice no. 10248 with your payment.\n"})
      EXPECT_NE(text.find(line), std::string::npos) << stem << " lacks " << line << " in:\n" << text;
  }
  // Each document must quote the number in its own name, which would show documents of the shared
  // run being swapped.
  for (const char* id : {"10248", "10249", "10250"}) {
    const std::string text = ReadText(dir.path() / "txt" / ("Invoice_" + std::string(id) + ".txt"));
    EXPECT_NE(text.find("Please quote invoice no. " + std::string(id) + " with your payment."), std::string::npos)
        << id << ":\n" << text;
  }
}

}  // namespace
