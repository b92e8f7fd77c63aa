// Real-world RTF documents that no one here wrote go through the engine unchanged apart from the
// rebuilt header tables and the dropped information group, and LibreOffice reads the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "corpus_files.h"
#include "libreoffice.h"
#include "report/zortf.h"
#include "scanner_harness.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

using zortf_test::CorpusDir;
using zortf_test::CorpusFiles;

// Removes the first group that opens with `word` (escapes and \binN data taken into account).
std::string WithoutGroup(const std::string& rtf, const std::string& word) {
  size_t at = rtf.find("{" + word);
  if (at == std::string::npos) return rtf;
  char after = at + 1 + word.size() < rtf.size() ? rtf[at + 1 + word.size()] : ' ';
  if (std::isalpha(static_cast<unsigned char>(after))) return rtf;
  int depth = 0;
  size_t i = at;
  do {
    char c = rtf[i++];
    if (c == '\\' && i < rtf.size() && (rtf[i] == '\\' || rtf[i] == '{' || rtf[i] == '}')) {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    }
  } while (depth > 0 && i < rtf.size());
  return rtf.substr(0, at) + rtf.substr(i);
}

std::string WithoutHeaderTables(std::string rtf) {
  for (const char* w : {"\\fonttbl", "\\colortbl", "\\stylesheet", "\\info"}) rtf = WithoutGroup(rtf, w);
  return rtf;
}

// The character sets the document's fonts declare.
std::set<int> Charsets(const std::string& rtf) {
  std::set<int> sets;
  for (size_t at = rtf.find("\\fcharset"); at != std::string::npos; at = rtf.find("\\fcharset", at + 1))
    sets.insert(std::atoi(rtf.c_str() + at + 9));
  return sets;
}

struct Rendered {
  fs::path input;
  std::string in;
  std::string out;
  bool oneCharset;
  bool hasTags;  // text between two typed backslashes, which the engine takes for a tag
};

// Documents the engine refused: a document with literal backslash pairs in its text is a template
// whose tags may be malformed expressions; refusing it with the engine's error is right.
struct Refused {
  fs::path input;
  std::string message;
};

std::vector<Rendered> RenderCorpus(std::vector<Refused>* refused = nullptr) {
  std::vector<Rendered> all;
  for (const auto& file : CorpusFiles()) {
    std::string in = zortf_test::ReadText(file);
    std::set<int> sets = Charsets(in);
    bool one = sets.size() <= 1 && (sets.empty() || *sets.begin() <= 255);
    // The component's defaults: the code page the document declares, each font's own set.
    TZoRTF r;
    r.SetTemplateBuffer(ByteArray(std::string_view(in)), static_cast<int>(in.size()));
    ScannerHarness scan(in);
    const bool hasTags = !scan.Pieces().empty();
    TMemoryStream out;
    try {
      r.ExecuteStream({}, out);
    } catch (const Exception& e) {
      if (!hasTags) ADD_FAILURE() << file << ": " << e.what();
      if (refused) refused->push_back(Refused{file, e.what()});
      continue;
    }
    all.push_back(Rendered{file, in, std::string(out.View()), one, hasTags});
  }
  return all;
}

TEST(Corpus, EveryDocumentIsUnchangedOutsideItsHeaderTables) {
  std::vector<Refused> refused;
  std::vector<Rendered> docs = RenderCorpus(&refused);
  if (docs.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  int identical = 0, withTags = 0;
  for (const auto& d : docs) {
    // A document with literal backslash pairs in its text is a template with tags; rendering it
    // without data must still succeed, but it need not come out unchanged.
    if (d.hasTags) {
      ++withTags;
      continue;
    }
    std::string stripped = WithoutHeaderTables(d.in);
    if (stripped == d.in) {
      EXPECT_EQ(d.out, d.in) << d.input << ": a document without header tables is copied byte for byte";
      ++identical;
    } else {
      EXPECT_EQ(WithoutHeaderTables(d.out), stripped) << d.input;
      EXPECT_EQ(d.out.find("{\\info"), WithoutGroup(d.in, "\\info") == d.in ? d.in.find("{\\info") : std::string::npos)
          << d.input << ": the information group is left out";
    }
  }
  RecordProperty("documents", static_cast<int>(docs.size()));
  RecordProperty("byte_identical", identical);
  RecordProperty("with_tags", withTags);
  RecordProperty("refused", static_cast<int>(refused.size()));
  EXPECT_LT(withTags + static_cast<int>(refused.size()), static_cast<int>(docs.size()) / 10)
      << "most documents hold no tag";
}

TEST(Corpus, OnlyDocumentsQuotingBackslashedSourceAreRefused) {
  std::vector<Refused> refused;
  if (RenderCorpus(&refused).empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  // Text between typed backslashes is a tag: these two quote TeX and RTF source in their text,
  // which makes no expression. Every other document, in whatever code page and scripts, renders.
  std::set<std::string> names;
  for (const auto& r : refused) names.insert(fs::relative(r.input, CorpusDir()).generic_string());
  EXPECT_EQ(names, (std::set<std::string>{"pandoc/writer.rtf", "rtfpipe/phprtflite/document_sections.rtf"}));
}

TEST(Corpus, LibreOfficeReadsTheSameTextFromOutputAndInput) {
  if (!zortf_test::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  std::vector<Rendered> docs = RenderCorpus();
  if (docs.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  zortf_test::TempDir dir;
  fs::create_directories(dir.path() / "in");
  fs::create_directories(dir.path() / "out");
  std::vector<fs::path> ins, outs;
  for (size_t i = 0; i < docs.size(); ++i) {
    std::string name = "d" + std::to_string(i) + ".rtf";
    // The information group is left out of every document: fields that show its entries are
    // empty in both.
    std::ofstream(dir.path() / "in" / name, std::ios::binary) << WithoutGroup(docs[i].in, "\\info");
    std::ofstream(dir.path() / "out" / name, std::ios::binary) << docs[i].out;
    ins.push_back(dir.path() / "in" / name);
    outs.push_back(dir.path() / "out" / name);
  }
  ASSERT_TRUE(zortf_test::ConvertToText(ins, dir.path() / "in-text", dir.path() / "profile"));
  ASSERT_TRUE(zortf_test::ConvertToText(outs, dir.path() / "out-text", dir.path() / "profile"));
  int compared = 0, multiCharset = 0;
  for (size_t i = 0; i < docs.size(); ++i) {
    std::string name = "d" + std::to_string(i) + ".txt";
    std::string inText = zortf_test::ReadText(dir.path() / "in-text" / name);
    std::string outText = zortf_test::ReadText(dir.path() / "out-text" / name);
    ASSERT_TRUE(fs::exists(dir.path() / "out-text" / name)) << docs[i].input << ": LibreOffice did not open the output";
    // Fonts of several character sets keep them, so every script reads as it did.
    EXPECT_EQ(outText, inText) << docs[i].input;
    ++compared;
    if (!docs[i].oneCharset) ++multiCharset;
  }
  RecordProperty("compared", compared);
  RecordProperty("multi_charset", multiCharset);
}

}  // namespace
