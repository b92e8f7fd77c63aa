#include "platform/screen.h"

#include "platform/exception.h"

namespace zortf {

namespace {
int gPixelsPerInch = kDefaultPixelsPerInch;
}

int ScreenPixelsPerInch() { return gPixelsPerInch; }

void SetScreenPixelsPerInch(int ppi) {
  if (ppi < 1 || ppi > 9600) throw Exception(u"Screen resolution " + IntToStr(ppi) + u" is out of range (1 to 9600)");
  gPixelsPerInch = ppi;
}

}  // namespace zortf
