// The compiled form of one data tag or expression head, and the format record it carries.
#pragma once

#include <cstdint>

#include "platform/ustring.h"

namespace zortf {

enum TZoRcTypes : uint8_t { rcdata = 0, rcsimple = 1, rcnottext = 2 };

// Which format function wraps a tag and with which arguments. `precision` is shared with the
// picture format index (FIMG) and the date pattern's string index (FDTM).
struct TZoFieldFormat {
  int32_t fmtnumber = 0;
  int32_t precision = 18;
  int32_t decimals = 2;

  int32_t ImgFmt() const { return precision; }
  void SetImgFmt(int32_t v) { precision = v; }
  int32_t NDtStr() const { return precision; }
  void SetNDtStr(int32_t v) { precision = v; }
  bool operator==(const TZoFieldFormat&) const = default;
};

struct TZoRowContent {
  String stestf;
  String Dalias;
  String Field;
  String sout;
  int32_t NField = -1;
  TZoFieldFormat fmt;
  TZoRcTypes ftype = rcsimple;
  TZoRcTypes DefinedType = rcsimple;
  bool Defined = false;
  bool operator==(const TZoRowContent&) const = default;
};

}  // namespace zortf
