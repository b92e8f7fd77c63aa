// The example programs of docs/embedding.md against what the document shows of them. The document
// marks each shown output with a comment, and the fenced block right after it is the exact text:
//   <!-- output of examples/embed/NAME.cpp [ARGS] -->        standard output; the program exits 0
//   <!-- error output of examples/embed/NAME.cpp [ARGS] -->  standard error, nothing on standard
//                                                            output; the program exits 1
//   <!-- from examples/embed/NAME.cpp -->                    code the source file holds verbatim
// Each output block is one test: the program (from the build) runs with ARGS in a folder that has
// the repository's examples/ and the sample database out/northwind_sample.sqlite, under the
// locale en_US.UTF-8.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_zortf.h"
#include "test_support.h"

namespace fs = std::filesystem;
using zortf_test::BuildDatabase;
using zortf_test::ReadFile;
using zortf_test::RunProgram;
using zortf_test::TempDir;
using zortf_test::ZortfResult;

namespace {

const fs::path kSourceRoot = ZORTF_SOURCE_ROOT;
const fs::path kDocument = kSourceRoot / "docs" / "embedding.md";
const fs::path kProgramsDir = ZORTF_EXAMPLES_DIR;
const std::string kSourcePrefix = "examples/embed/";

enum class BlockKind { kOutput, kErrorOutput, kExcerpt };

// One marked block of the document.
struct Block {
  BlockKind kind;
  std::string program;  // NAME, the file examples/embed/NAME.cpp
  std::vector<std::string> args;
  std::string text;  // the lines between the fences, each with its "\n"
  int line = 0;      // the marker's line in the document
  std::string testName;
};

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  return {std::istream_iterator<std::string>(in), {}};
}

// Reads a block's marker into `block`; false when the comment is no marker. A marker naming
// something else than examples/embed/NAME.cpp keeps that name whole, so that its test fails.
bool ParseMarker(const std::string& rest, Block& block) {
  static const std::pair<const char*, BlockKind> kKinds[] = {{"output of ", BlockKind::kOutput},
                                                             {"error output of ", BlockKind::kErrorOutput},
                                                             {"from ", BlockKind::kExcerpt}};
  for (const auto& [prefix, kind] : kKinds) {
    if (rest.rfind(prefix, 0) != 0) continue;
    std::vector<std::string> words = Words(rest.substr(std::string(prefix).size()));
    if (words.empty()) words.push_back("");
    block.kind = kind;
    block.program = words[0];
    if (block.program.starts_with(kSourcePrefix) && block.program.ends_with(".cpp"))
      block.program = block.program.substr(kSourcePrefix.size(), block.program.size() - kSourcePrefix.size() - 4);
    block.args.assign(words.begin() + 1, words.end());
    return true;
  }
  return false;
}

// A name that says which block a test compares: the program, "error" for standard error, and the
// arguments' letters and digits.
std::string TestName(const Block& b) {
  auto word = [](const std::string& w) {
    std::string out;
    for (char c : w) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
  };
  std::string name = word(b.program);
  if (b.kind == BlockKind::kErrorOutput) name += "_error";
  if (b.kind == BlockKind::kExcerpt) name += "_code";
  for (const std::string& a : b.args) name += "_" + word(a);
  return name;
}

// Every marked block of the document, in order. A marker must be followed by a fenced block;
// one that is not yields a block with the text "<no fenced block after the marker>".
std::vector<Block> ReadBlocks() {
  std::vector<Block> blocks;
  std::istringstream doc(ReadFile(kDocument));
  std::string line;
  int number = 0;
  while (std::getline(doc, line)) {
    ++number;
    if (!line.starts_with("<!-- ") || !line.ends_with(" -->")) continue;
    Block b;
    if (!ParseMarker(line.substr(5, line.size() - 9), b)) continue;
    b.line = number;
    std::string fence;
    while (std::getline(doc, fence) && fence.empty()) ++number;
    ++number;
    if (!fence.starts_with("```")) {
      b.text = "<no fenced block after the marker>";
    } else {
      while (std::getline(doc, line) && line != "```") {
        ++number;
        b.text += line + "\n";
      }
      ++number;
    }
    const std::string name = TestName(b);
    auto taken = [&](const std::string& n) {
      return std::any_of(blocks.begin(), blocks.end(), [&](const Block& o) { return o.testName == n; });
    };
    b.testName = name;
    for (int n = 2; taken(b.testName); ++n) b.testName = name + "_" + std::to_string(n);
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// The blocks that show what a program prints, or those that show its code.
std::vector<Block> Blocks(bool excerpts) {
  std::vector<Block> out;
  for (Block& b : ReadBlocks())
    if ((b.kind == BlockKind::kExcerpt) == excerpts) out.push_back(std::move(b));
  return out;
}

// How a test names its block in gtest's messages and listings.
void PrintTo(const Block& b, std::ostream* os) {
  *os << "examples/embed/" << b.program << ".cpp";
  for (const std::string& a : b.args) *os << ' ' << a;
}

// Runs `program` with `args` in the folder `cwd` under the locale en_US.UTF-8; standard input is
// empty.
ZortfResult RunExample(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, cwd, {"LC_ALL=en_US.UTF-8"});
}

// The folder the programs run in: the repository's examples/ and the sample database that
// scripts/demo.sh makes, out/northwind_sample.sqlite.
class ExampleFolder {
 public:
  ExampleFolder() {
    fs::create_directory_symlink(kSourceRoot / "examples", dir_.path() / "examples");
    fs::create_directory(dir_.path() / "out");
    error_ = BuildDatabase(dir_ / "out/northwind_sample.sqlite",
                           ReadFile(kSourceRoot / "examples" / "northwind_sample.sql"));
  }
  const fs::path& path() const { return dir_.path(); }
  // SQLite's error when the database could not be made, else "".
  const std::string& error() const { return error_; }

 private:
  TempDir dir_;
  std::string error_;
};

class DocumentedOutput : public ::testing::TestWithParam<Block> {};

TEST_P(DocumentedOutput, IsWhatTheProgramPrints) {
  const Block& b = GetParam();
  ExampleFolder folder;
  ASSERT_EQ(folder.error(), "");
  const ZortfResult r = RunExample(kProgramsDir / b.program, b.args, folder.path());
  const std::string where =
      "examples/embed/" + b.program + ".cpp, shown at docs/embedding.md:" + std::to_string(b.line);
  if (b.kind == BlockKind::kOutput) {
    EXPECT_EQ(r.status, 0) << where << "\nstandard error: " << r.err;
    EXPECT_EQ(r.out, b.text) << where;
    EXPECT_EQ(r.err, "") << where;
  } else {
    EXPECT_EQ(r.status, 1) << where;
    EXPECT_EQ(r.err, b.text) << where;
    EXPECT_EQ(r.out, "") << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Embedding, DocumentedOutput, ::testing::ValuesIn(Blocks(false)),
                         [](const ::testing::TestParamInfo<Block>& param) { return param.param.testName; });

TEST(Embedding, ShownCodeIsInItsSourceFile) {
  const std::vector<Block> excerpts = Blocks(true);
  EXPECT_FALSE(excerpts.empty());
  for (const Block& b : excerpts) {
    const std::string source = ReadFile(kSourceRoot / "examples" / "embed" / (b.program + ".cpp"));
    EXPECT_TRUE(source.find(b.text) != std::string::npos)
        << "the code shown at docs/embedding.md:" << b.line << " is not in examples/embed/" << b.program << ".cpp:\n"
        << b.text;
  }
}

TEST(Embedding, EveryProgramHasItsOutputShown) {
  std::set<std::string> shown;
  for (const Block& b : Blocks(false))
    if (b.kind == BlockKind::kOutput) shown.insert(b.program);
  for (const auto& e : fs::directory_iterator(kSourceRoot / "examples" / "embed")) {
    if (e.path().extension() != ".cpp") continue;
    EXPECT_TRUE(shown.contains(e.path().stem().string()))
        << "docs/embedding.md shows no output of examples/embed/" << e.path().filename().string();
  }
}

// The invoice the program writes is the document that the zortf command writes for the same order.
TEST(Embedding, TheInvoiceIsTheOneTheCommandWrites) {
  ExampleFolder folder;
  ASSERT_EQ(folder.error(), "");
  const ZortfResult program =
      RunExample(kProgramsDir / "sqlite_invoice", {"out/northwind_sample.sqlite", "10250"}, folder.path());
  ASSERT_EQ(program.status, 0) << program.err;
  const ZortfResult command = RunExample(ZORTF_EXE,
                                    {"render", "examples/NW_Invoice_2.rtf", "-o", "out/command_10250.rtf", "--db",
                                     "out/northwind_sample.sqlite", "--query", "Qr=@examples/Qr.sql", "--query",
                                     "Qr2=@examples/Qr2.sql", "--param", "OrderID=10250", "--lang", "1033"},
                                    folder.path());
  ASSERT_EQ(command.status, 0) << command.err;
  const std::string document = ReadFile(folder.path() / "out" / "invoice_10250.rtf");
  EXPECT_FALSE(document.empty());
  EXPECT_TRUE(document == ReadFile(folder.path() / "out" / "command_10250.rtf"))
      << "out/invoice_10250.rtf differs from what zortf render writes";
}

}  // namespace
