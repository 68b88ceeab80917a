/* Network layer and its time client. */
#ifndef KZM_NET_H
#define KZM_NET_H

#include <stdint.h>

#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Network settings of the boot configuration. */
typedef struct kzm_net_config {
  uint16_t nr_protocol;
  uint16_t nr_socket;
  uint16_t addrinfo_expire;
  uint16_t addrinfo_nr_cache;
  uint8_t addrinfo_log;
  uint8_t enable_raw;
  uint8_t lz77sock;
  uint8_t multisock;
  uint8_t ovudp;
  char config_file[256];
} kzm_net_config;

/* ---- Internal to the library ---- */

/* Builds the network tables at memory; returns the first byte after them. */
void *kzm_net_boot_private(void *memory, const kzm_net_config *config);
void kzm_net_boot(property config);
void kzm_net_shutdown(void);

/* node: the "sntp" settings or null for the defaults. */
void sntp_boot(property_node node);
void sntp_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
