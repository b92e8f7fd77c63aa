// The template scanner alone, driven with a handler that records what it reports: text runs, tags,
// abandoned tags, copied groups, table rows, header tables and paragraph boundaries, each with its
// template position.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ustring.h"
#include "template/template_scanner.h"

using namespace zortf;

namespace {

using Events = std::vector<std::string>;

// Records each report as "kind position [text]"; text runs that follow each other are one, as
// the command stream merges them.
struct Recorder {
  // A copy of the scanner's cursor that shares its position: it is made while the position is 1,
  // yet HeaderTable reads the current place from it and can move the scan with it.
  rtf::TemplateCursor cursor;
  bool takeHeaderTables = true;
  Events events;

  // `end` is the position just behind the run. A later run replaces the one before it only when no
  // other event came between, so "text 10", "abandoned 8", "text 12" stay three events.
  void Text(int32_t end) {
    if (!events.empty() && events.back().starts_with("text ")) events.pop_back();
    events.push_back("text " + std::to_string(end));
  }
  void Group(int32_t end) { events.push_back("group " + std::to_string(end)); }
  void TableStart(int32_t at) { events.push_back("table-start " + std::to_string(at)); }
  void TableEnd(int32_t at) { events.push_back("table-end " + std::to_string(at)); }
  void RowStart(int32_t at) { events.push_back("row " + std::to_string(at)); }
  // With false the scanner goes on through the row itself, so a table-start at the same position
  // and the row's text follow the row event.
  bool RowTaken() { return false; }
  // The position noted is the one behind the group's opening brace: a table whose brace is at 7 is
  // reported at 8.
  bool HeaderTable(rtf::HeaderTable table) {
    events.push_back("header " + std::to_string(static_cast<int>(table)) + " " + std::to_string(cursor.Pos()));
    // The cursor must not be moved in this case, because the scanner then reads the table as text
    // and finds tags inside it.
    if (!takeHeaderTables) return false;
    // Returning true means the group is dealt with, so the position has to be behind its closing
    // brace first.
    cursor.SetPos(rtf::BehindGroup(cursor));
    return true;
  }
  void Boundary(int32_t at) { events.push_back("boundary " + std::to_string(at)); }
  // `open` is where the opening delimiter starts. The body is turned into UTF-8, so a quote byte
  // such as \x93 in the template shows up as U+201C in the expected text.
  void Tag(int32_t open, const String& body) {
    events.push_back("tag " + std::to_string(open) + " " + StringToUtf8(body));
  }
  // A zero `quote` means that no quotation was open when the tag was given up; otherwise its
  // character code is added in decimal.
  void AbandonedTag(int32_t open, Char quote) {
    events.push_back("abandoned " + std::to_string(open) + (quote ? " in quote " + std::to_string(quote) : ""));
  }
  // Not sent in every scan: a tag that closes on the template's last byte is the final event.
  void End() { events.push_back("end"); }
};

struct Scan {
  Events events;
  bool inTable = false;
  int32_t unicodeSkip = 0;
};

Scan ScanAll(std::string_view rtf, bool processFormFields = false, bool takeHeaderTables = true) {
  // Template positions count from 1, so in a template of 16 bytes the end is reported as 17.
  int32_t pnt = 1;
  rtf::TemplateCursor cursor(reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()), pnt);
  rtf::UnicodeSkip unicodeSkip;
  // The values are matched to the fields by order alone: cursor, takeHeaderTables, events.
  // Reordering the fields of Recorder breaks this line.
  Recorder recorder{cursor, takeHeaderTables, {}};
  TemplateScanner<Recorder> scanner(cursor, unicodeSkip, TemplateScanOptions{processFormFields}, recorder);
  scanner.Run();
  // The table state and skip count are read after Run, so they show what was still open at the end
  // of the template.
  return Scan{recorder.events, scanner.InTable(), unicodeSkip.Count()};
}

// The tag bodies only.
Events Tags(std::string_view rtf, bool processFormFields = false) {
  Events tags;
  // The search starts at index 4, behind "tag ", and finds the blank after the position: in "tag 9
  // Qr" that is index 5, so the body is taken from 6. Blanks within the body are kept.
  for (const auto& e : ScanAll(rtf, processFormFields).events)
    if (e.starts_with("tag ")) tags.push_back(e.substr(e.find(' ', 4) + 1));
  return tags;
}

struct EventCase {
  const char* what;
  std::string_view rtf;
  // Full event strings for ScanAll, but bare tag bodies where the case is compared with Tags.
  Events events;
};

// Ends are exclusive and starts point at the first byte, so neighbouring events share a number. In
// the table row case \trowd is at 8 and \intbl at 24, and each reports a table-start; the
// table-end at 41 is the position right behind \row.
TEST(TemplateScanner, ReportsWhatItFinds) {
  const EventCase cases[] = {
      {"text and a tag", "{\\rtf1 a\\\\Qr\\\\b}", {"text 9", "tag 9 Qr", "text 17", "end"}},
      {"a tag at the very end ends the scan", "{\\rtf1 \\\\Qr\\\\", {"text 8", "tag 8 Qr"}},
      {"a tag cut by a paragraph is abandoned and its text scanned again", "{\\rtf1 \\\\Qr\\par x}",
       {"text 10", "abandoned 8", "text 12", "boundary 12", "text 19", "end"}},
      {"a picture is copied whole", "{\\rtf1 {\\pict \\\\x\\\\}\\\\y\\\\}",
       {"text 8", "group 21", "tag 21 y", "text 27", "end"}},
      {"a table row", "{\\rtf1 \\trowd\\cellx100 \\intbl a\\cell\\row\\pard b}",
       {"text 8", "boundary 8", "row 8", "table-start 8", "text 24", "table-start 24", "text 32", "boundary 32", "text 37",
        "boundary 37", "text 41", "table-end 41", "text 49", "end"}},
      {"\\pard ends a table of \\intbl paragraphs", "{\\rtf1 \\intbl x\\pard y}",
       {"text 8", "table-start 8", "text 21", "table-end 21", "text 24", "end"}},
      {"a header table taken by the handler", "{\\rtf1{\\fonttbl{\\f0 A;}}x}",
       {"text 7", "header 1 8", "text 27", "end"}},
      {"paragraph boundaries, not \\parx", "{\\rtf1 a\\par b\\parx c\\line}",
       {"text 9", "boundary 9", "text 22", "boundary 22", "text 28", "end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanAll(c.rtf).events, c.events) << c.what;
}

TEST(TemplateScanner, AHeaderTableTheHandlerLeavesIsText) {
  // The last argument makes the handler refuse the table, so the tag between its braces is
  // reported at 21.
  EXPECT_EQ(ScanAll("{\\rtf1{\\fonttbl{\\f0 \\\\x\\\\;}}}", false, false).events,
            (Events{"text 7", "header 1 8", "text 21", "tag 21 x", "text 30", "end"}));
}

TEST(TemplateScanner, FindsTagBodies) {
  // In the reversed guillemets case the literal is split after \xbb, because the letter a that
  // follows is a hex digit and would be read into the escape.
  const EventCase cases[] = {
      {"hex delimiters", "{\\rtf1 a\\'5cQr.OrderID\\'5Cb}", {"Qr.OrderID"}},
      {"mixed delimiters", "{\\rtf1 \\\\x\\'5c \\'5cy\\\\}", {"x", "y"}},
      {"escaped backslash then asterisk opens nothing", "{\\rtf1 \\\\*x\\\\y\\\\}", {"y"}},
      {"formatting inside a tag stays in the body", "{\\rtf1 \\\\{\\b Qr.Order ID}\\\\}", {"{\\b Qr.Order ID}"}},
      {"a backslash inside double quotes does not end the tag", "{\\rtf1 \\\\Qr.\"a\\\\b\"\\\\}", {"Qr.\"a\\\\b\""}},
      {"hex delimiter inside quotes keeps its last digit", "{\\rtf1 \\\\'a\\'5cb'\\\\}", {"'a\\'5cb'"}},
      {"curly quotes as bytes", "{\\rtf1 \\\\\x93q\\\\r\x94\\\\}", {"\u201Cq\\\\r\u201D"}},
      {"curly quotes as control words keep their blank", "{\\rtf1 \\\\\\ldblquote a\\\\b\\rdblquote x\\\\}",
       {"\\ldblquote a\\\\b\\rdblquote x"}},
      {"guillemets as escapes", "{\\rtf1 \\\\\\'ab x\\\\y\\'bb\\\\}", {"\\'ab x\\\\y\\'bb"}},
      // the typographic pairs in each form a word processor writes them
      {"single quotes as \\uN with their fallback", "{\\rtf1 \\\\\\u8216\\'91a\\\\b\\u8217\\'92\\\\}",
       {"\\u8216\\'91a\\\\b\\u8217\\'92"}},
      {"German quotes as bytes", "{\\rtf1 \\\\\x84q\\\\r\x93\\\\}", {"\u201Eq\\\\r\u201C"}},
      {"\\lquote closed by \\rquote", "{\\rtf1 \\\\\\lquote a\\\\b\\rquote\\\\}", {"\\lquote a\\\\b\\rquote"}},
      {"reversed guillemets as bytes", "{\\rtf1 \\\\\xbb" "a\\\\b\xab\\\\}", {"\u00BBa\\\\b\u00AB"}},
      {"single guillemets as escapes", "{\\rtf1 \\\\\\'8ba\\\\b\\'9b\\\\}", {"\\'8ba\\\\b\\'9b"}},
      {"a hex escape and a non-breaking space are taken whole", "{\\rtf1 \\\\a\\'e9\\~b\\\\}", {"a\\'e9\\~b"}},
      {"a paragraph inside quotes continues the tag", "{\\rtf1 \\\\\"a\\par b\"\\\\}", {"\"a\\par b\""}},
      // A backslash before a line break is a paragraph mark, even when a control word follows.
      {"backslash line breaks open nothing", "{\\rtf1 one\\\n\\pard two\\\n\\pard three}", {}},
      {"nor with a carriage return", "{\\rtf1 one\\\r\n\\\\x\\\\}", {"x"}},
      {"unterminated", "{\\rtf1 \\\\never closed}", {}},
      {"binary data in a copied group is passed over whole", "{\\rtf1 {\\pict\\bin5 }}{{x}\\\\y\\\\}", {"y"}},
      {"a field is copied whole", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \\\\a\\\\}{\\fldrslt \\\\b\\\\}}}", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tags(c.rtf), c.events) << c.what;
  EXPECT_EQ(Tags("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \\\\a\\\\}{\\fldrslt \\\\b\\\\}}}", true), Events{"b"})
      << "with form fields processed, only the instruction is copied";
}

TEST(TemplateScanner, TagsAreGivenUpAfter10000Bytes) {
  // The limit is approached from both sides, with 10001 and 9999 bytes; exactly 10000 is not
  // tried. Once the long tag is given up its text is scanned again, and the closing delimiter then
  // opens a tag that never closes, so nothing is found.
  EXPECT_EQ(Tags("{\\rtf1 \\\\" + std::string(10001, 'x') + "\\\\}"), Events{});
  EXPECT_EQ(Tags("{\\rtf1 \\\\" + std::string(9999, 'x') + "\\\\}").size(), 1u);
}

TEST(TemplateScanner, TableStateFollowsTheRows) {
  // An open \trowd row survives \pard, whereas a table known only from \intbl ends there. \row
  // closes the row without needing a \pard.
  EXPECT_TRUE(ScanAll("{\\rtf1 \\trowd\\pard x}").inTable) << "\\pard inside an open row";
  EXPECT_FALSE(ScanAll("{\\rtf1 \\intbl x\\pard y}").inTable);
  EXPECT_FALSE(ScanAll("{\\rtf1 \\trowd\\cell\\row x}").inTable);
}

TEST(TemplateScanner, UnicodeSkipCountFollowsGroups) {
  EXPECT_EQ(ScanAll("{\\rtf1 \\uc2 {\\uc0 x}{\\uc5 }").unicodeSkip, 2) << "restored when the group closed";
  // The number is too large for 32 bits, but after the closing brace the count is back at its
  // starting value of 1.
  EXPECT_EQ(ScanAll("{\\rtf1 \\uc99999999999 x}").unicodeSkip, 1) << "the document group closed";
}

}  // namespace
