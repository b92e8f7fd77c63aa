// Real-world RTF documents that no one here wrote, inserted as fragments into a small document:
// the merged document keeps its groups balanced and LibreOffice finds the fragment's text in it.
// Mutated copies of them end in bounded time without crashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "corpus_files.h"
#include "libreoffice.h"
#include "platform/codepage.h"
#include "render_support.h"
#include "test_support.h"

using namespace zortf;
namespace fs = std::filesystem;

namespace {

using zortf_test::CorpusDir;
using zortf_test::CorpusFiles;

// The document a fragment goes into: in a paragraph, or in a table cell.
constexpr std::string_view kInParagraph =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
    "\\pard\\plain\\f0 Before: \\\\FRTF(Fragment)\\\\ :After\\par}";
constexpr std::string_view kInCell =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0 Table:\\par"
    "\\trowd\\cellx5000\\pard\\intbl \\\\FRTF(Fragment)\\\\\\cell\\row\\pard :After\\par}";

std::string Merge(std::string_view document, std::string_view fragment) {
  TZoRTF r;
  r.CreateVar(u"Fragment", AnsiToString(fragment));
  return zortf_test::Render(r, document);
}

// Whether the document's groups balance: its first group closes at its end, and no brace closes a
// group before that. Escaped braces, the two bytes after "\'" and the data of "\binN" are text.
bool Balanced(std::string_view rtf) {
  int depth = 0;
  size_t i = 0;
  while (i < rtf.size()) {
    const char c = rtf[i++];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return false;
      if (depth == 0) return rtf.find_first_not_of("\r\n", i) == std::string_view::npos;
    } else if (c == '\\' && i < rtf.size()) {
      const char n = rtf[i];
      if (n == '\'') {
        i += 3;
      } else if (std::isalpha(static_cast<unsigned char>(n))) {
        size_t end = i;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const bool bin = rtf.substr(i, end - i) == "bin";
        i = end;
        int64_t count = 0;
        while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])))
          count = std::min<int64_t>(count * 10 + (rtf[i++] - '0'), 1 << 30);
        if (bin && count > 0) {
          if (i < rtf.size() && rtf[i] == ' ') ++i;
          i += static_cast<size_t>(count);
        }
      } else {
        ++i;
      }
    }
  }
  return false;
}

TEST(FragmentCorpus, TheBalanceCheck) {
  struct Case {
    std::string_view rtf;
    bool balanced;
  } cases[] = {
      {"{\\rtf1 a}", true},
      {"{\\rtf1 {a}{b}}\r\n", true},
      {"{\\rtf1 \\{\\}\\\\}", true},
      {"{\\rtf1 \\'7b\\'{{}", true},
      {"{\\rtf1 \\bin3 }}}}", true},
      {"{\\rtf1 a", false},
      {"{\\rtf1 a}}", false},
      {"{\\rtf1 a}{b}", false},
      {"{\\rtf1 \\\\}}", false},
      {"{\\rtf1 \\bin1 }}}", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Balanced(c.rtf), c.balanced) << c.rtf;
}

TEST(FragmentCorpus, EveryMergedDocumentKeepsItsGroupsBalanced) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  for (const auto& file : files) {
    const std::string fragment = zortf_test::ReadText(file);
    for (std::string_view document : {kInParagraph, kInCell}) {
      std::string out;
      try {
        out = Merge(document, fragment);
      } catch (const Exception& e) {
        ADD_FAILURE() << file << ": " << e.what();
        continue;
      }
      EXPECT_TRUE(Balanced(out)) << file;
      EXPECT_NE(out.find(":After"), std::string::npos) << file;
    }
  }
}

// The words of a text (UTF-8): runs of letters and digits; list bullets and other signs are none.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (i < length) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(text.data(), i, length, c);
    if (c >= 0 && u_isalnum(c)) {
      word.append(text, static_cast<size_t>(start), static_cast<size_t>(i - start));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// Whether the fragment's text can be read as the document reads its own: the merger leaves out
// "\ansicpg", so bytes of another code page read as the document's; and it does not know
// "\footnote", so footnotes land in the body, where LibreOffice may move text around them.
bool ReadsAsTheDocument(const std::string& fragment) {
  const size_t cp = fragment.find("\\ansicpg");
  const bool otherCodePage = cp != std::string::npos && fragment.compare(cp + 8, 4, "1252") != 0;
  return !otherCodePage && fragment.find("\\footnote") == std::string::npos;
}

TEST(FragmentCorpus, LibreOfficeFindsTheFragmentsTextInTheMergedDocument) {
  if (!zortf_test::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  zortf_test::TempDir dir;
  const std::vector<std::pair<std::string, std::string_view>> variants{{"paragraph", kInParagraph}, {"cell", kInCell}};
  std::map<std::string, std::vector<fs::path>> written;
  for (const auto& [name, document] : variants) fs::create_directories(dir.path() / name);
  fs::create_directories(dir.path() / "fragment");
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string fragment = zortf_test::ReadText(files[i]);
    const std::string file = "d" + std::to_string(i) + ".rtf";
    std::ofstream(dir.path() / "fragment" / file, std::ios::binary) << fragment;
    written["fragment"].push_back(dir.path() / "fragment" / file);
    for (const auto& [name, document] : variants) {
      std::ofstream(dir.path() / name / file, std::ios::binary) << Merge(document, fragment);
      written[name].push_back(dir.path() / name / file);
    }
  }
  for (const auto& [name, paths] : written)
    ASSERT_TRUE(zortf_test::ConvertToText(paths, dir.path() / (name + "-text"), dir.path() / "profile"));
  int compared = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string txt = "d" + std::to_string(i) + ".txt";
    const std::vector<std::string> words = Words(zortf_test::ReadText(dir.path() / "fragment-text" / txt));
    const bool comparable = ReadsAsTheDocument(zortf_test::ReadText(files[i]));
    for (const auto& [name, document] : variants) {
      const fs::path out = dir.path() / (name + "-text") / txt;
      ASSERT_TRUE(fs::exists(out)) << files[i] << " in a " << name << ": LibreOffice did not open the document";
      const std::string text = zortf_test::ReadText(out);
      EXPECT_NE(text.find(":After"), std::string::npos) << files[i] << " in a " << name;
      if (!comparable) continue;
      // List numbers and field results that LibreOffice computes from tables the merger leaves
      // out may go; the words of the text stay.
      size_t found = 0;
      for (const auto& w : words) found += text.find(w) != std::string::npos ? 1 : 0;
      EXPECT_GE(found * 10, words.size() * 9) << files[i] << " in a " << name << ": " << found << " of " << words.size()
                                              << " words";
      ++compared;
    }
  }
  RecordProperty("compared", compared);
}

// Mutated copies of the corpus documents (cut short, braces, backslashes and NUL bytes put in,
// bytes changed, removed and repeated, huge "\bin" counts): every one is merged into a document
// whose groups balance, or ends the run with the conversion error of a number that is none.
TEST(FragmentCorpus, MutatedFragmentsEndWithoutHarm) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  const std::vector<std::string> pieces{"{", "}", "\\", std::string(1, '\0'), "\\*", "\\'", "\\bin99999999999 ",
                                        "\\bin5 ", "{\\*\\x ", "{\\fonttbl{\\f", "{\\colortbl;", "{\\stylesheet{\\s",
                                        "\\par ", "\\|", "\\\n", "\\f", "{\\pict ", "\\BIN3 ", "{\\header "};
  std::mt19937 random(20240515);
  auto below = [&random](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  constexpr size_t kMaxBytes = 64 * 1024;
  int merged = 0, failed = 0;
  for (const auto& file : files) {
    std::string original = zortf_test::ReadText(file);
    if (original.size() > kMaxBytes) original.resize(kMaxBytes);
    for (int round = 0; round < 8; ++round) {
      std::string m = original;
      for (size_t edits = 1 + below(4); edits > 0; --edits) {
        const size_t at = below(m.size() + 1);
        switch (below(5)) {
          case 0: m.resize(at); break;
          case 1: m.insert(at, pieces[below(pieces.size())]); break;
          case 2:
            if (at < m.size()) m[at] = static_cast<char>(below(256));
            break;
          case 3: m.erase(at, below(64)); break;
          default: m.insert(at, m.substr(at, below(256))); break;
        }
      }
      std::string out;
      try {
        out = Merge(round % 2 ? kInCell : kInParagraph, m);
      } catch (const EConvertError&) {
        ++failed;
        continue;
      }
      EXPECT_TRUE(Balanced(out)) << file << ", round " << round;
      ++merged;
    }
  }
  RecordProperty("merged", merged);
  RecordProperty("conversion_errors", failed);
  EXPECT_GT(merged, failed);
}

}  // namespace
