// Little-endian fields of the file formats the library reads and writes.
#ifndef TLSOUND_LITTLE_ENDIAN_H
#define TLSOUND_LITTLE_ENDIAN_H

#include <cstdint>

namespace TLSoundLib2017 {

inline uint16_t Get16(const uint8_t *at) { return (uint16_t)(at[0] | at[1] << 8); }
inline uint32_t Get32(const uint8_t *at) {
  return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}
inline void Put16(uint8_t *at, uint16_t v) {
  at[0] = (uint8_t)v;
  at[1] = (uint8_t)(v >> 8);
}
inline void Put32(uint8_t *at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = (uint8_t)(v >> (8 * i));
}

}  // namespace TLSoundLib2017

#endif
