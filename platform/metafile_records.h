// The records of the two metafile formats: their numbers (from the published Windows metafile
// and enhanced metafile formats), the record-by-record reading of a metafile's bytes, and the
// writers that build new ones.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/binary_io.h"

namespace zortf {

// Enhanced metafile record types.
enum : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_SETBRUSHORGEX = 13,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETMAPPERFLAGS = 16,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_OFFSETCLIPRGN = 26,
  EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_SELECTPALETTE = 48,
  EMR_CREATEPALETTE = 49,
  EMR_SETPALETTEENTRIES = 50,
  EMR_RESIZEPALETTE = 51,
  EMR_LINETO = 54,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_GDICOMMENT = 70,
  EMR_FILLRGN = 71,
  EMR_FRAMERGN = 72,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_SETDIBITSTODEVICE = 80,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_CREATEMONOBRUSH = 93,
  EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95,
  EMR_CREATECOLORSPACE = 99,
  EMR_SETCOLORSPACE = 100,
  EMR_DELETECOLORSPACE = 101,
  EMR_CREATECOLORSPACEW = 122,
};

// Windows metafile record functions.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_OFFSETCLIPRGN = 0x0220,
  META_SETMAPPERFLAGS = 0x0231,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_ESCAPE = 0x0626,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_DIBSTRETCHBLT = 0x0B41,
  META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
  META_CREATEPALETTE = 0x00F7,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
};

// Mapping modes.
enum : uint32_t {
  MM_TEXT = 1,
  MM_LOMETRIC = 2,
  MM_HIMETRIC = 3,
  MM_LOENGLISH = 4,
  MM_HIENGLISH = 5,
  MM_TWIPS = 6,
  MM_ISOTROPIC = 7,
  MM_ANISOTROPIC = 8,
};

inline constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr uint32_t kStockObject = 0x80000000;
inline constexpr uint8_t kSymbolCharset = 2;

// One record of an enhanced metafile: its type and all its bytes (type and size included).
struct TEmfRecord {
  uint32_t type;
  std::span<const uint8_t> bytes;
};

// The records of an enhanced metafile, header first, up to its end record or the end of the
// bytes. Raises EInvalidGraphic "Invalid metafile" when the header is not an enhanced metafile's.
std::vector<TEmfRecord> EmfRecords(std::span<const uint8_t> emf);

// One record of a Windows metafile: its function and its parameters (the bytes after the size
// and function).
struct TWmfRecord {
  uint16_t function;
  std::span<const uint8_t> params;
  // The record's size in 16-bit words, as written.
  uint32_t words;
};

// The records of a Windows metafile after its header, up to its end record or the end of the
// bytes (a record running past them ends the list).
std::vector<TWmfRecord> WmfRecords(std::span<const uint8_t> records);

// The fields of an enhanced metafile's header that placing and converting it need.
struct TEmfHeader {
  int32_t bounds[4] = {};  // device units, left top right bottom, inclusive
  int32_t frame[4] = {};   // hundredths of a millimetre, inclusive
  int32_t device[2] = {};  // the reference device in pixels
  int32_t millimetres[2] = {};
};
TEmfHeader ReadEmfHeader(std::span<const uint8_t> headerRecord);

// The device-independent bitmap of a record: its info header with colour table, and its bits.
struct TDibParts {
  std::span<const uint8_t> info;
  std::span<const uint8_t> bits;
};
// Splits a packed bitmap (info header, colour table, bits) where the bits follow the table.
TDibParts SplitPackedDib(std::span<const uint8_t> dib);

// Builds the records of an enhanced metafile; Finish puts the header before them and the end
// record after.
class TEmfWriter {
 public:
  // Starts a record: writes its type and room for its size. End pads it to 4 bytes and fills in
  // the size.
  size_t Begin(uint32_t type);
  void End(size_t start);
  TByteWriter& Out() { return body_; }
  // A record of the type with 32-bit arguments.
  void Simple(uint32_t type, std::initializer_list<int32_t> args);
  // Notes a handle index used by a record, for the header's count of handles.
  void UseHandle(uint32_t index);
  uint32_t Handles() const { return handles_; }
  size_t RecordCount() const { return records_; }
  // Appends a whole record as it stands.
  void Copy(std::span<const uint8_t> record);

  std::vector<uint8_t> Finish(const TEmfHeader& header) const;

 private:
  TByteWriter body_;
  size_t records_ = 0;
  uint32_t handles_ = 1;
};

// Builds the records of a Windows metafile, keeping its object table: a new object takes the
// lowest free slot, as the player assigns them.
class TWmfWriter {
 public:
  size_t Begin(uint16_t function);
  void End(size_t start);
  TByteWriter& Out() { return body_; }
  // A record of the function with 16-bit arguments, written in the order given.
  void Simple(uint16_t function, std::initializer_list<int16_t> args);
  // The slot the next object takes; Occupy marks it used.
  uint16_t Occupy();
  void Free(uint16_t slot);

  // The metafile: the 18-byte header, the records and the end record.
  std::vector<uint8_t> Finish() const;

 private:
  TByteWriter body_;
  uint32_t maxRecordWords_ = 3;
  std::vector<bool> slots_;
};

}  // namespace zortf
