/* Stream protocols layered on TCP sockets; the network boot registers
 * those its configuration enables. */
#ifndef KZM_PRIVATE_NET_LAYERED_H
#define KZM_PRIVATE_NET_LAYERED_H

#include <stdint.h>

#include "kzm-net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* net-lz77sock: KZM_NET_PROTOCOL_LZ77SOCK */
const kzm_net_protocol *lz77sock_protocol(void);
int32_t lz77sock_regist(void);

/* net-multisock: KZM_NET_PROTOCOL_MULTISOCK */
const kzm_net_protocol *multisock_protocol(void);
int32_t multisock_regist(void);

#ifdef __cplusplus
}
#endif

#endif
