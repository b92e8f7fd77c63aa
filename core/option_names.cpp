#include "core/option_names.h"

#include <array>

namespace zortf {

namespace {

// A name: the option it adds to the component's options, or removes from them.
struct OptionName {
  std::string_view name;
  TZoRTFOption option;
  bool add;
};

constexpr std::array<OptionName, 7> kOptionNames{{
    {"wmf-compatible", zoGraphicsWmfCompatible, true},
    {"hex-graphics", zoGraphicsBinary, false},
    {"clear-missed-fields", zoClearMissedFields, true},
    {"no-dot-as-colon", zoDotAsColon, false},
    {"numeric-clear-zero", zoNumericFormatClearZero, true},
    {"keep-frtf-par", zoKeepFrtfPar, true},
    {"process-form-fields", zoProcessFormFields, true},
}};

}  // namespace

std::optional<TZoRTFOptions> WithOptionName(TZoRTFOptions options, std::string_view name) {
  for (const auto& o : kOptionNames)
    if (o.name == name) return o.add ? options.With(o.option) : options.Without(o.option);
  return std::nullopt;
}

std::string OptionNames() {
  std::string names;
  for (const auto& o : kOptionNames) {
    if (!names.empty()) names += ", ";
    names += o.name;
  }
  return names;
}

}  // namespace zortf
