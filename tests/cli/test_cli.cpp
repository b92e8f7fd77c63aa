// The zortf command run as a user runs it: exit statuses, messages, where the document goes, what a
// failed run leaves behind, and the invoice example opened by LibreOffice.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "libreoffice.h"
#include "run_zortf.h"

using namespace zortf_test;
namespace fs = std::filesystem;

namespace {

const std::string kPlain =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
    "\\pard\\f0\\fs22 Plain.\\par\n}\n";

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "template.rtf", kPlain);
    WriteFile(dir_ / "not.rtf", "plain text\n");
    WriteFile(dir_ / "people.csv", "Name,City\nAnn,Oslo\n");
    ASSERT_EQ(BuildDatabase(dir_ / "db.sqlite",
                            "CREATE TABLE People (Name TEXT, City TEXT); INSERT INTO People VALUES ('Ann', 'Oslo');"
                            "CREATE TABLE Dates (d DATETIME); INSERT INTO Dates VALUES ('bad');"),
              "");
  }
  ZortfResult Run(const std::vector<std::string>& args) { return RunZortf(args, dir_.path()); }

  TempDir dir_;
};

TEST_F(Cli, HelpAndVersion) {
  auto help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage:\n  zortf render TEMPLATE -o OUTPUT [data] [settings]", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("  --option NAME             wmf-compatible, hex-graphics,"), std::string::npos);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(Run({"render", "--help"}).out, help.out);
  auto version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zortf 0.1.0\n");
}

TEST_F(Cli, UsageErrorsExitWithTwoAndOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{}, "zortf: a command is needed: render, check, inspect or batch (zortf --help tells more)\n"},
      {{"print", "template.rtf"}, "zortf: unexpected argument 'print'\n"},
      {{"render", "template.rtf"}, "zortf: render needs -o OUTPUT (- for standard output)\n"},
      {{"render", "-o", "out.rtf"}, "zortf: the template file is missing\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--fast"}, "zortf: unknown option --fast (zortf --help lists them)\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--dataset", "Qr"},
       "zortf: unknown option --dataset (zortf --help lists them)\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--query", "Qr=SELECT 1"},
       "zortf: --query needs --db FILE, the database it runs on\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--csv", "people.csv"},
       "zortf: --csv expects ALIAS=FILE, not 'people.csv'\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--csv", "=people.csv"},
       "zortf: --csv expects ALIAS=FILE, not '=people.csv'\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--csv", "Qr:x=people.csv"},
       "zortf: --csv: the dataset alias 'Qr:x' may hold only letters, digits and _\n"},
      {{"check", "template.rtf", "--dataset", "A", "--csv", "a=people.csv"},
       "zortf: the dataset alias a is given twice\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--param", "OrderID"},
       "zortf: --param expects NAME=VALUE, not 'OrderID'\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--param", "a=1", "--param", "A=2"},
       "zortf: the parameter A is given twice\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "Total"},
       "zortf: --var expects NAME=VALUE or NAME:TYPE=VALUE, not 'Total'\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "Total:number=12,5"},
       "zortf: --var Total:number=12,5: '12,5' is not a number\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "Paid:bool=perhaps"},
       "zortf: --var Paid:bool=perhaps: 'perhaps' is not true or false\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "Due:date=31.01.2013"},
       "zortf: --var Due:date=31.01.2013: '31.01.2013' is not a date written YYYY-MM-DD\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "Due:date=2013-02-30"},
       "zortf: --var Due:date=2013-02-30: '2013-02-30' is not a date written YYYY-MM-DD\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "X:money=1"},
       "zortf: --var X:money=1: unknown type 'money'; the types are number, bool and date\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--var", "x=1", "--var", "X:number=2"},
       "zortf: the variable X is given twice\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--option", "fast"},
       "zortf: --option fast: unknown option; the options are wmf-compatible, hex-graphics, clear-missed-fields, "
       "no-dot-as-colon, numeric-clear-zero, keep-frtf-par, process-form-fields\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--codepage", "1234"},
       "zortf: --codepage 1234: Code page 1234 is not a Windows ANSI code page (874, 932, 936, 949, 950, 1250 to 1258)\n"},
      {{"render", "template.rtf", "-o", "out.rtf", "--lang", "70000"},
       "zortf: --lang: Value 70000 not in range 0 to 65535\n"},
      {{"render", "template.rtf", "-o", "nofolder/out.rtf"},
       "zortf: cannot write nofolder/out.rtf: the folder nofolder does not exist\n"},
      {{"render", "template.rtf", "-o", "."}, "zortf: cannot write .: it is a folder\n"},
      {{"render", "missing.rtf", "-o", "out.rtf"}, "zortf: cannot read template missing.rtf: No such file or directory\n"},
      {{"check", "missing.rtf"}, "zortf: cannot read template missing.rtf: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.rtf"));
}

TEST_F(Cli, DataSourceErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--csv", "P=none.csv"}, "zortf: cannot read none.csv: No such file or directory\n"},
      {{"--json", "P=none.json"}, "zortf: cannot read none.json: No such file or directory\n"},
      {{"--db", "none.sqlite", "--query", "Q=SELECT 1"},
       "zortf: cannot open database none.sqlite: No such file or directory\n"},
      {{"--db", "people.csv", "--query", "Q=SELECT 1"}, "zortf: cannot open database people.csv: file is not a database\n"},
      {{"--db", "db.sqlite", "--query", "Q=@none.sql"}, "zortf: cannot read none.sql: No such file or directory\n"},
      {{"--db", "db.sqlite", "--query", "Q=SELECT * FROM People WHERE Name = :Name"},
       "zortf: query Q: no value given for parameter :Name\n"},
      // A device is refused before it is read: it may never end.
      {{"--csv", "P=/dev/zero"}, "zortf: cannot read /dev/zero: it is a device, not a file\n"},
      {{"--json", "P=/dev/zero"}, "zortf: cannot read /dev/zero: it is a device, not a file\n"},
      {{"--db", "db.sqlite", "--query", "Q=@/dev/zero"}, "zortf: cannot read /dev/zero: it is a device, not a file\n"},
      {{"--db", "/dev/zero", "--query", "Q=SELECT 1"}, "zortf: cannot open database /dev/zero: it is a device, not a file\n"},
      // The limits of what is read, each at a size the file goes beyond.
      {{"--db", "db.sqlite", "--query", "Q=@people.csv", "--max-query-file", "10"},
       "zortf: Query file people.csv of more than 10 bytes: beyond the limit of 10 (setting --max-query-file)\n"},
      {{"--csv", "P=people.csv", "--max-csv-field", "3"},
       "zortf: people.csv, line 1: a field of more than 3 bytes: beyond the limit of 3 (setting --max-csv-field)\n"},
      {{"--json", "P=people.csv", "--max-json", "10"},
       "zortf: JSON file people.csv of more than 10 bytes: beyond the limit of 10 (setting --max-json)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"render", "template.rtf", "-o", "out.rtf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = Run(args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"db.sqlite", "not.rtf", "people.csv", "template.rtf"}));
}

// --max-output bounds the document, which is checked as it is written out (every 64 KiB): 20,000
// rows of about 16 bytes go beyond 1,000 bytes, and nothing is left; a higher bound lets them pass.
TEST_F(Cli, MaxOutputStopsALongerDocument) {
  WriteFile(dir_ / "rows.rtf", "{\\rtf1 \\\\SCAN(Q)\\\\\\\\Q:i\\\\ \\\\ENDSCAN\\\\}");
  const std::vector<std::string> rows{
      "render", "rows.rtf", "-o", "out.rtf", "--db", "db.sqlite", "--query",
      "Q=WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) SELECT i FROM n"};
  std::vector<std::string> args = rows;
  args.insert(args.end(), {"--max-output", "1000"});
  auto r = Run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, 17), "zortf: Output of ");
  EXPECT_NE(r.err.find(" bytes: beyond the limit of 1000 (setting MaxOutputSize)\n  at rows.rtf:1:"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.rtf"));
  args = rows;
  args.insert(args.end(), {"--max-output", "1000000"});
  r = Run(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(fs::file_size(dir_ / "out.rtf"), 65536u);
}

TEST_F(Cli, ParameterValuesAreIntegersOnlyWhenWrittenAsOne) {
  // The bad date is read, and fails, only when the parameter arrives as an integer.
  struct Case {
    const char* value;
    int status;
  };
  const Case cases[] = {{"42", 2}, {"-7", 2}, {"0", 2}, {"042", 0}, {"+42", 0}, {"4x", 0}, {"", 0},
                        {"9223372036854775808", 0}, {"-0", 0}};
  for (const auto& c : cases) {
    auto r = Run({"render", "template.rtf", "-o", "-", "--db", "db.sqlite", "--query",
                  "Q=SELECT d FROM Dates WHERE typeof(:v) = 'integer'", "--param", std::string("v=") + c.value});
    EXPECT_EQ(r.status, c.status) << c.value << ": " << r.err;
    if (c.status == 2) {
      EXPECT_EQ(r.err, "zortf: query Q, row 1, column d: the text 'bad' is not a date and time\n");
    }
  }
}

TEST_F(Cli, AParameterIsNeverPartOfTheSql) {
  auto r = Run({"render", "template.rtf", "-o", "out.rtf", "--db", "db.sqlite", "--query",
                "P=SELECT * FROM People WHERE Name = :Name", "--param", "Name=x'; DROP TABLE People; --"});
  EXPECT_EQ(r.status, 0) << r.err;
  auto still = Run({"render", "template.rtf", "-o", "-", "--db", "db.sqlite", "--query", "P=SELECT * FROM People"});
  EXPECT_EQ(still.status, 0) << still.err;
}

TEST_F(Cli, RendersToAFileOrToStandardOutput) {
  auto file = Run({"render", "template.rtf", "-o", "out.rtf", "--csv", "P=people.csv", "--option", "keep-frtf-par",
                   "--var", "Title=Invoice", "--var", "Total:number=12.50", "--var", "Paid:bool=yes", "--var",
                   "Due:date=2013-01-31", "--true", "Ja", "--false", "Nein", "--lang", "1031", "--charset", "0",
                   "--unicode", "--codepage", "1252", "--locale", "de_DE"});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(file.err, "");
  EXPECT_EQ(ReadFile(dir_ / "out.rtf"), kPlain);
  struct stat st {};
  ASSERT_EQ(stat((dir_ / "out.rtf").c_str(), &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  auto out = Run({"render", "template.rtf", "-o", "-"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, kPlain);
  EXPECT_EQ(out.err, "");
}

TEST_F(Cli, AFailedRunLeavesNoOutputAndKeepsAnOldOne) {
  auto r = Run({"render", "not.rtf", "-o", "out.rtf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zortf: Template is not RTF file.\n");
  EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"db.sqlite", "not.rtf", "people.csv", "template.rtf"}));

  WriteFile(dir_ / "old.rtf", "the previous document");
  EXPECT_EQ(Run({"render", "not.rtf", "-o", "old.rtf"}).status, 1);
  EXPECT_EQ(ReadFile(dir_ / "old.rtf"), "the previous document");

  auto stdoutRun = Run({"render", "not.rtf", "-o", "-"});
  EXPECT_EQ(stdoutRun.status, 1);
  EXPECT_EQ(stdoutRun.out, "");
}

TEST_F(Cli, TheTemplateIsNeverTheOutput) {
  fs::create_directory(dir_ / "sub");
  fs::create_symlink(dir_ / "template.rtf", dir_ / "link.rtf");
  for (const char* output : {"template.rtf", "./template.rtf", "sub/../template.rtf", "link.rtf"}) {
    auto r = Run({"render", "template.rtf", "-o", output});
    EXPECT_EQ(r.status, 2) << output;
    EXPECT_EQ(r.err, std::string("zortf: the output ") + output + " is the template itself; choose another output file\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "template.rtf"), kPlain);
}

// An output may only have a name of a document's type (or none): the inputs here have names
// without an extension, so that the output can name them.
TEST_F(Cli, NoInputIsEverTheOutput) {
  WriteFile(dir_ / "q", "SELECT Name FROM People");
  fs::copy_file(dir_ / "people.csv", dir_ / "people");
  fs::copy_file(dir_ / "db.sqlite", dir_ / "db");
  fs::create_symlink(dir_ / "db", dir_ / "db-link");
  const std::string database = ReadFile(dir_ / "db");
  const std::vector<std::string> data{"--db", "db", "--query", "Q=@q", "--csv", "P=people"};
  const std::pair<const char*, const char*> cases[] = {
      {"db", "the database of --db"},
      {"db-link", "the database of --db"},
      {"q", "the query file of --query Q"},
      {"./people", "the CSV file of --csv P"},
  };
  for (const auto& [output, what] : cases) {
    std::vector<std::string> args{"render", "template.rtf", "-o", output};
    args.insert(args.end(), data.begin(), data.end());
    auto r = Run(args);
    EXPECT_EQ(r.status, 2) << output;
    EXPECT_EQ(r.err, std::string("zortf: the output ") + output + " is " + what + "; choose another output file\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "q"), "SELECT Name FROM People");
  EXPECT_EQ(ReadFile(dir_ / "people"), "Name,City\nAnn,Oslo\n");
  EXPECT_EQ(ReadFile(dir_ / "db"), database);
  EXPECT_TRUE(fs::is_symlink(dir_ / "db-link"));

  // A picture is known to be read only once the run has read it: refused before the commit. The
  // output names it through a link, as a picture's name has a picture's extension.
  fs::copy_file(SourceRoot() / "examples/logo.bmp", dir_ / "logo.bmp");
  fs::create_symlink("logo.bmp", dir_ / "logo-link");
  WriteFile(dir_ / "picture.rtf", "{\\rtf1\\ansi \\\\FIMG('logo.bmp')\\\\\\par}");
  auto picture = Run({"render", "picture.rtf", "-o", "logo-link"});
  EXPECT_EQ(picture.status, 2);
  EXPECT_EQ(picture.err,
            "zortf: the output logo-link is the picture file logo.bmp that the report shows; choose another output "
            "file\n");
  EXPECT_EQ(ReadFile(dir_ / "logo.bmp"), ReadFile(SourceRoot() / "examples/logo.bmp"));
  EXPECT_EQ(FolderEntries(dir_.path()),
            (std::vector<std::string>{"db", "db-link", "db.sqlite", "logo-link", "logo.bmp", "not.rtf", "people",
                                      "people.csv", "picture.rtf", "q", "template.rtf"}));
}

// A picture named relative to the template is read from the current folder, else from beside the
// template; one found in neither stays a mistake in the document.
TEST_F(Cli, PicturesAreFoundBesideTheTemplate) {
  fs::create_directory(dir_ / "sub");
  fs::copy_file(SourceRoot() / "examples/logo.bmp", dir_ / "sub/logo.bmp");
  WriteFile(dir_ / "sub/picture.rtf", "{\\rtf1\\ansi \\\\FIMG('logo.bmp')\\\\|\\\\FIMG('none.bmp')\\\\\\par}");
  const ZortfResult beside = Run({"render", "sub/picture.rtf", "-o", "-"});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.out.find("{\\pict"), 12u) << beside.out.substr(0, 40);
  EXPECT_TRUE(beside.out.ends_with("}|#Can't load file none.bmp\\par}")) << beside.out.substr(beside.out.size() - 40);
  // Where the template is not, the current folder is still looked in.
  fs::copy_file(SourceRoot() / "examples/logo.bmp", dir_ / "logo.bmp");
  fs::remove(dir_ / "sub/logo.bmp");
  EXPECT_EQ(Run({"render", "sub/picture.rtf", "-o", "-"}).out, beside.out);
}

// A device or a pipe is written in place and stays what it is; a link is followed to its file,
// which is replaced, and stays a link; anything else is refused before the run.
TEST_F(Cli, OutputIntoPipesDevicesAndLinks) {
  const std::string fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadFile(fifo); });
  auto piped = Run({"render", "template.rtf", "-o", "pipe"});
  reader.join();
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(received, kPlain);
  EXPECT_TRUE(fs::is_fifo(fifo));

  EXPECT_EQ(Run({"render", "template.rtf", "-o", "/dev/null"}).status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  auto toStdout = Run({"render", "template.rtf", "-o", "/dev/stdout"});
  EXPECT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, kPlain);

  // A character device of our own, where the system lets us make one (the same numbers as /dev/null).
  if (mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(Run({"render", "template.rtf", "-o", "null"}).status, 0);
    EXPECT_TRUE(fs::is_character_file(dir_ / "null"));
    fs::remove(dir_ / "null");
  }

  fs::create_directory(dir_ / "docs");
  WriteFile(dir_ / "docs/real.rtf", "old");
  fs::create_symlink("docs/real.rtf", dir_ / "link.rtf");
  fs::create_symlink("docs/new.rtf", dir_ / "dangling.rtf");
  for (const char* link : {"link.rtf", "dangling.rtf"}) {
    auto r = Run({"render", "template.rtf", "-o", link});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link;
  }
  EXPECT_EQ(ReadFile(dir_ / "docs/real.rtf"), kPlain);
  EXPECT_EQ(ReadFile(dir_ / "docs/new.rtf"), kPlain);
  EXPECT_EQ(FolderEntries(dir_ / "docs"), (std::vector<std::string>{"new.rtf", "real.rtf"}));

  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir_ / "socket";
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  auto refused = Run({"render", "template.rtf", "-o", "socket"});
  close(sock);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "zortf: cannot write socket: it is neither a regular file, a character device nor a pipe\n");
}

// Into a pipe the document goes as it is copied, the same bytes as into a file.
TEST_F(Cli, StandardOutputThatIsAPipe) {
  const ZortfResult piped =
      RunProgram({"/bin/sh", "-c", "\"$0\" \"$@\" | cat", ZORTF_EXE, "render", "template.rtf", "-o", "-"}, dir_.path());
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, kPlain);
  EXPECT_EQ(piped.err, "");
}

TEST_F(Cli, StandardOutputLeavesOutfileDocAlone) {
  WriteFile(dir_ / "outfile.doc", "someone's document");
  auto r = Run({"render", "template.rtf", "-o", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(dir_ / "outfile.doc"), "someone's document");
}

TEST_F(Cli, CheckNeedsNoData) {
  auto ok = Run({"check", "template.rtf", "--dataset", "Qr", "--dataset", "Qr2"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "OK\n");
  auto bad = Run({"check", "not.rtf"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "zortf: Template is not RTF file.\n");
}

// Whatever a command writes to standard output, a write that fails (here on a full device) fails
// the run with the system's reason, and the files it made stay.
TEST_F(Cli, AFailedWriteToStandardOutputFailsTheRun) {
  const std::vector<std::vector<std::string>> commands = {
      {"inspect", "template.rtf", "--json"},
      {"check", "template.rtf"},
      {"render", "template.rtf", "-o", "-"},
      {"batch", "template.rtf", "--db", "db.sqlite", "--each", "SELECT Name FROM People", "-o", "out-{Name}.rtf"},
      {"--version"},
  };
  for (const auto& args : commands) {
    std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", ZORTF_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    const ZortfResult r = RunProgram(argv, dir_.path());
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "zortf: cannot write to standard output: No space left on device\n") << args[0];
  }
  EXPECT_EQ(ReadFile(dir_ / "out-Ann.rtf"), kPlain);
}

// A long failing tag is cut to its first sixty characters in its place, and so is every long
// stretch of it that the message repeats: the whole tag, or the expression inside a format call.
// A batch names its failed documents the same way.
TEST_F(Cli, ALongFailingTagIsCut) {
  std::string expression = "P:Missing";
  for (int i = 0; i < 100; ++i) expression += "+1";
  auto cut = [](const std::string& text) { return text.substr(0, 60) + "\u2026"; };
  const struct {
    std::string tag, message;
  } cases[] = {
      {expression, "Illegal function use: " + cut(expression) + " - dataset field Missing not found"},
      {"FFIX(" + expression + ",x)", "Illegal use of format function " + cut(expression) + " - cannot understand argument x"},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "long.rtf", "{\\rtf1\\ansi \\\\" + c.tag + "\\\\\\par}");
    const std::string place = "  at long.rtf:1:13 in tag \\" + cut(c.tag) + "\\\n";
    auto r = Run({"render", "long.rtf", "-o", "out.rtf", "--csv", "P=people.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zortf: " + c.message + "\n" + place);
    r = Run({"batch", "long.rtf", "--db", "db.sqlite", "--each", "SELECT Name FROM People", "-o", "out-{Name}.rtf",
             "--csv", "P=people.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zortf: out-Ann.rtf: " + c.message + "\n" + place);
  }
}

// A write the system refuses is told in its words, with what was being written: the output as
// named, or a temporary file in TMPDIR (here too large for the limit the shell sets on files).
TEST_F(Cli, AFailedWriteSaysWhatAndWhere) {
  auto full = Run({"render", "template.rtf", "-o", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "zortf: No space left on device writing /dev/full\n");

  TempDir tmp;
  WriteFile(dir_ / "big.rtf", "{\\rtf1\\ansi " + std::string(200000, 'y') + "\\par}");
  const ZortfResult tooLarge =
      RunProgram({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", ZORTF_EXE, "render", "big.rtf",
                  "-o", "out.rtf"},
                 dir_.path(), {"TMPDIR=" + tmp.path().string()});
  EXPECT_EQ(tooLarge.status, 1);
  EXPECT_EQ(tooLarge.err, "zortf: File too large writing a temporary file in " + tmp.path().string() + "\n");
  EXPECT_EQ(FolderEntries(tmp.path()), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(dir_ / "out.rtf"));
}

// The invoice example end to end: the sample database, the two query files and the template, as
// scripts/demo.sh renders them, and LibreOffice opening the result.
TEST(CliInvoice, RendersTheInvoiceForOrder10248) {
  TempDir dir;
  const fs::path examples = SourceRoot() / "examples";
  ASSERT_EQ(BuildDatabase(dir / "northwind.sqlite", ReadFile(examples / "northwind_sample.sql")), "");
  const std::string output = dir / "ZO_RTF_NW_Invoice_2_10248.doc";
  auto r = RunZortf({"render", (examples / "NW_Invoice_2.rtf").string(), "-o", output, "--db", "northwind.sqlite",
                     "--query", "Qr=@" + (examples / "Qr.sql").string(), "--query",
                     "Qr2=@" + (examples / "Qr2.sql").string(), "--param", "OrderID=10248", "--lang", "1033"},
                    dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::string document = ReadFile(output);
  EXPECT_EQ(document.rfind("{\\rtf1", 0), 0u);

  if (!LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  fs::create_directory(dir.path() / "txt");
  fs::copy_file(output, dir.path() / "invoice.rtf");
  ASSERT_TRUE(ConvertToText({dir.path() / "invoice.rtf"}, dir.path() / "txt", dir.path() / "profile"));
  std::string text = zortf_test::ReadText(dir.path() / "txt" / "invoice.txt");
  // Every tag was replaced.
  EXPECT_EQ(document.find("\\\\"), std::string::npos);
  // The header, one row per order line (product, id, unit price, quantity, discount, amount), the
  // subtotal that SUM collected in the scan, the freight line that IF kept, and the total.
  for (const char* expected :
       {"Northwind Traders", "INVOICE", "Brasserie \xC3\x89lo\xC3\xAFse", "Invoice no.", "10248\n04.07.1996\n01.08.1996",
        "Aged Manchego\n5\n34.80\n12\n0 %\n417.60\nSparkling Elderflower\n13\n9.80\n10\n0 %\n98.00\n"
        "Comt\xC3\xA9 18 mois\n30\n38.00\n5\n15 %\n161.50\n",
        "\tSubtotal\t677.10\n\tFreight\t32.38\n\tTotal due (USD)\t709.48\n", "Thank you for your business."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

// The map of the invoice lists exactly the fields of Qr and Qr2 that it uses, and the check of the
// invoice against the sample database finds nothing wrong.
TEST(CliInvoice, InspectListsTheFieldsTheInvoiceUses) {
  TempDir dir;
  const fs::path examples = SourceRoot() / "examples";
  auto r = RunZortf({"inspect", (examples / "NW_Invoice_2.rtf").string(), "--json"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  auto at = [&r](const std::string& key) {
    const size_t start = r.out.find("\"" + key + "\": [");
    EXPECT_NE(start, std::string::npos) << key;
    const size_t end = r.out.find(']', start);
    std::string list = r.out.substr(start, end - start);
    list.erase(std::remove_if(list.begin(), list.end(), [](char c) { return c == ' ' || c == '\n'; }), list.end());
    return list;
  };
  EXPECT_EQ(at("Qr"),
            "\"Qr\":[\"CompanyName\",\"Address\",\"PostalCode\",\"City\",\"Region\",\"Country\",\"CustomerID\","
            "\"ShipName\",\"ShipAddress\",\"ShipPostalCode\",\"ShipCity\",\"ShipRegion\",\"ShipCountry\",\"OrderID\","
            "\"OrderDate\",\"RequiredDate\",\"FirstName\",\"LastName\",\"Shp_CompanyName\",\"Freight\"");
  EXPECT_EQ(at("Qr2"),
            "\"Qr2\":[\"ExtPrice\",\"ProductName\",\"ProductID\",\"UnitPrice\",\"Quantity\",\"Discount\"");
  EXPECT_EQ(at("written"), "\"written\":[\"Total\"");
  EXPECT_EQ(r.out.find("\"error\""), std::string::npos) << r.out;

  ASSERT_EQ(BuildDatabase(dir / "northwind.sqlite", ReadFile(examples / "northwind_sample.sql")), "");
  auto check = RunZortf({"check", (examples / "NW_Invoice_2.rtf").string(), "--db", "northwind.sqlite", "--query",
                         "Qr=@" + (examples / "Qr.sql").string(), "--query", "Qr2=@" + (examples / "Qr2.sql").string(),
                         "--param", "OrderID=10248"},
                        dir.path());
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "OK\n");
}

}  // namespace
