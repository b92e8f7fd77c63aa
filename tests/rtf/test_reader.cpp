// The lexical reader of RTF, the group-end finder built on it, and the rules by which a template
// is read differently from RTF: bytes in, tokens out.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rtf/group_end.h"
#include "rtf/quote_marks.h"
#include "rtf/reader.h"
#include "rtf/template_rules.h"

using namespace zortf::rtf;

namespace {

// One line per token: text in quotes; {n and }n with the depth after the brace; \name, its number
// and _ for a blank delimiter; symbols as written; hex and Unicode values; bin and its data. A
// fallback character of \uN is marked ~, a token cut short by the end !.
std::string Tokens(std::string_view rtf) {
  Reader reader(rtf);
  std::string out;
  for (;;) {
    const Token t = reader.Next();
    if (t.kind == TokenKind::kEnd) return out;
    if (!out.empty()) out += " | ";
    if (t.fallback) out += "~";
    switch (t.kind) {
      case TokenKind::kText: out += "\"" + std::string(rtf.substr(t.begin, t.end - t.begin)) + "\""; break;
      case TokenKind::kGroupOpen: out += "{" + std::to_string(t.depth); break;
      case TokenKind::kGroupClose: out += "}" + std::to_string(t.depth); break;
      case TokenKind::kControlWord:
        out += "\\" + std::string(t.name) + (t.hasNumber ? std::to_string(t.number) : "");
        out += t.blankDelimiter ? "_" : "";
        break;
      case TokenKind::kControlSymbol:
        out += t.value < 0 ? "\\" : "\\" + std::string(1, static_cast<char>(t.value));
        break;
      case TokenKind::kHexChar: out += "hex" + std::to_string(t.value); break;
      case TokenKind::kUnicode: out += "u" + std::to_string(t.value) + (t.blankDelimiter ? "_" : ""); break;
      case TokenKind::kBinary:
        out += "bin\"" + std::string(rtf.substr(t.dataBegin, t.dataEnd - t.dataBegin)) + "\"";
        break;
      case TokenKind::kEnd: break;
    }
    if (t.truncated) out += "!";
  }
}

struct TokenCase {
  const char* what;
  std::string_view rtf;
  std::string_view tokens;
};

TEST(Reader, ReadsTokensAsAnRtfReaderDoes) {
  const TokenCase cases[] = {
      // Control words: letters, a number, one blank taken as the delimiter.
      {"word and blank", "\\b text", "\\b_ | \"text\""},
      {"word with number", "\\fs24 x", "\\fs24_ | \"x\""},
      {"number ends at a non-digit", "\\fs24x", "\\fs24 | \"x\""},
      {"only one blank is the delimiter", "\\par  x", "\\par_ | \" x\""},
      {"negative number", "\\li-360 ", "\\li-360_"},
      {"a minus without digits is text", "\\b-x", "\\b | \"-x\""},
      {"a number beyond 32 bits is cut", "\\fs99999999999", "\\fs2147483647"},
      {"names are case-sensitive", "\\Par", "\\Par"},
      // Control symbols, hexadecimal bytes.
      {"symbols", "\\\\\\{\\}\\~\\-\\*", "\\\\ | \\{ | \\} | \\~ | \\- | \\*"},
      {"hex in either case", "\\'e9\\'E9", "hex233 | hex233"},
      {"hex that is none", "\\'zz", "hex-1"},
      {"hex cut short", "\\'e", "hex-1!"},
      {"backslash at the end", "a\\", "\"a\" | \\!"},
      // Groups.
      {"depth", "{{a}{b}}", "{1 | {2 | \"a\" | }1 | {2 | \"b\" | }1 | }0"},
      {"escaped braces are no groups", "{\\{}", "{1 | \\{ | }0"},
      // \uN and the \uc count of fallback characters.
      {"one fallback character by default", "\\u1055?x", "u1055 | ~\"?\" | \"x\""},
      {"\\uc2 takes two", "\\uc2\\u1055\\'3f\\'3fx", "\\uc2 | u1055 | ~hex63 | ~hex63 | \"x\""},
      {"\\uc0 takes none", "\\uc0\\u1055?", "\\uc0 | u1055 | \"?\""},
      {"negative code counts from 65536", "\\u-3913 ?", "u61623_ | ~\"?\""},
      {"a group's end ends the fallback and restores the count", "{\\uc2\\u1055?}\\u1055ab",
       "{1 | \\uc2 | u1055 | ~\"?\" | }0 | u1055 | ~\"a\" | \"b\""},
      // \binN: N bytes of data after the delimiter, braces and backslashes included.
      {"binary data", "{\\bin3 a}b}", "{1 | bin\"a}b\" | }0"},
      {"without a blank the data begins at once", "{\\bin2x{}", "{1 | bin\"x{\" | }0"},
      {"\\bin0 has no data", "\\bin0 }", "bin\"\" | }-1"},
      {"data cut short", "\\bin9 ab", "bin\"ab\"!"},
      {"upper case is no \\bin", "\\BIN3 a}b", "\\BIN3_ | \"a\" | }-1 | \"b\""},
      {"a negative count is no data", "\\bin-3 }", "\\bin-3_ | }-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.rtf), c.tokens) << c.what;
}

TEST(Reader, ReadsTagTextsAsItReadsBytes) {
  const std::u16string_view text = u"\\ldblquote \u0416{\\b}";
  BasicReader<char16_t> reader(text);
  const auto word = reader.Next();
  EXPECT_EQ(word.kind, TokenKind::kControlWord);
  EXPECT_TRUE(word.name == u"ldblquote");
  EXPECT_TRUE(word.blankDelimiter);
  const auto text1 = reader.Next();
  EXPECT_EQ(text1.kind, TokenKind::kText);
  EXPECT_TRUE(text.substr(text1.begin, text1.end - text1.begin) == u"\u0416");
  EXPECT_EQ(reader.Next().kind, TokenKind::kGroupOpen);
}

struct GroupCase {
  const char* what;
  std::string_view rtf;  // from the group's opening brace on
  size_t end;            // behind its closing brace; npos when it does not close
};

const GroupCase kGroups[] = {
    {"plain", "{a{b}c}d", 7},
    {"escaped braces", "{\\{\\}}x", 6},
    {"a brace after an escaped backslash", "{\\\\}x", 4},
    {"hex digits", "{\\'7d}", 6},
    {"binary data", "{\\bin3 }}}}x", 11},
    {"binary data without blank", "{\\bin1}}x", 8},
    {"upper-case \\BIN is a word like others", "{\\BIN1 }}", 8},
    {"unclosed", "{{}", std::string_view::npos},
    {"binary data past the end", "{\\bin99 }", std::string_view::npos},
};

TEST(GroupEnd, EndsAtTheBalancingBrace) {
  for (const auto& c : kGroups) EXPECT_EQ(FindGroupEnd(c.rtf, 1), c.end) << c.what;
  EXPECT_TRUE(IsWholeGroup("{\\b x}"));
  EXPECT_FALSE(IsWholeGroup("{\\b x}}"));
  EXPECT_FALSE(IsWholeGroup("x{}"));
}

// A finder fed in chunks finds the same end for every chunk size, wherever the chunks cut a token.
TEST(GroupEnd, ChunksCutNoToken) {
  for (const auto& c : kGroups) {
    for (size_t chunk = 1; chunk <= c.rtf.size(); ++chunk) {
      GroupEndFinder finder;
      size_t found = std::string_view::npos;
      for (size_t at = 0; at < c.rtf.size() && found == std::string_view::npos; at += chunk) {
        const size_t end = finder.Feed(c.rtf.substr(at, chunk));
        if (end != std::string_view::npos) found = at + end;
      }
      EXPECT_EQ(found, c.end) << c.what << ", chunks of " << chunk;
    }
  }
}

// Inside a tag body a control word ends where an RTF reader ends it, so that the text of a tag a
// word processor split into runs stays text.
TEST(TemplateRules, ControlWordInATagBody) {
  struct Case {
    std::u16string_view body;
    size_t at;
    size_t end;
  };
  const Case cases[] = {
      {u"\\b Qr", 0, 2},
      {u"\\-abc def", 0, 2},
      {u"x\\fs24\\b", 1, 6},
      {u"\\i}", 0, 2},
      {u"\\plain", 0, 6},
      {u"\\loch\nanyName", 0, 5},
      {u"\\b1Comp", 0, 3},
      {u"\\fi-360x", 0, 7},
      {u"\\b-x", 0, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TagBodyControlWordEnd(c.body, c.at, c.body.size()), c.end) << "at " << c.at << " of " << c.body.size();
    BasicReader<char16_t> reader(c.body, c.at);
    const auto t = reader.Next();
    EXPECT_EQ(t.end - (t.blankDelimiter ? 1 : 0), c.end) << "as an RTF reader ends it, at " << c.at;
  }
}

TEST(TemplateRules, PlainTextOfATagBody) {
  for (char16_t c : {u' ', u'A', u'[', u']', u'_', u'z', u'|', u'~', u'\u00E9', u'\u044F'})
    EXPECT_TRUE(IsTagTextChar(c)) << int(c);
  for (char16_t c : {u'\t', u'\\', u'^', u'{', u'}', u'\u0450', u'\u201C'})
    EXPECT_FALSE(IsTagTextChar(c)) << int(c);
}

TEST(TemplateRules, WordsAreComparedUpperCased) {
  EXPECT_TRUE(BoundaryWordAt('\\', u"PAR         "));
  EXPECT_TRUE(BoundaryWordAt('\\', u"PAR1        "));
  EXPECT_FALSE(BoundaryWordAt('\\', u"PARD        "));
  EXPECT_FALSE(BoundaryWordAt('{', u"PAR         "));
  EXPECT_TRUE(CopiedGroupAt('{', u"\\PICT\\WMETA", false));
  EXPECT_TRUE(CopiedGroupAt('{', u"\\FIELD{     ", false));
  EXPECT_FALSE(CopiedGroupAt('{', u"\\FIELD{     ", true));
  EXPECT_FALSE(CopiedGroupAt('{', u"\\PICTURE    ", false));
  EXPECT_EQ(HeaderTableAt(u"\\FONTTBL{\\F0"), HeaderTable::kFonts);
  EXPECT_EQ(HeaderTableAt(u"\\INFOX      "), HeaderTable::kNone);
}

TEST(TemplateRules, TagDelimiters) {
  struct Case {
    std::string_view bytes;  // the first backslash has just been read
    bool delimiter;
  };
  const Case cases[] = {
      {"\\\\x", true}, {"\\'5cx", true}, {"\\'5Cx", true}, {"\\\\*", false}, {"\\'5c*", false},
      {"\\'5dx", false}, {"\\\n\\", false}, {"\\", false},
  };
  for (const auto& c : cases) {
    int32_t pnt = 2;
    TemplateCursor cursor(reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<int32_t>(c.bytes.size()), pnt);
    EXPECT_EQ(TagDelimiterAt(cursor), c.delimiter) << c.bytes;
  }
}

TEST(QuoteMarks, PairsOfTheTagText) {
  struct Case {
    char16_t open, c;
    bool closes;
  };
  const Case cases[] = {
      {u'"', u'"', true},           {u'\'', u'\'', true},         {u'`', u'`', true},
      {u'~', u'~', true},           {u'\u00AB', u'\u00BB', true}, {u'\u00AB', u'\u00AB', false},
      {u'\u00BB', u'\u00BB', true}, {u'\u201C', u'\u201D', true}, {u'\u201D', u'\u201D', true},
      {u'\u201C', u'\u201C', false}, {u'x', u'x', false},
      // the typographic pairs of English, German, French, Swedish and Polish
      {u'\u2018', u'\u2019', true}, {u'\u2019', u'\u2019', true}, {u'\u201A', u'\u2018', true},
      {u'\u201E', u'\u201C', true}, {u'\u201E', u'\u201D', true}, {u'\u00BB', u'\u00AB', true},
      {u'\u2039', u'\u203A', true}, {u'\u2018', u'\u2018', false}, {u'\u203A', u'\u2039', false},
  };
  for (const auto& c : cases) EXPECT_EQ(ClosesTagQuote(c.open, c.c), c.closes) << int(c.open) << " " << int(c.c);
  EXPECT_TRUE(IsTagQuote(u'\u201D'));
  EXPECT_TRUE(IsTagQuote(u'\u2019'));
  EXPECT_FALSE(IsTagQuote(u'\u203A'));
}

}  // namespace
