// Helpers of the invoice application's tests: the Qt application on the offscreen platform, a
// fresh current directory, environment settings, files, a recording opener, and reading and
// clicking the grids.
#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/db_grid.h"
#include "app/invoice_form.h"
#include "test_support.h"

namespace zortf_test {

// The test program's one QApplication (made before the first test, on the offscreen platform unless
// another one was chosen, and destroyed after the last test while Qt is still whole).
QApplication& App();

// A fresh, empty folder that is the current directory while the object lives.
class CurrentDir {
 public:
  CurrentDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~CurrentDir() { std::filesystem::current_path(previous_); }
  CurrentDir(const CurrentDir&) = delete;
  CurrentDir& operator=(const CurrentDir&) = delete;
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};

// Sets an environment variable while the object lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_) setenv(name_, previous_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string SourceFile(const std::string& relative) { return std::string(ZORTF_SOURCE_ROOT) + "/" + relative; }

// A template with the header fields and the first line of the order; the data tags it uses are
// the ones every engine build renders.
inline constexpr char kHeaderTemplate[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n"
    "\\pard Invoice \\\\Qr:OrderID\\\\ for \\\\Qr:CompanyName\\\\, \\\\Qr:City\\\\\\par\n"
    "\\pard First line: \\\\Qr2:ProductName\\\\\\par\n}";

// Stands in for the desktop's opener: a script in `dir` that appends its argument to a log.
class RecordingOpener {
 public:
  explicit RecordingOpener(const std::filesystem::path& dir)
      : script_((dir / "record-open").string()), log_((dir / "opened.log").string()) {
    WriteFile(script_, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log_ + "'\n");
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  const std::string& Program() const { return script_; }
  // The files it was asked to open, in order.
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(log_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string script_;
  std::string log_;
};

// The column of a grid's model whose title is `title`, or -1.
inline int Column(const QAbstractItemModel& m, const QString& title) {
  for (int c = 0; c < m.columnCount(); ++c)
    if (m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title) return c;
  return -1;
}

// The texts of one column, top to bottom.
inline std::vector<std::string> ColumnTexts(const QAbstractItemModel& m, const QString& title) {
  std::vector<std::string> texts;
  int c = Column(m, title);
  for (int r = 0; r < m.rowCount(); ++r) texts.push_back(m.data(m.index(r, c)).toString().toStdString());
  return texts;
}

inline std::string Cell(const QAbstractItemModel& m, int row, const QString& title) {
  return m.data(m.index(row, Column(m, title))).toString().toStdString();
}

// Clicks a row of a grid as the user does.
inline void ClickRow(zortf::TDBGrid& grid, int row) {
  QModelIndex index = grid.model()->index(row, 0);
  grid.scrollTo(index);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(index).center());
}

// The row of a grid's model whose cell in column `title` reads `text`, or -1.
inline int RowWhere(const QAbstractItemModel& m, const QString& title, const QString& text) {
  int c = Column(m, title);
  for (int r = 0; r < m.rowCount(); ++r)
    if (m.data(m.index(r, c)).toString() == text) return r;
  return -1;
}

}  // namespace zortf_test
