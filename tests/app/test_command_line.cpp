// invoice-report's command line: parsing it, and the scripted run that makes one invoice without
// the window, as a script runs the program.
#include <QProcess>

#include "app/command_line.h"
#include "app/qt_text.h"
#include "app_test_support.h"

namespace zortf_test {
namespace {

using zortf::EUsageError;
using zortf::ParseInvoiceCommandLine;

TEST(InvoiceCommandLine, ReadsTheScriptedRunsOptions) {
  struct Case {
    QStringList args;
    std::optional<int64_t> order;
    const char* db;
    const char* templateFile;
  };
  const Case cases[] = {
      {{}, std::nullopt, "", ""},
      {{"--order", "10248"}, 10248, "", ""},
      {{"--order", "10248", "--db", "/data/NWind.mdb"}, 10248, "/data/NWind.mdb", ""},
      {{"--template", "t.rtf", "--order", "7", "--db", "n.sqlite"}, 7, "n.sqlite", "t.rtf"},
  };
  for (const auto& c : cases) {
    auto line = ParseInvoiceCommandLine(c.args);
    EXPECT_EQ(line.order, c.order) << c.args.join(' ').toStdString();
    EXPECT_EQ(line.db, c.db);
    EXPECT_EQ(line.templateFile, c.templateFile);
    EXPECT_FALSE(line.help);
  }
  EXPECT_TRUE(ParseInvoiceCommandLine({"--help"}).help);
}

TEST(InvoiceCommandLine, RefusesWhatItCannotRun) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"--order"}, "--order needs a value"},
      {{"--order", "ten"}, "--order needs an order number, not 'ten'"},
      {{"--order", "0"}, "--order needs an order number, not '0'"},
      {{"--order", "-5"}, "--order needs an order number, not '-5'"},
      {{"--order", "1", "--db", ""}, "--db needs a file name"},
      {{"--db", "NWind.sqlite"}, "--db and --template go with --order"},
      {{"--template", "t.rtf"}, "--db and --template go with --order"},
      {{"--orders", "1"}, "unknown argument '--orders'"},
      {{"10248"}, "unknown argument '10248'"},
  };
  for (const auto& c : cases)
    EXPECT_THROW_MSG(ParseInvoiceCommandLine(c.args), EUsageError, c.message);
}

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs invoice-report in dir with the arguments; Qt's notes about its own set-up are left out of
// the error output.
Outcome RunInvoiceReport(const CurrentDir& dir, const QStringList& args) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dir.path().string()));
  p.start(INVOICE_REPORT_EXE, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  std::string err;
  for (const QByteArray& line : p.readAllStandardError().split('\n'))
    if (!line.isEmpty() && !line.startsWith("QStandardPaths:")) err += line.toStdString() + "\n";
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), err};
}

class ScriptedRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App(); }

  CurrentDir dir_;
  RecordingOpener opener_{dir_.path()};
  ScopedEnv openWith_{"ZORTF_OPEN", opener_.Program()};
};

TEST_F(ScriptedRun, MakesTheInvoiceOpensItAndPrintsItsPath) {
  std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir_ / "NWind.sqlite");
  WriteFile(dir_ / "NW_Invoice_2.rtf", kHeaderTemplate);
  Outcome o = RunInvoiceReport(dir_, {"--order", "10248"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out, (dir_ / "ZO_RTF_NW_Invoice_2_10248.doc") + "\n");
  EXPECT_NE(ReadFile(dir_ / "ZO_RTF_NW_Invoice_2_10248.doc").find("Brasserie \\'C9lo\\'EFse"), std::string::npos);
  EXPECT_EQ(opener_.Opened(), (std::vector<std::string>{"ZO_RTF_NW_Invoice_2_10248.doc"}));
}

TEST_F(ScriptedRun, TheExampleInvoiceShowsItsLogoEveryLineAndTheTotals) {
  std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir_ / "NWind.sqlite");
  // The template names its logo relative to itself, and is not in the folder the program runs in.
  std::filesystem::create_directory(dir_.path() / "templates");
  std::filesystem::copy_file(SourceFile("examples/NW_Invoice_2.rtf"), dir_ / "templates/NW_Invoice_2.rtf");
  std::filesystem::copy_file(SourceFile("examples/logo.bmp"), dir_ / "templates/logo.bmp");
  Outcome o = RunInvoiceReport(dir_, {"--order", "10248", "--template", "templates/NW_Invoice_2.rtf"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::string doc = ReadFile(dir_ / "ZO_RTF_NW_Invoice_2_10248.doc");
  EXPECT_EQ(doc.find("\\\\"), std::string::npos) << "a tag was left in the invoice";
  EXPECT_NE(doc.find("{\\pict"), std::string::npos);
  // The three order lines, each once, then the subtotal, the freight and the total due.
  size_t at = 0;
  for (const char* value : {"Aged Manchego", "417.60", "Sparkling Elderflower", "98.00", "Comt\\'E9 18 mois",
                            "161.50", "677.10", "32.38", "709.48"}) {
    at = doc.find(value, at);
    ASSERT_NE(at, std::string::npos) << value;
  }
  EXPECT_EQ(doc.find("Aged Manchego", doc.find("Aged Manchego") + 1), std::string::npos);
}

// The document keeps the text that stands for a picture that could not be loaded, but a script
// must learn that its invoice lacks the logo: the run says which file and why, and exits with 1.
TEST_F(ScriptedRun, FailsNamingTheLogoThatCannotBeLoaded) {
  struct Case {
    const char* name;
    const char* logo;  // the bytes of templates/logo.bmp, or none
    std::string err;
  };
  const Case cases[] = {
      {"missing", nullptr,
       "invoice-report: the picture logo.bmp that the template templates/NW_Invoice_2.rtf shows cannot be "
       "loaded: Cannot open file \"logo.bmp\". No such file or directory\n"},
      {"damaged", "BM not a bitmap",
       "invoice-report: the picture templates/logo.bmp that the template templates/NW_Invoice_2.rtf shows "
       "cannot be loaded: Invalid bitmap\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentDir dir;
    RecordingOpener opener(dir.path());
    ScopedEnv openWith("ZORTF_OPEN", opener.Program());
    std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir / "NWind.sqlite");
    std::filesystem::create_directory(dir.path() / "templates");
    std::filesystem::copy_file(SourceFile("examples/NW_Invoice_2.rtf"), dir / "templates/NW_Invoice_2.rtf");
    if (c.logo) WriteFile(dir / "templates/logo.bmp", c.logo);
    Outcome o = RunInvoiceReport(dir, {"--order", "10248", "--template", "templates/NW_Invoice_2.rtf"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(ReadFile(dir / "ZO_RTF_NW_Invoice_2_10248.doc").find("#Can't load file logo.bmp"), std::string::npos);
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"ZO_RTF_NW_Invoice_2_10248.doc"}));
  }
}

TEST_F(ScriptedRun, TakesTheDatabaseAndTheTemplateFromTheCommandLine) {
  std::string templ = dir_ / "lines.rtf";
  WriteFile(templ, kHeaderTemplate);
  Outcome o = RunInvoiceReport(dir_, {"--order", "10314", "--db", ZORTF_SAMPLE_DATABASE, "--template",
                                      QString::fromStdString(templ)});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out, (dir_ / "ZO_RTF_NW_Invoice_2_10314.doc") + "\n");
  EXPECT_NE(ReadFile(dir_ / "ZO_RTF_NW_Invoice_2_10314.doc").find("Warta Delikatesy"), std::string::npos);
}

TEST_F(ScriptedRun, SaysWhyNoInvoiceWasMade) {
  struct Case {
    const char* name;
    bool database;
    bool templ;
    QStringList args;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"no database", false, true, {"--order", "10248"}, 1,
       "invoice-report: neither NWind.sqlite nor NWind.mdb is in the current directory; name the database "
       "with --db FILE\n"},
      {"no template", true, false, {"--order", "10248"}, 1,
       "invoice-report: the template NW_Invoice_2.rtf is not in the current directory; name it with "
       "--template FILE\n"},
      {"no such order", true, true, {"--order", "99999"}, 1,
       "invoice-report: There is no order 99999 in NWind.sqlite.\n"},
      {"not a database", false, true, {"--order", "10248", "--db", "NW_Invoice_2.rtf"}, 1,
       "invoice-report: cannot open database NW_Invoice_2.rtf: file is not a database\n"},
      {"a bad option", true, true, {"--order", "x"}, 2,
       std::string("invoice-report: --order needs an order number, not 'x'\n") + zortf::kInvoiceUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentDir dir;
    if (c.database) std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir / "NWind.sqlite");
    if (c.templ) WriteFile(dir / "NW_Invoice_2.rtf", kHeaderTemplate);
    Outcome o = RunInvoiceReport(dir, c.args);
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
  }
  EXPECT_TRUE(opener_.Opened().empty());
}

}  // namespace
}  // namespace zortf_test
