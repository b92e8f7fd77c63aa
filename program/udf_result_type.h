// What a function yields: the result kinds of user functions and built-ins, and a small set of
// them (the kinds a format function accepts).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zortf {

// Any value from 0 to 255 may be stored; only the four named ones can be called.
enum TZoUDFResultType : uint8_t {
  udfrNil = 0,                // the function only acts and yields nothing
  udfrTZoReportVariable = 1,  // a value in a local report variable
  udfrTPicture = 2,           // a picture
  udfrTMemoryStream = 3,      // RTF text in a memory stream
};

// A set of result kinds with members 0 to 7; larger kinds are never members.
class TZoUDFResultTypes {
 public:
  constexpr TZoUDFResultTypes() = default;
  constexpr TZoUDFResultTypes(std::initializer_list<TZoUDFResultType> kinds) {
    for (auto k : kinds) bits_ = static_cast<uint8_t>(bits_ | (1u << k));
  }
  constexpr bool Contains(TZoUDFResultType k) const { return k < 8 && ((bits_ >> k) & 1u) != 0; }
  constexpr bool operator==(const TZoUDFResultTypes&) const = default;

 private:
  uint8_t bits_ = 0;
};

}  // namespace zortf
