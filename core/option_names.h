// The report options by the names the tools give them: the command's --option and the Python
// module's options.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/zo_types.h"

namespace zortf {

// `options` with the option called `name` turned on (or, for the options on by default,
// "hex-graphics" and "no-dot-as-colon", turned off); none for a name that is no option's.
std::optional<TZoRTFOptions> WithOptionName(TZoRTFOptions options, std::string_view name);

// Every name, separated by ", ".
std::string OptionNames();

}  // namespace zortf
