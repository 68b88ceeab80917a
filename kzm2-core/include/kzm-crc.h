/* Table-driven checksums for small records and packets. Pass 0 to start a
 * checksum and the previous result to continue it over more data. */
#ifndef KZM_CRC_H
#define KZM_CRC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reflected polynomial 0x31, initial value 0xFF, final XOR 0xFF. */
uint8_t crc8(uint8_t crc, const void *data, int32_t length);
/* Reflected CCITT polynomial 0x1021, initial value 0xFFFF, final XOR 0xFFFF. */
uint16_t crc16(uint16_t crc, const void *data, int32_t length);

#ifdef __cplusplus
}
#endif

#endif
