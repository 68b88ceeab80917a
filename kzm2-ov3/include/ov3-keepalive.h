/* Network keep-alive: named targets probed by ICMP echo or by RPC, each
 * with a reachability level 0 (no answer) to 3 (answering steadily). */
#ifndef OV3_KEEPALIVE_H
#define OV3_KEEPALIVE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KZM_DTYPE_KEEPALIVE 16

enum { KZM_KEEPALIVE_PING = 0, KZM_KEEPALIVE_STATUS = 1, KZM_KEEPALIVE_ADDR = 2 };

typedef struct kzm_keepalive_status {
  int32_t level;
  int32_t sent;
  int32_t received;
  int32_t since_change; /* milliseconds since the last level change */
} kzm_keepalive_status;

/* Descriptor of a new ICMP target, or 0. address: network order. */
uint32_t kzm_keepalive_register(const char *name, uint32_t address, uint32_t short_interval,
                                uint32_t long_interval);
void kzm_keepalive_unregister(uint32_t desc);
uint32_t kzm_keepalive_get_status(const char *name);
/* PING (), STATUS (kzm_keepalive_status *, uint8_t *ok), ADDR (uint32_t *). */
int32_t kzm_keepalive_ctl(uint32_t desc, uint32_t command, ...);

#ifdef __cplusplus
}
#endif

#endif
