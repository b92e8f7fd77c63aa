// Pictures in the document. Their writer is not part of this build yet: a template that asks for
// one fails with a message that says so, instead of losing the picture.
#include "report/zortf.h"

namespace zortf {

void TZoRTF::WritePictureFromFile(const TZoPassContext&, const String&, const TZoFieldFormat&, const String&) {
  throw EIllegalFunctionUse(u"Format function FIMG is not available in this version");
}

void TZoRTF::WritePictureFromBlob(const TZoPassContext&, const TField&, const TZoFieldFormat&, const String&) {
  throw EIllegalFunctionUse(u"Pictures from graphic fields are not available in this version");
}

void TZoRTF::WritePictureObject(const TZoPassContext&, TPicture&, const TZoFieldFormat&, const String&) {
  throw EIllegalFunctionUse(u"Pictures returned by functions are not available in this version");
}

}  // namespace zortf
