// Keep-alive prober: boot, shutdown and the early probe the RPC transport
// asks for when a call to a host fails.
#ifndef OV3_KEEPALIVE_INTERNAL_H
#define OV3_KEEPALIVE_INTERNAL_H

#include <cstdint>

#include "ov3-keepalive.h"

void kzm_keepalive_boot();
void kzm_keepalive_shutdown(void *unused = nullptr);
void kzm_keepalive_ping_host(const char *host);
uint32_t kzm_keepalive_register_internal(const char *name, uint32_t address,
                                         uint32_t short_interval, uint32_t long_interval,
                                         uint8_t kind);

#endif
