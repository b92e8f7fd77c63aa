// The format functions a data tag may be wrapped in (FNUM(x,2), FDTM(x,'dd.mm.yyyy') ...): one row
// per function, indexed by its id, which is the `fmtnumber` of a tag's TZoFieldFormat.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "program/udf_result_type.h"
#include "platform/float_convert.h"
#include "platform/ustring.h"

namespace zortf {

struct TZoBaseFormatIDs {
  int32_t id;  // equal to the row index
  std::u16string_view name;
  int32_t argmin;
  int32_t argmax;
  TZoUDFResultTypes argtype;  // result kinds of a function call accepted as the first argument
  bool isfloat;               // formats numbers, with floatformat
  TFloatFormat floatformat;
};

inline constexpr int32_t kFormatFunctionCount = 12;

// Row 0 only names the id 0, "no format function".
inline constexpr std::array<TZoBaseFormatIDs, kFormatFunctionCount> kFormatFunctions{{
    {0, u"NOFORMAT", 1, 1, {}, false, ffGeneral},
    {1, u"FEXP", 1, 2, {udfrTZoReportVariable}, true, ffExponent},
    {2, u"FFIX", 1, 2, {udfrTZoReportVariable}, true, ffFixed},
    {3, u"FNUM", 1, 2, {udfrTZoReportVariable}, true, ffNumber},
    {4, u"FCUR", 1, 2, {udfrTZoReportVariable}, true, ffCurrency},
    {5, u"FIMG", 1, 2, {udfrTZoReportVariable, udfrTPicture}, false, ffGeneral},
    {6, u"FLNK", 1, 1, {udfrTZoReportVariable}, false, ffGeneral},
    {7, u"FFIXR", 1, 2, {udfrTZoReportVariable}, true, ffFixed},   // FFIX, then the accounting rewrite
    {8, u"FNUMR", 1, 2, {udfrTZoReportVariable}, true, ffNumber},  // FNUM, then the accounting rewrite
    {9, u"FDTM", 2, 2, {udfrTZoReportVariable}, false, ffGeneral},
    {10, u"FBOOL", 1, 1, {udfrTZoReportVariable}, false, ffGeneral},
    {11, u"FRTF", 1, 1, {udfrTZoReportVariable}, false, ffGeneral},
}};

// The row of an id 0 to 11, or none.
constexpr const TZoBaseFormatIDs* FormatFunctionById(int32_t id) {
  if (id < 0 || id >= kFormatFunctionCount) return nullptr;
  return &kFormatFunctions[static_cast<size_t>(id)];
}

// The id of the first row whose name equals `name` with ASCII case ignored (NOFORMAT gives 0), or -1.
int32_t FindFormatFunction(StringView name);

}  // namespace zortf
