// Field references by name and by number.
#include "expr/field_references.h"

#include "rtf/chars.h"
#include "expr/expression_host.h"
#include "platform/dataset.h"

namespace zortf {

namespace {

// "(digits)" as a field index, or -1 when the text is not that form.
int32_t BracketedFieldNumber(const String& f) {
  if (f.size() <= 2 || f.front() != u'(' || f.back() != u')') return -1;
  const StringView digits = StringView(f).substr(1, f.size() - 2);
  for (Char c : digits)
    if (!rtf::IsAsciiDigit(c)) return -2;
  return DecimalPrefix(digits);
}

}  // namespace

void ResolveField(TZoExpressionHost& report, const std::vector<TDataSet*>& DataSets, TZoRowContent& content) {
  content.NField = -1;
  content.DefinedType = rcsimple;
  const int k = report.DataSetIndex(content.Dalias);
  if (k < 0 || static_cast<size_t>(k) >= DataSets.size() || !DataSets[static_cast<size_t>(k)]) return;
  const TDataSet& data = *DataSets[static_cast<size_t>(k)];
  const int32_t number = BracketedFieldNumber(content.Field);
  if (number != -1) {
    // A bracketed text is a field number or nothing; it is never taken for a name.
    if (number >= 0 && number < data.FieldCount()) {
      content.NField = number;
      content.DefinedType = rcdata;
    }
    return;
  }
  const String name = UpperCaseAscii(content.Field);
  for (int i = 0; i < data.FieldCount(); ++i) {
    if (UpperCaseAscii(data.Fields(i)->FieldName()) == name) {
      content.NField = i;
      content.DefinedType = rcdata;
      return;
    }
  }
}

}  // namespace zortf
