/* Host names to IPv4 addresses and back, through the shared address cache. */
#ifndef KZM_NET_RESOLVE_H
#define KZM_NET_RESOLVE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* address: 4 bytes in network order. A dotted text is converted without a
 * lookup; other host names go to the system resolver, answered from the
 * cache when use_cache is nonzero. 1 when the address was written. */
int32_t kzm_net_addrinfobyname(const char *hostname, uint32_t *address, int32_t use_cache);

/* address in network order; the name is written terminated into hostname
 * (at most size bytes, never more than 64). 1 when a name was written. */
int32_t kzm_net_addrinfobyaddr(uint32_t address, char *hostname, int32_t size,
                               int32_t use_cache);

#ifdef __cplusplus
}
#endif

#endif
