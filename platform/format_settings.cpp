#include "platform/format_settings.h"

namespace zortf {

TFormatSettings DefaultFormatSettings() { return TFormatSettings{}; }

}  // namespace zortf
