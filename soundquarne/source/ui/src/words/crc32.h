// The taboo file's checksum: CRC-32 with the reflected polynomial
// 0xEDB88320, initial value all ones and final inversion; and its
// big-endian word.
#ifndef UI_WORDS_CRC32_H
#define UI_WORDS_CRC32_H

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void *data, size_t length);
uint32_t ReadU32BE(const uint8_t bytes[4]);
void WriteU32BE(uint8_t buffer[4], uint32_t value);

#endif
