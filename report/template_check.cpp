// The places of failures, and checking a template: every tag compiled, a failing tag reported and
// taken as plain text, the blocks mended after it, and the field references checked against the
// datasets.
#include <algorithm>

#include "commands/name_suggestions.h"
#include "commands/tag_inspection.h"
#include "expr/function_references.h"
#include "expr/function_table.h"
#include "program/tag_kinds.h"
#include "expr/udf_list.h"
#include "platform/stream.h"
#include "report/zortf.h"
#include "rtf/quote_marks.h"
#include "program/format_table.h"

namespace zortf {

namespace {

// Raised when the compile of a check found mistakes: the run stops before the replay.
class ECheckStopped : public Exception {
 public:
  using Exception::Exception;
};

bool StartsWith(const String& s, StringView prefix) { return StringView(s).substr(0, prefix.size()) == prefix; }

// The names a template may call.
std::vector<String> FunctionNames(const TZoUDFList* udfs) {
  std::vector<String> names;
  for (const auto& f : kBaseFunctions)
    if (!f.name.empty() && !f.name.starts_with(u"SYS_")) names.emplace_back(f.name);
  for (const auto& f : kFormatFunctions)
    if (f.id != 0) names.emplace_back(f.name);
  if (udfs)
    for (int i = 0; i < udfs->Count(); ++i) names.push_back(Trim(udfs->Functions().Items(i)->Name()));
  return names;
}

// The leading name of a call text: "FOO" of "FOO(1)".
String CallName(StringView text) {
  size_t n = 0;
  while (n < text.size() && (TZoBaseReport::Letter(text[n]) || TZoBaseReport::Digit(text[n]) || text[n] == u'_')) ++n;
  return String(text.substr(0, n));
}

// A hint for characters a word processor puts in place of the plain ones the tag language expects.
// Typographic quotes are quote marks of their own; one left open is reported as such.
String TypographyHint(const String& tagText) {
  if (tagText.find(u'\u00A0') != String::npos) return u"the tag holds a non-breaking space; type a plain space";
  return String();
}

// The first NAME(...) in a text that names no function, with its arguments, or empty. Quoted
// texts are passed over.
String UnknownCall(const String& text, const TZoUDFList* udfs) {
  Char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
      continue;
    }
    if (!TZoBaseReport::Letter(c) || (i > 0 && (TZoBaseReport::Letter(text[i - 1]) || TZoBaseReport::Digit(text[i - 1]) ||
                                                text[i - 1] == u'_' || text[i - 1] == u':' || text[i - 1] == u'.')))
      continue;
    const String name = CallName(StringView(text).substr(i));
    const size_t open = i + name.size();
    if (open >= text.size() || text[open] != u'(') continue;
    int32_t id = 0;
    if (LookupFunction(udfs, name, id) || FindFormatFunction(name) >= 0) continue;
    int depth = 0;
    size_t end = open;
    for (; end < text.size(); ++end) {
      if (text[end] == u'(') ++depth;
      if (text[end] == u')' && --depth == 0) break;
    }
    return text.substr(i, std::min(end + 1, text.size()) - i);
  }
  return String();
}

}  // namespace

std::string_view TZoRTF::TemplateText() const {
  return std::string_view(reinterpret_cast<const char*>(FPFile.data()),
                          std::min<size_t>(FPFile.size(), static_cast<size_t>(std::max(Flent, 0))));
}

const TZoRTF::TZoTagSpan* TZoRTF::SpanAt(int32_t pnt) const {
  auto after = std::upper_bound(FTagSpans.begin(), FTagSpans.end(), pnt,
                                [](int32_t p, const TZoTagSpan& s) { return p <= s.start; });
  if (after == FTagSpans.begin()) return nullptr;
  const TZoTagSpan& span = *(after - 1);
  return span.end < 0 || pnt <= span.end ? &span : nullptr;
}

TZoErrorPlace TZoRTF::PlaceOf(const TZoTagSpan& span) const {
  TZoErrorPlace p;
  p.known = true;
  p.place = PlaceInText(TemplateText(), span.start - 1);
  p.tagText = span.text;
  return p;
}

void TZoRTF::NoteFailurePlace(TZoPassPhase phase) noexcept {
  try {
    FLastErrorPlace = TZoErrorPlace{};
    const TZoTagSpan* span = nullptr;
    switch (phase) {
      case TZoPassPhase::Compiling:
        if (!FTagSpans.empty() && FTagSpans.back().end < 0) span = &FTagSpans.back();
        break;
      case TZoPassPhase::Ending:
        if (const TZoScanInfo* open = Scans() ? Scans()->CurrentTopScanInfo() : nullptr) span = SpanAt(open->ScanPnt());
        break;
      case TZoPassPhase::Replaying: span = SpanAt(Fpnt); break;
      default: break;
    }
    if (!span) return;
    FLastErrorPlace = PlaceOf(*span);
    if (phase != TZoPassPhase::Replaying || !Scans()) return;
    // A field tag does not make its own block current, so the current block may be a scan that
    // has run to its end before the tag: the innermost scan still running is the one around it.
    for (const TZoScanInfo* b = Scans()->CurrentScanInfo(); b; b = Scans()->EnclosingBlock(*b)) {
      if (b->ZoLngId() != bkScan || !b->DataSet() || b->IsCompleted()) continue;
      FLastErrorPlace.inScan = true;
      FLastErrorPlace.alias = b->DataSet()->Name();
      FLastErrorPlace.record = b->DataSet()->RecNo();
      break;
    }
  } catch (...) {
    // The place is an aid; the failure itself is what the caller gets.
  }
}

void TZoRTF::RecoverFromFailedTag(const TZoTagSpan& span, const String& message, int32_t kind, uint16_t depth) {
  TZoTemplateError error{PlaceOf(span), message, String()};
  if (StartsWith(message, u"Function not found: ")) {
    const String name = CallName(StringView(message).substr(20));
    if (!name.empty()) error.hint = DidYouMean(NearestNames(name, FunctionNames(FUDFList)));
  }
  if (error.hint.empty()) error.hint = TypographyHint(span.text);
  FCheck->errors.push_back(std::move(error));

  // The tag is plain text from here on.
  CmPutText();
  // A block command that failed still opens or closes its block, so that the commands that
  // belong to it are not reported as well.
  if ((kind == tgScan || kind == tgIf) && Scans()->ScLevel() == depth) {
    Scans()->EnterScan(FCm.pos, Fpnt, nullptr, false, false, kind == tgIf, String(), kind == tgScan ? bkScan : bkIf);
    if (kind == tgIf) Scans()->BeginIfChain();
  } else if (kind == tgEndScan && Scans()->IsBlockOpen(bkScan)) {
    while (Scans()->CurrentTopScanInfo()->ZoLngId() != bkScan) CloseInnermostBlock();
    CloseInnermostBlock();
  } else if (kind == tgEndIf && Scans()->ScLevel() > 0 &&
             (Scans()->IsBlockOpen(bkIf) || Scans()->IsBlockOpen(bkElse) || Scans()->IsBlockOpen(bkElsIf))) {
    while (Scans()->CurrentTopScanInfo()->ZoLngId() == bkScan) CloseInnermostBlock();
    CloseInnermostBlock();
  }
}

void TZoRTF::NoteUnclosedQuote(Char quote) {
  if (!FCheck || FTagSpans.empty()) return;
  String closers;
  for (const rtf::QuotePair& q : rtf::kTagQuotes)
    if (q.open == quote) closers += (closers.empty() ? u"" : u" or ") + String(1, q.close);
  FCheck->errors.push_back(TZoTemplateError{PlaceOf(FTagSpans.back()),
                                            u"Tag not closed: its quote " + String(1, quote) + u" is never closed",
                                            u"close the quote with " + closers});
}

// A scan level, or a whole IF chain: its IF or ELSE level and the two levels of each ELSIF.
void TZoRTF::CloseInnermostBlock() {
  const TZoScanInfo* top = Scans()->CurrentTopScanInfo();
  if (!top) return;
  if (top->ZoLngId() == bkScan) {
    Scans()->ExitScan();
    return;
  }
  for (; Scans()->ScElsIfCount() > 0; Scans()->SetScElsIfCount(static_cast<uint16_t>(Scans()->ScElsIfCount() - 1))) {
    Scans()->ExitScan();
  }
  Scans()->ExitScan();
  Scans()->EndIfChain();
}

void TZoRTF::CollectCheckedTags() {
  FCheck->tags.clear();
  // The tags are in template order: each place is counted on from the one before.
  TZoTemplatePlace place;
  for (const TZoTagSpan& span : FTagSpans) {
    place = PlaceInText(TemplateText(), span.start - 1, place);
    FCheck->tags.push_back(TZoTemplateTag{place, span.text, span.kind});
  }
}

void TZoRTF::EndCheckedCompile() {
  while (const TZoScanInfo* open = Scans()->CurrentTopScanInfo()) {
    const TZoTagSpan* span = SpanAt(open->ScanPnt());
    TZoTemplateError error{span ? PlaceOf(*span) : TZoErrorPlace{},
                           open->ZoLngId() == bkScan ? u"Nesting error - endscan expected, but end of document found"
                                                     : u"Endif expected, but end of document found",
                           String()};
    FCheck->errors.push_back(std::move(error));
    CloseInnermostBlock();
  }

  // Field references to a dataset that has fields name one of them; with no datasets at all,
  // there is nothing to check them against.
  for (const TZoTagSpan& span : FTagSpans) {
    if (DataSets().empty()) break;
    for (const TZoFieldUse& use : InspectTag(*this, span.text, span.kind).fields) {
      if (use.field.starts_with(u"(")) continue;
      const int index = DataSetIndex(UpperCaseAscii(use.alias));
      const TDataSet* data = index >= 0 && static_cast<size_t>(index) < DataSets().size() ? DataSets()[index] : nullptr;
      if (data && data->FieldCount() == 0) continue;
      // The place is counted from the template's start: only for a mistake.
      TZoTemplateError error;
      if (!data) {
        error.message = u"No dataset " + use.alias + u" for field " + use.alias + u":" + use.field;
        std::vector<String> aliases;
        for (const TDataSet* d : DataSets()) aliases.push_back(d->Name());
        error.hint = DidYouMean(NearestNames(use.alias, aliases));
      } else if (!data->FindField(use.field)) {
        error.message = u"Dataset " + use.alias + u" has no field " + use.field;
        std::vector<String> names;
        for (int i = 0; i < data->FieldCount(); ++i) names.push_back(data->Fields(i)->FieldName());
        error.hint = DidYouMean(NearestNames(use.field, names));
      } else {
        continue;
      }
      error.where = PlaceOf(span);
      FCheck->errors.push_back(std::move(error));
    }
  }
  // A tag that calls a function nobody knows is written as plain text: almost always a slip.
  std::vector<int64_t> failed;
  for (const TZoTemplateError& e : FCheck->errors) failed.push_back(e.where.place.offset);
  for (const TZoTagSpan& span : FTagSpans) {
    if (span.kind != tgText && span.kind != tgFunction) continue;
    if (std::find(failed.begin(), failed.end(), int64_t{span.start} - 1) != failed.end()) continue;
    const String call = UnknownCall(span.text, FUDFList);
    if (call.empty()) continue;
    FCheck->errors.push_back(TZoTemplateError{PlaceOf(span), u"Function not found: " + call,
                                              DidYouMean(NearestNames(CallName(call), FunctionNames(FUDFList)))});
  }
  std::stable_sort(FCheck->errors.begin(), FCheck->errors.end(), [](const TZoTemplateError& a, const TZoTemplateError& b) {
    return a.where.place.offset < b.where.place.offset;
  });
  if (!FCheck->errors.empty()) throw ECheckStopped(FCheck->errors.front().message);
  // A dataset without fields stands for one the check was not given: running the template
  // against it would only report the fields it lacks.
  for (const TDataSet* d : DataSets())
    if (d->FieldCount() == 0) throw ECheckStopped(String());
}

TZoCheckResult TZoRTF::CheckTemplate(const TDataSetArray& DataSets) {
  TZoCheckResult result;
  // The document of a check is never read: its bytes are counted, against MaxOutputSize, and
  // forgotten.
  TDiscardStream discarded;
  FCheck = &result;
  try {
    ExecuteStream(DataSets, discarded);
  } catch (const ECheckStopped&) {
    // The mistakes are in the result already.
  } catch (const Exception& e) {
    result.errors.push_back(TZoTemplateError{FLastErrorPlace, e.Message(), TypographyHint(FLastErrorPlace.tagText)});
  }
  FCheck = nullptr;
  auto key = [](const TZoTemplateError& e) { return e.where.known ? e.where.place.offset : INT64_MAX; };
  std::stable_sort(result.errors.begin(), result.errors.end(),
                   [&key](const TZoTemplateError& a, const TZoTemplateError& b) { return key(a) < key(b); });
  return result;
}

}  // namespace zortf
