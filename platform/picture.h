// A picture held in memory: what a picture file, a picture blob or an application's function
// hands to the document.
#pragma once

#include "platform/object.h"

namespace zortf {

class TPicture : public TObject {};

}  // namespace zortf
