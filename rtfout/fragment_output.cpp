// RTF in the document: a fragment under FRTF merged with its tables, and a function's RTF result
// copied as it is.
#include "report/zortf.h"
#include "rtfout/fragment_insert.h"

namespace zortf {

void TZoRTF::WriteRtfFragment(const TZoPassContext&, const std::string& rtf, const String& sout) {
  if (static_cast<int64_t>(rtf.size()) > FLimits.MaxFragmentSize)
    RaiseLimit(u"RTF fragment of " + IntToStr(static_cast<int64_t>(rtf.size())) + u" bytes", FLimits.MaxFragmentSize,
               u"MaxFragmentSize");
  TMemoryStream fragment;
  fragment.WriteBytes(rtf);
  InsertRtfStream(*this, *FOutf, fragment, FOptions.Contains(zoKeepFrtfPar));
  WriteText(sout);
}

void TZoRTF::WriteRtfStream(TStream& rtf, const String& sout) {
  rtf.SetPosition(0);
  if (rtf.Size() > 0) FOutf->CopyFrom(rtf, rtf.Size());
  WriteText(sout);
}

}  // namespace zortf
