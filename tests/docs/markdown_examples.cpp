#include "markdown_examples.h"

#include <algorithm>
#include <optional>

namespace zortf_docs {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// An opening code fence: ``` or ~~~ (or longer) after at most three blanks, and its info string.
struct Fence {
  char mark = 0;
  size_t length = 0;
  std::string info;
};

std::optional<Fence> OpeningFence(std::string_view line) {
  size_t indent = 0;
  while (indent < line.size() && indent < 4 && line[indent] == ' ') ++indent;
  if (indent > 3 || indent >= line.size() || (line[indent] != '`' && line[indent] != '~')) return std::nullopt;
  Fence f;
  f.mark = line[indent];
  while (indent + f.length < line.size() && line[indent + f.length] == f.mark) ++f.length;
  if (f.length < 3) return std::nullopt;
  f.info = std::string(TrimBlanks(line.substr(indent + f.length)));
  if (f.mark == '`' && f.info.find('`') != std::string::npos) return std::nullopt;
  return f;
}

bool ClosesFence(std::string_view line, const Fence& open) {
  if (line.find_first_not_of(' ') > 3) return false;
  const std::string_view t = TrimBlanks(line);
  return t.size() >= open.length && t.find_first_not_of(open.mark) == std::string_view::npos;
}

// The first word of an info string, which names the block's language.
std::string Language(const std::string& info) { return info.substr(0, info.find_first_of(" \t")); }

struct Block {
  int line = 0;  // of its first content line
  std::string language;
  std::string content;
};

// A marker comment: its kind ("example", "examples", "shell", "file") and the text after it.
struct Marker {
  int line = 0;
  std::string kind;
  std::string rest;
};

std::optional<Marker> MarkerAt(std::string_view line, int number) {
  std::string_view t = TrimBlanks(line);
  const std::string_view open = "<!-- zortf-", close = "-->";
  if (!t.starts_with(open) || !t.ends_with(close)) return std::nullopt;
  t = t.substr(open.size(), t.size() - open.size() - close.size());
  Marker m;
  m.line = number;
  const size_t blank = t.find_first_of(" \t");
  m.kind = std::string(t.substr(0, blank));
  m.rest = blank == std::string_view::npos ? "" : std::string(TrimBlanks(t.substr(blank)));
  return m;
}

// The cells of a table row; "\|" stays in a cell as it is.
std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  std::string_view t = TrimBlanks(row);
  if (t.starts_with('|')) t.remove_prefix(1);
  if (t.ends_with('|') && !t.ends_with("\\|")) t.remove_suffix(1);
  std::string cell;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == '|') {
      cell += "\\|";
      ++i;
    } else if (t[i] == '|') {
      cells.emplace_back(TrimBlanks(cell));
      cell.clear();
    } else {
      cell += t[i];
    }
  }
  cells.emplace_back(TrimBlanks(cell));
  return cells;
}

// The text of a cell that is one code span, or empty; none for any other cell.
std::optional<std::string> CodeSpan(const std::string& cell) {
  if (cell.empty()) return std::string();
  size_t ticks = 0;
  while (ticks < cell.size() && cell[ticks] == '`') ++ticks;
  if (ticks == 0 || cell.size() < 2 * ticks + 1) return std::nullopt;
  if (cell.compare(cell.size() - ticks, ticks, std::string(ticks, '`')) != 0) return std::nullopt;
  std::string text = cell.substr(ticks, cell.size() - 2 * ticks);
  if (text.size() >= 2 && text.front() == ' ' && text.back() == ' ' && text.find_first_not_of(' ') != std::string::npos)
    text = text.substr(1, text.size() - 2);
  std::string unescaped;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') continue;
    unescaped += text[i];
  }
  return unescaped;
}

int Column(const std::vector<std::string>& header, std::initializer_list<std::string_view> names) {
  for (size_t i = 0; i < header.size(); ++i)
    for (std::string_view n : names)
      if (header[i] == n) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::vector<std::string> SplitArgs(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      inWord = true;
      const size_t end = text.find('\'', i + 1);
      word += text.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      i = end == std::string_view::npos ? text.size() : end;
    } else if (c == '"') {
      inWord = true;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
        word += text[i];
      }
    } else {
      inWord = true;
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

DocPage ReadDocPage(std::string_view markdown) {
  DocPage page;
  const std::vector<std::string_view> lines = Lines(markdown);
  std::optional<Marker> pending;
  std::optional<Block> fragment;  // the first block of a pending tag example
  auto problem = [&page](int line, const std::string& what) {
    page.problems.push_back("line " + std::to_string(line) + ": " + what);
  };
  auto unfinished = [&] {
    if (pending) problem(pending->line, "the marking zortf-" + pending->kind + " is not followed by what it marks");
    pending.reset();
    fragment.reset();
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (const auto fence = OpeningFence(lines[i])) {
      Block block;
      block.line = number + 1;
      block.language = Language(fence->info);
      size_t j = i + 1;
      for (; j < lines.size() && !ClosesFence(lines[j], *fence); ++j) block.content += std::string(lines[j]) + "\n";
      i = j;
      if (!pending) continue;
      if (pending->kind == "file") {
        page.files.push_back({block.line, pending->rest, block.content});
        pending.reset();
      } else if (pending->kind == "shell") {
        DocExample e;
        e.kind = DocExample::Kind::kShell;
        e.line = block.line;
        e.input = block.content;
        const std::string_view kRequires = "requires=";
        if (pending->rest.starts_with(kRequires)) e.program = pending->rest.substr(kRequires.size());
        else if (!pending->rest.empty()) problem(pending->line, "zortf-shell takes only requires=PROGRAM");
        page.examples.push_back(std::move(e));
        pending.reset();
      } else if (pending->kind == "example" && !fragment) {
        fragment = std::move(block);
      } else if (pending->kind == "example") {
        DocExample e;
        e.line = fragment->line;
        e.args = SplitArgs(pending->rest);
        e.input = fragment->content;
        e.rawInput = fragment->language == "rtf";
        e.expected = block.content;
        e.rawExpected = block.language == "rtf";
        page.examples.push_back(std::move(e));
        pending.reset();
        fragment.reset();
      } else {
        problem(pending->line, "zortf-examples marks a table, not a code block");
        pending.reset();
      }
      continue;
    }
    if (const auto marker = MarkerAt(lines[i], number)) {
      unfinished();
      if (marker->kind != "example" && marker->kind != "examples" && marker->kind != "shell" && marker->kind != "file")
        problem(number, "unknown marking zortf-" + marker->kind);
      else if (marker->kind == "file" && marker->rest.empty())
        problem(number, "zortf-file needs the name of the file");
      else
        pending = marker;
      continue;
    }
    if (pending && pending->kind == "examples" && TrimBlanks(lines[i]).starts_with('|')) {
      const std::vector<std::string> header = Cells(lines[i]);
      const int tagColumn = Column(header, {"Tag", "Template"});
      const int outputColumn = Column(header, {"Output"});
      if (tagColumn < 0 || outputColumn < 0) problem(number, "the table has no column Tag and no column Output");
      size_t j = i + 2;  // past the delimiter row
      for (; j < lines.size() && TrimBlanks(lines[j]).starts_with('|'); ++j) {
        const std::vector<std::string> cells = Cells(lines[j]);
        if (tagColumn < 0 || outputColumn < 0) continue;
        const int row = static_cast<int>(j) + 1;
        const size_t need = static_cast<size_t>(std::max(tagColumn, outputColumn));
        const auto tag = need < cells.size() ? CodeSpan(cells[static_cast<size_t>(tagColumn)]) : std::nullopt;
        const auto output = need < cells.size() ? CodeSpan(cells[static_cast<size_t>(outputColumn)]) : std::nullopt;
        if (!tag || tag->empty() || !output) {
          problem(row, "the Tag and Output cells must be code spans");
          continue;
        }
        DocExample e;
        e.line = row;
        e.args = SplitArgs(pending->rest);
        e.input = *tag + "\n";
        e.expected = *output + "\n";
        page.examples.push_back(std::move(e));
      }
      i = j - 1;
      pending.reset();
    }
  }
  unfinished();
  return page;
}

std::vector<ShellCommand> ReadSession(std::string_view session, int firstLine) {
  std::vector<ShellCommand> commands;
  const std::vector<std::string_view> lines = Lines(session);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("$ ")) {
      ShellCommand c;
      c.line = firstLine + static_cast<int>(i);
      c.command = std::string(lines[i].substr(2));
      while (c.command.ends_with('\\') && i + 1 < lines.size()) c.command += "\n" + std::string(lines[++i]);
      commands.push_back(std::move(c));
    } else if (!commands.empty()) {
      commands.back().expected += std::string(lines[i]) + "\n";
    }
  }
  return commands;
}

namespace {

// Whether a line matches a pattern in which "..." stands for any text.
bool LineMatches(std::string_view pattern, std::string_view line) {
  const size_t dots = pattern.find("...");
  if (dots == std::string_view::npos) return pattern == line;
  if (!line.starts_with(pattern.substr(0, dots))) return false;
  const std::string_view rest = pattern.substr(dots + 3);
  for (size_t from = dots; from <= line.size(); ++from)
    if (LineMatches(rest, line.substr(from))) return true;
  return false;
}

}  // namespace

bool SameText(std::string_view expected, std::string_view actual, bool wildcards) {
  std::vector<std::string_view> e = Lines(expected), a = Lines(actual);
  if (e.size() != a.size()) return false;
  for (size_t i = 0; i < e.size(); ++i) {
    std::string_view x = e[i], y = a[i];
    while (!x.empty() && x.back() == ' ') x.remove_suffix(1);
    while (!y.empty() && y.back() == ' ') y.remove_suffix(1);
    if (wildcards ? !LineMatches(x, y) : x != y) return false;
  }
  // A text that ends without a line break differs from one that ends with one.
  return expected.ends_with('\n') == actual.ends_with('\n');
}

}  // namespace zortf_docs
