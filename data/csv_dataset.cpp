#include "data/csv_dataset.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "data/data_error.h"
#include "data/source_file.h"

namespace zortf {

// A state machine fed with the bytes in pieces of any size, so that a quoted field may span them.
class TCSVDataSet::Parser {
 public:
  Parser(TCSVDataSet& target, const String& where, int64_t maxField)
      : target_(target), where_(where), maxField_(static_cast<size_t>(std::max<int64_t>(maxField, 0))) {}

  void Feed(std::string_view bytes) {
    if (atStart_) {
      atStart_ = false;
      if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    }
    for (char c : bytes) Step(c);
  }

  void Finish() {
    if (state_ == State::kQuoted) Fail(quoteLine_, u"a quoted field is not closed");
    if (state_ != State::kLineStart) EndRecord();
    if (!haveHeader_) throw EDataSourceError(where_ + u": no header line; the first line must name the fields");
  }

 private:
  enum class State {
    kLineStart,    // nothing of the current record read yet
    kFieldStart,   // after a comma
    kUnquoted,     // inside a field without quotes
    kQuoted,       // inside a quoted field
    kQuoteInQuoted,  // a quote inside a quoted field: doubled, or the closing one
  };

  void Step(char c) {
    if (skipLF_) {
      skipLF_ = false;
      if (c == '\n') return;
    }
    switch (state_) {
      case State::kLineStart:
        if (c == '\r' || c == '\n') {
          LineBreak(c);  // a blank line
          return;
        }
        recordLine_ = line_;
        [[fallthrough]];
      case State::kFieldStart:
        if (c == '"') {
          state_ = State::kQuoted;
          quoteLine_ = line_;
        } else if (c == ',') {
          EndField();
          state_ = State::kFieldStart;
        } else if (c == '\r' || c == '\n') {
          EndRecord();
          LineBreak(c);
        } else {
          Add(c);
          state_ = State::kUnquoted;
        }
        return;
      case State::kUnquoted:
        if (c == ',') {
          EndField();
          state_ = State::kFieldStart;
        } else if (c == '\r' || c == '\n') {
          EndRecord();
          LineBreak(c);
        } else if (c == '"') {
          Fail(line_, u"a quote inside a field that does not begin with one");
        } else {
          Add(c);
        }
        return;
      case State::kQuoted:
        if (c == '"') {
          state_ = State::kQuoteInQuoted;
        } else {
          Add(c);
          if (c == '\n') ++line_;
        }
        return;
      case State::kQuoteInQuoted:
        if (c == '"') {
          Add('"');
          state_ = State::kQuoted;
        } else if (c == ',') {
          EndField();
          state_ = State::kFieldStart;
        } else if (c == '\r' || c == '\n') {
          EndRecord();
          LineBreak(c);
        } else {
          Fail(line_, u"text after the closing quote of a field");
        }
        return;
    }
  }

  void Add(char c) {
    if (field_.size() >= maxField_)
      RaiseSourceLimit(where_ + u", line " + IntToStr(line_) + u": a field of more than " +
                           IntToStr(static_cast<int64_t>(maxField_)) + u" bytes",
                       static_cast<int64_t>(maxField_), u"--max-csv-field");
    field_ += c;
  }

  // A CR, an LF or a CR LF ends a line.
  void LineBreak(char c) {
    ++line_;
    skipLF_ = c == '\r';
    state_ = State::kLineStart;
  }

  void EndField() {
    record_.push_back(Utf8ToString(field_));
    field_.clear();
  }

  void EndRecord() {
    if (state_ == State::kUnquoted || state_ == State::kQuoteInQuoted || state_ == State::kFieldStart)
      EndField();
    if (!haveHeader_) {
      TakeHeader();
    } else {
      if (record_.size() != names_) {
        Fail(recordLine_, IntToStr(static_cast<int64_t>(record_.size())) + u" fields where the header names " +
                              IntToStr(static_cast<int64_t>(names_)));
      }
      std::vector<TFieldValue> values;
      values.reserve(record_.size());
      for (auto& f : record_) values.emplace_back(std::move(f));
      target_.AppendRecord(std::move(values));
    }
    record_.clear();
    state_ = State::kLineStart;
  }

  // Field names match with ASCII case ignored, as FindField matches them; the names seen are kept
  // folded in a set, so that a header of many thousands of columns takes no longer than its bytes.
  void TakeHeader() {
    std::unordered_set<String> seen;
    seen.reserve(record_.size());
    for (size_t i = 0; i < record_.size(); ++i) {
      const String& name = record_[i];
      if (Trim(name).empty()) Fail(recordLine_, u"field " + IntToStr(static_cast<int64_t>(i + 1)) + u" of the header has no name");
      if (!seen.insert(UpperCaseAscii(name)).second) Fail(recordLine_, u"the header names the field " + name + u" twice");
      target_.AddFieldDef(name, TFieldType::ftString);
    }
    names_ = record_.size();
    haveHeader_ = true;
  }

  [[noreturn]] void Fail(int64_t line, const String& what) const {
    throw EDataSourceError(where_ + u", line " + IntToStr(line) + u": " + what);
  }

  TCSVDataSet& target_;
  const String& where_;
  size_t maxField_;
  State state_ = State::kLineStart;
  bool atStart_ = true;
  bool skipLF_ = false;
  bool haveHeader_ = false;
  size_t names_ = 0;
  int64_t line_ = 1;
  int64_t recordLine_ = 1;
  int64_t quoteLine_ = 1;
  std::string field_;
  std::vector<String> record_;
};

TCSVDataSet::TCSVDataSet(String name) : TMemDataSet(std::move(name), {}) {}

TCSVDataSet::TCSVDataSet(String name, std::string_view text, const String& where, int64_t maxField)
    : TCSVDataSet(std::move(name)) {
  Parser parser(*this, where, maxField);
  parser.Feed(text);
  parser.Finish();
}

std::unique_ptr<TCSVDataSet> TCSVDataSet::FromFile(String name, const String& fileName, int64_t maxField) {
  std::unique_ptr<TCSVDataSet> ds(new TCSVDataSet(std::move(name)));
  TSourceFile file(fileName);
  Parser parser(*ds, fileName, maxField);
  for (std::string_view chunk; !(chunk = file.ReadChunk()).empty();) parser.Feed(chunk);
  parser.Finish();
  return ds;
}

}  // namespace zortf
