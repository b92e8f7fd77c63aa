// The data types shared by the whole engine: the type of a report value, the option set, the
// engine's exception classes and the record of the datasets' control state.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/exception.h"

namespace zortf {

// Type of a report value.
enum TZoDataType : uint8_t {
  zodtUnknown = 0,
  zodtString = 1,
  zodtNumber = 2,
  zodtBoolean = 3,
  zodtDateTime = 4,
};

// The code of a data type in the stored "VarDataTypes" property: string 0, number 1, Boolean 2,
// date-time 3, unknown -1; any other code reads back as unknown.
constexpr int32_t DataTypeCode(TZoDataType t) {
  switch (t) {
    case zodtString: return 0;
    case zodtNumber: return 1;
    case zodtBoolean: return 2;
    case zodtDateTime: return 3;
    default: return -1;
  }
}
constexpr TZoDataType DataTypeFromCode(int32_t code) {
  switch (code) {
    case 0: return zodtString;
    case 1: return zodtNumber;
    case 2: return zodtBoolean;
    case 3: return zodtDateTime;
    default: return zodtUnknown;
  }
}

// The template is not usable RTF.
class EBadRtfFormat : public Exception {
 public:
  using Exception::Exception;
};
// Files, streams and the component's state.
class EIOError : public Exception {
 public:
  using Exception::Exception;
};
// Misuse of the scan commands in a template.
class EIllegalScanUse : public Exception {
 public:
  using Exception::Exception;
};
// Misuse of the conditional commands in a template.
class EIllegalIFUse : public Exception {
 public:
  using Exception::Exception;
};
// Misuse of functions and expressions in a template.
class EIllegalFunctionUse : public Exception {
 public:
  using Exception::Exception;
};

// Per dataset of a run: were its controls already disabled when the run began.
using TZoControlStatus = std::vector<bool>;

enum TZoRTFOption : uint8_t {
  zoGraphicsWmfCompatible = 0,
  zoGraphicsBinary = 1,
  zoClearMissedFields = 2,
  zoDotAsColon = 3,
  zoNumericFormatClearZero = 4,
  zoKeepFrtfPar = 5,
  zoProcessFormFields = 6,
};
inline constexpr int kZoRTFOptionCount = 7;

// A set of options, one bit per option ordinal, stored in one byte.
class TZoRTFOptions {
 public:
  constexpr TZoRTFOptions() = default;
  constexpr TZoRTFOptions(std::initializer_list<TZoRTFOption> options) {
    for (auto o : options) bits_ = static_cast<uint8_t>(bits_ | (1u << o));
  }
  static constexpr TZoRTFOptions FromByte(uint8_t bits) {
    TZoRTFOptions s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Contains(TZoRTFOption o) const { return (bits_ >> o) & 1u; }
  constexpr TZoRTFOptions With(TZoRTFOption o) const { return FromByte(static_cast<uint8_t>(bits_ | (1u << o))); }
  constexpr TZoRTFOptions Without(TZoRTFOption o) const {
    return FromByte(static_cast<uint8_t>(bits_ & ~(1u << o)));
  }
  constexpr uint8_t Byte() const { return bits_; }
  constexpr bool operator==(const TZoRTFOptions&) const = default;

 private:
  uint8_t bits_ = 0;
};

}  // namespace zortf
