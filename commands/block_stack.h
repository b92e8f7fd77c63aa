// The block stack of a run: the scan and conditional blocks open at the current point of the
// template, and the information about one block that the scan events hand to the application.
#pragma once

#include "platform/object.h"

namespace zortf {

class TZoScanInfo : public TObject {};

class TZoScans : public TComponent {};

}  // namespace zortf
