// RTF in the document: a fragment under FRTF merged with its tables, and a function's RTF result
// copied as it is.
#include "core/limits.h"
#include "rtfout/document_writer.h"
#include "rtfout/fragment_insert.h"

namespace zortf {

void TZoDocumentWriter::WriteRtfFragment(const std::string& rtf, const String& sout) {
  const int64_t limit = settings_.limits.MaxFragmentSize;
  if (static_cast<int64_t>(rtf.size()) > limit)
    RaiseLimit(u"RTF fragment of " + IntToStr(static_cast<int64_t>(rtf.size())) + u" bytes", limit, u"MaxFragmentSize");
  TMemoryStream fragment;
  fragment.WriteBytes(rtf);
  const TZoDocumentTables tables{targets_.fonts.get(), targets_.colors.get(), targets_.styles.get(), settings_.inTable,
                                 targets_.lists.get()};
  InsertRtfStream(tables, Out(), fragment, settings_.options.Contains(zoKeepFrtfPar));
  WriteText(sout);
}

void TZoDocumentWriter::WriteRtfStream(TStream& rtf, const String& sout) {
  rtf.SetPosition(0);
  if (rtf.Size() > 0) Out().CopyFrom(rtf, rtf.Size());
  WriteText(sout);
}

}  // namespace zortf
