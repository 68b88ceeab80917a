/* Interface table of the host and the interface set-up at network boot. */
#ifndef KZM_PRIVATE_NET_INTERFACES_H
#define KZM_PRIVATE_NET_INTERFACES_H

#include <stdint.h>

#include "kzm-net-ifinfo.h"
#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills up to capacity records (adapters in index order) and, when dns is
 * given, two DNS servers; the number of records, or a code. The system
 * indexes of the adapters go to indexes when given. */
int32_t net_interfaces_query(kzm_net_ifinfo *records, int32_t capacity, uint32_t *dns,
                             int32_t *indexes);
/* Forgets the kept table; with a document, adds its addresses. */
void net_interfaces_boot(property document);
/* Removes the addresses that boot added. */
void net_interfaces_shutdown(void);
/* Adds address/mask to the adapter of the system index: 0 or a code. */
int32_t net_interfaces_add_address(int32_t index, uint32_t address, uint32_t netmask);

#ifdef __cplusplus
}
#endif

#endif
