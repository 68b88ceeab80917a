/* Coded datagram protocol: UDP datagrams with an mcode, a length, a CRC-16
 * and an optional RC4-enciphered payload. */
#ifndef KZM_PRIVATE_NET_OVUDP_H
#define KZM_PRIVATE_NET_OVUDP_H

#include <stdint.h>

#include "kzm-net.h"

#define OVUDP_HEADER_SIZE 8
#define OVUDP_PAYLOAD_MAX 500
#define OVUDP_DATAGRAM_MAX (OVUDP_HEADER_SIZE + OVUDP_PAYLOAD_MAX)
#define OVUDP_RECEIVE_SIZE 512
#define OVUDP_MCODE_ENTRIES 8

#ifdef __cplusplus
extern "C" {
#endif

/* Registers the protocol (KZM_NET_PROTOCOL_OVUDP); kzm_net_add_protocol's result. */
int32_t net_ovudp_regist(void);
const kzm_net_protocol *net_ovudp_protocol(void);

/* The 8-byte RC4 key of an mcode; the same on every peer. */
void ovudp_make_key(const uint8_t mcode[3], uint8_t key[8]);
/* Builds a datagram from at most 500 payload bytes of the vector; returns
 * its total length. */
int32_t ovudp_pack(const uint8_t mcode[3], int32_t encrypt, const kzm_net_iovec *iov,
                   int32_t count, uint8_t datagram[OVUDP_DATAGRAM_MAX]);
/* Checks a received datagram (size bytes, at most OVUDP_RECEIVE_SIZE)
 * against the accept list and deciphers its payload in place; the payload
 * length, or -1 when the datagram is to be dropped. */
int32_t ovudp_unpack(const uint8_t accept[OVUDP_MCODE_ENTRIES][4], uint8_t *datagram,
                     int32_t size);
/* Fills the empty entries of the list from a colon-separated mcode text of
 * at most size bytes; 0 or SC_INVAL. */
int32_t ovudp_parse_mcodes(uint8_t list[OVUDP_MCODE_ENTRIES][4], const char *text,
                           uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
