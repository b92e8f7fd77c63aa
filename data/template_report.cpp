#include "data/template_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>

#include "commands/tag_inspection.h"
#include "platform/mem_dataset.h"
#include "program/tag_kinds.h"

namespace zortf {

namespace {

std::string Place(const std::string& file, const TZoTemplatePlace& p) {
  return file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

const char* KindName(int32_t kind) {
  switch (kind) {
    case tgVariable: return "variable";
    case tgFunction: return "function";
    case tgNumber:
    case tgString:
    case tgBoolean:
    case tgDate: return "literal";
    case tgDotField:
    case tgColonField: return "field";
    case tgExpression: return "expression";
    case tgScan: return "scan";
    case tgScanEntry: return "scanentry";
    case tgScanFooter: return "scanfooter";
    case tgEndScan: return "endscan";
    case tgIf: return "if";
    case tgElsIf: return "elsif";
    case tgElse: return "else";
    case tgEndIf: return "endif";
    case kTagNotClassified: return "malformed";
    default: return "text";
  }
}

// The mistakes at the tags' places, asked for tag by tag in template order. The mistakes are in
// template order too, those without a place last, so one pass over them serves every tag.
class ErrorsAtTags {
 public:
  explicit ErrorsAtTags(const TZoCheckResult& result) : errors_(result.errors) {}
  // The first mistake at the tag's place, or none.
  const TZoTemplateError* At(const TZoTemplateTag& tag) {
    while (next_ < errors_.size() && errors_[next_].where.known && errors_[next_].where.place.offset < tag.place.offset)
      ++next_;
    if (next_ < errors_.size() && errors_[next_].where.known && errors_[next_].where.place.offset == tag.place.offset)
      return &errors_[next_];
    return nullptr;
  }

 private:
  const std::vector<TZoTemplateError>& errors_;
  size_t next_ = 0;
};

// The block depth of each tag: SCAN and IF open a level, ENDSCAN and ENDIF close one, and the
// commands inside a block's own level (SCANENTRY, SCANFOOTER, ELSIF, ELSE) stand at its opening.
std::vector<int> Depths(const TZoCheckResult& result) {
  std::vector<int> depths;
  int depth = 0;
  for (const TZoTemplateTag& tag : result.tags) {
    switch (tag.kind) {
      case tgScan:
      case tgIf: depths.push_back(depth++); break;
      case tgEndScan:
      case tgEndIf: depth = std::max(depth - 1, 0); depths.push_back(depth); break;
      case tgScanEntry:
      case tgScanFooter:
      case tgElsIf:
      case tgElse: depths.push_back(std::max(depth - 1, 0)); break;
      default: depths.push_back(depth); break;
    }
  }
  return depths;
}

std::string Joined(const std::vector<String>& names) {
  std::string text;
  for (const String& n : names) text += (text.empty() ? "" : ", ") + StringToUtf8(n);
  return text;
}

// What the whole template uses: each dataset once (ASCII case ignored, first spelling kept) with
// its fields in the order met, and each variable and function once.
struct TemplateUses {
  std::vector<std::pair<String, std::vector<String>>> datasets;
  std::vector<String> read, written, functions;

  std::vector<String>& Fields(const String& alias) {
    for (auto& [name, fields] : datasets)
      if (SameTextAscii(name, alias)) return fields;
    datasets.emplace_back(alias, std::vector<String>{});
    return datasets.back().second;
  }
  static void Add(std::vector<String>& list, const String& name) {
    for (const String& n : list)
      if (SameTextAscii(n, name)) return;
    list.push_back(name);
  }
  void Add(const TZoTagUses& u) {
    for (const String& alias : u.scanned) Fields(alias);
    for (const TZoFieldUse& f : u.fields) Add(Fields(f.alias), f.field);
    for (const String& v : u.variablesRead) Add(read, v);
    for (const String& v : u.variablesWritten) Add(written, v);
    for (const String& f : u.functions) Add(functions, f);
  }
};

nlohmann::ordered_json Names(const std::vector<String>& names) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const String& n : names) list.push_back(StringToUtf8(n));
  return list;
}

// The value as nlohmann's dump with an indent of 2 writes it `indent` columns in: every line after
// the first moved right. A JSON text has no line break but those of its layout.
std::string Indented(const nlohmann::ordered_json& value, size_t indent) {
  const std::string text = value.dump(2);
  const std::string margin(indent, ' ');
  std::string moved;
  moved.reserve(text.size());
  for (char c : text) {
    moved += c;
    if (c == '\n') moved += margin;
  }
  return moved;
}

// A tag as long as a page (a template made by a program) would fill the terminal with one line:
// its first characters say which tag it is.
constexpr size_t kReadableTag = 60;

String ReadableTag(StringView tagText) {
  if (tagText.size() <= kReadableTag) return String(tagText);
  size_t cut = kReadableTag;
  if (tagText[cut - 1] >= 0xD800 && tagText[cut - 1] < 0xDC00) --cut;  // not inside a surrogate pair
  return String(tagText.substr(0, cut)) + u"\u2026";
}

// The length of the longest stretch of `text` from `at` on that `tag` holds, where it is longer
// than kReadableTag; 0 otherwise.
size_t QuotedLength(StringView text, size_t at, StringView tag) {
  auto held = [&](size_t n) { return tag.find(text.substr(at, n)) != StringView::npos; };
  size_t lo = kReadableTag + 1;
  if (text.size() - at < lo || !held(lo)) return 0;
  size_t hi = text.size() - at;  // a stretch is held when a longer one from the same place is
  while (lo < hi) {
    const size_t mid = lo + (hi - lo + 1) / 2;
    if (held(mid)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

}  // namespace

// A message quotes its tag whole or in part (the expression inside a format call, an argument):
// every long stretch of the tag in it is cut as the tag is in its place.
std::string FailureMessage(const String& message, const TZoErrorPlace& where) {
  if (!where.known || where.tagText.size() <= kReadableTag) return StringToUtf8(message);
  const StringView text(message);
  String cut;
  for (size_t i = 0; i < text.size();) {
    const size_t n = QuotedLength(text, i, where.tagText);
    if (n > 0) {
      cut += ReadableTag(text.substr(i, n));
      i += n;
    } else {
      cut += text[i++];
    }
  }
  return StringToUtf8(cut);
}

std::vector<String> TemplateAliases(TZoRTF& report, const TZoCheckResult& result) {
  TemplateUses all;
  for (const TZoTemplateTag& tag : result.tags) all.Add(InspectTag(report, tag.text, tag.kind));
  std::vector<String> aliases;
  for (const auto& [alias, fields] : all.datasets) aliases.push_back(alias);
  return aliases;
}

std::string ErrorPlaceText(const std::string& templateFile, const TZoErrorPlace& where) {
  if (!where.known) return {};
  return Place(templateFile, where.place) + " in tag \\" + StringToUtf8(ReadableTag(where.tagText)) + "\\";
}

std::string ErrorRecordText(const TZoErrorPlace& where) {
  if (!where.inScan) return {};
  return "record " + std::to_string(where.record) + " of " + StringToUtf8(where.alias);
}

void PrintErrorPlace(std::ostream& out, const std::string& templateFile, const TZoErrorPlace& where) {
  if (!where.known) return;
  out << "  at " << ErrorPlaceText(templateFile, where) << '\n';
  if (where.inScan) out << "  while on " << ErrorRecordText(where) << '\n';
}

std::string CheckErrorLine(const std::string& templateFile, const TZoTemplateError& error) {
  std::string line = (error.where.known ? Place(templateFile, error.where.place) : std::string("zortf")) + ": " +
                     FailureMessage(error.message, error.where);
  if (!error.hint.empty()) line += " (" + StringToUtf8(error.hint) + ")";
  return line;
}

size_t PrintCheckErrors(std::ostream& out, const std::string& templateFile, const TZoCheckResult& result) {
  for (const TZoTemplateError& e : result.errors) {
    out << CheckErrorLine(templateFile, e) << '\n';
    if (e.where.inScan) out << "  while on " << ErrorRecordText(e.where) << '\n';
  }
  return result.errors.size();
}

TZoCheckResult InspectTemplate(TZoRTF& report) {
  TZoCheckResult result = report.CheckTemplate({});
  if (result.tags.empty() && !result.errors.empty() && !result.errors.front().where.known)
    throw Exception(result.errors.front().message);
  std::vector<std::unique_ptr<TMemDataSet>> named;
  TDataSetArray data;
  for (const String& alias : TemplateAliases(report, result)) {
    named.push_back(std::make_unique<TMemDataSet>(alias, std::vector<TColumnDef>{}));
    data.push_back(named.back().get());
  }
  // Each result holds every tag: the first goes before the second is made.
  result = TZoCheckResult{};
  return report.CheckTemplate(data);
}

void PrintInspection(std::ostream& out, TZoRTF& report, const TZoCheckResult& result) {
  const std::vector<int> depths = Depths(result);
  TemplateUses all;
  ErrorsAtTags errors(result);
  for (size_t i = 0; i < result.tags.size(); ++i) {
    const TZoTemplateTag& tag = result.tags[i];
    const TZoTagUses u = InspectTag(report, tag.text, tag.kind);
    all.Add(u);
    std::string place = std::to_string(tag.place.line) + ":" + std::to_string(tag.place.column);
    place.resize(std::max<size_t>(place.size() + 1, 8), ' ');
    out << place << std::string(2 * static_cast<size_t>(depths[i]), ' ') << '\\' << StringToUtf8(tag.text) << '\\';
    std::vector<std::string> parts;
    if (tag.kind == tgText) parts.push_back("not a tag: written as it stands");
    if (!u.scanned.empty()) parts.push_back("scans " + Joined(u.scanned));
    if (!u.fields.empty()) {
      std::string fields;
      for (const TZoFieldUse& f : u.fields)
        fields += (fields.empty() ? "" : ", ") + StringToUtf8(f.alias) + ":" + StringToUtf8(f.field);
      parts.push_back("fields " + fields);
    }
    if (!u.variablesRead.empty()) parts.push_back("reads " + Joined(u.variablesRead));
    if (!u.variablesWritten.empty()) parts.push_back("writes " + Joined(u.variablesWritten));
    if (!u.functions.empty()) parts.push_back("calls " + Joined(u.functions));
    if (const TZoTemplateError* e = errors.At(tag)) parts.push_back("error: " + FailureMessage(e->message, e->where));
    for (size_t p = 0; p < parts.size(); ++p) out << (p == 0 ? "   " : "; ") << parts[p];
    out << '\n';
  }
  out << '\n';
  for (const auto& [alias, fields] : all.datasets)
    out << "dataset " << StringToUtf8(alias) << ": " << (fields.empty() ? "no fields" : Joined(fields)) << '\n';
  out << "variables read: " << (all.read.empty() ? "none" : Joined(all.read)) << '\n';
  out << "variables written: " << (all.written.empty() ? "none" : Joined(all.written)) << '\n';
  out << "functions: " << (all.functions.empty() ? "none" : Joined(all.functions)) << '\n';
}

void PrintInspectionJson(std::ostream& out, TZoRTF& report, const std::string& templateFile,
                         const TZoCheckResult& result) {
  // The document is written as it is made, one tag at a time, in the layout of nlohmann's dump
  // with an indent of 2: a tag that is nothing but its name costs far more as a JSON tree than in
  // the template, and a template of many megabytes would need gigabytes.
  const std::vector<int> depths = Depths(result);
  TemplateUses all;
  ErrorsAtTags errors(result);
  out << "{\n  \"template\": " << nlohmann::ordered_json(templateFile).dump() << ",\n  \"tags\": [";
  for (size_t i = 0; i < result.tags.size(); ++i) {
    const TZoTemplateTag& tag = result.tags[i];
    const TZoTagUses u = InspectTag(report, tag.text, tag.kind);
    all.Add(u);
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    for (const TZoFieldUse& f : u.fields)
      fields.push_back({{"dataset", StringToUtf8(f.alias)}, {"field", StringToUtf8(f.field)}});
    nlohmann::ordered_json entry = {{"line", tag.place.line},
                                    {"column", tag.place.column},
                                    {"offset", tag.place.offset},
                                    {"text", StringToUtf8(tag.text)},
                                    {"kind", KindName(tag.kind)},
                                    {"depth", depths[i]},
                                    {"scans", Names(u.scanned)},
                                    {"fields", fields},
                                    {"variablesRead", Names(u.variablesRead)},
                                    {"variablesWritten", Names(u.variablesWritten)},
                                    {"functions", Names(u.functions)}};
    if (const TZoTemplateError* e = errors.At(tag)) entry["error"] = StringToUtf8(e->message);
    out << (i == 0 ? "\n    " : ",\n    ") << Indented(entry, 4);
  }
  out << (result.tags.empty() ? "]" : "\n  ]");
  nlohmann::ordered_json datasets = nlohmann::ordered_json::object();
  for (const auto& [alias, names] : all.datasets) datasets[StringToUtf8(alias)] = Names(names);
  const nlohmann::ordered_json variables = {{"read", Names(all.read)}, {"written", Names(all.written)}};
  out << ",\n  \"datasets\": " << Indented(datasets, 2) << ",\n  \"variables\": " << Indented(variables, 2)
      << ",\n  \"functions\": " << Indented(Names(all.functions), 2) << "\n}\n";
}

}  // namespace zortf
