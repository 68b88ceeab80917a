// The fields of the discovery and peer packets: shop datagrams are
// big-endian, peer packets and the play's records little-endian.
#ifndef NETWORK_MATCHING_BYTE_ORDER_H
#define NETWORK_MATCHING_BYTE_ORDER_H

#include <cstdint>

// Moves integers to and from packet bytes by shifts, wider forms built on the 16-bit ones, so
// neither host byte order nor the alignment of p matters; the caller must provide the full width.
inline void PutBe16(uint8_t *p, uint16_t v) {
  p[0] = (uint8_t)(v >> 8);
  p[1] = (uint8_t)v;
}
inline uint16_t GetBe16(const uint8_t *p) { return (uint16_t)(p[0] << 8 | p[1]); }
inline void PutBe32(uint8_t *p, uint32_t v) {
  PutBe16(p, (uint16_t)(v >> 16));
  PutBe16(p + 2, (uint16_t)v);
}
// Cast before the shift: a high half of 0x8000 or more would overflow the promoted int.
inline uint32_t GetBe32(const uint8_t *p) { return (uint32_t)GetBe16(p) << 16 | GetBe16(p + 2); }

inline void PutLe16(uint8_t *p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
inline uint16_t GetLe16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }
// Low half first: 0x11223344 is stored as 44 33 22 11.
inline void PutLe32(uint8_t *p, uint32_t v) {
  PutLe16(p, (uint16_t)v);
  PutLe16(p + 2, (uint16_t)(v >> 16));
}
inline uint32_t GetLe32(const uint8_t *p) { return GetLe16(p) | (uint32_t)GetLe16(p + 2) << 16; }
inline void PutLe64(uint8_t *p, uint64_t v) {
  PutLe32(p, (uint32_t)v);
  PutLe32(p + 4, (uint32_t)(v >> 32));
}
// Without the cast, shifting a 32-bit value by 32 is undefined.
inline uint64_t GetLe64(const uint8_t *p) { return GetLe32(p) | (uint64_t)GetLe32(p + 4) << 32; }

#endif
