// The runnable examples of a documentation page, read from its Markdown.
//
// A runnable example is marked by an HTML comment alone on its line, which GitHub does not show:
//
//   <!-- zortf-example ARGS -->    The next fenced block is a template fragment as an author types
//                                  it in a word processor; the fenced block after it (prose may
//                                  stand between them) is the text of the document that zortf
//                                  renders from it, or the error line zortf reports. ARGS are the
//                                  data options and settings zortf gets, in shell quoting. A block
//                                  fenced as ```rtf holds RTF instead: the fragment as RTF, or the
//                                  body of the rendered document as RTF.
//   <!-- zortf-examples ARGS -->   The next table: every row is a tag example, its fragment in the
//                                  column headed Tag (or Template), its text in the column headed
//                                  Output, each a code span (`...`; \| stands for |) or empty.
//   <!-- zortf-shell -->           The next fenced block is a terminal session: "$ " lines are
//                                  commands (a line that ends in \ goes on in the next one), the
//                                  lines after one are what it prints on standard output and
//                                  error, where "..." stands for any text within a line, and
//                                  "$ echo $?" prints the exit status of the command before it.
//                                  A command that no "$ echo $?" follows must fail when what it
//                                  prints begins with "zortf: " (a message), else succeed.
//                                  "<!-- zortf-shell requires=PROGRAM -->" runs the session only
//                                  where PROGRAM is installed.
//   <!-- zortf-file NAME -->       The next fenced block is the file NAME of the examples' folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zortf_docs {

struct DocExample {
  enum class Kind { kTag, kShell };
  Kind kind = Kind::kTag;
  int line = 0;                   // the line of the fragment, the table row or the session (1-based)
  std::vector<std::string> args;  // a tag example's zortf options
  std::string input;              // the fragment, or the session
  bool rawInput = false;          // the fragment is RTF
  std::string expected;           // a tag example's text, or the error line
  bool rawExpected = false;       // the text is the RTF body of the document
  std::string program;             // a session's program that must be installed, or ""
};

struct DocFile {
  int line = 0;
  std::string name;
  std::string content;
};

struct DocPage {
  std::vector<DocExample> examples;  // in the order of the page
  std::vector<DocFile> files;
  std::vector<std::string> problems;  // "line N: what is wrong with a marking"
};

DocPage ReadDocPage(std::string_view markdown);

// One command of a session and what it prints.
struct ShellCommand {
  int line = 0;
  std::string command;
  std::string expected;
};

std::vector<ShellCommand> ReadSession(std::string_view session, int firstLine);

// Words of a command line: blanks separate them, '...' and "..." quote (\" and \\ inside "...").
std::vector<std::string> SplitArgs(std::string_view text);

// Whether `actual` is what `expected` shows, line by line: blanks at line ends do not count, and
// with `wildcards` a "..." in an expected line stands for any text within the line.
bool SameText(std::string_view expected, std::string_view actual, bool wildcards);

}  // namespace zortf_docs
