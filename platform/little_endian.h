// Little-endian integers in byte buffers: the one coding of the command stream and of the binary
// picture formats. The caller guarantees that the bytes exist.
#pragma once

#include <cstdint>

namespace zortf {

inline uint16_t LoadLE16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

inline uint32_t LoadLE32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

inline int32_t LoadLEI32(const uint8_t* b) { return static_cast<int32_t>(LoadLE32(b)); }

inline void StoreLE16(uint8_t* b, uint16_t v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

inline void StoreLE32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void StoreLEI32(uint8_t* b, int32_t v) { StoreLE32(b, static_cast<uint32_t>(v)); }

}  // namespace zortf
