// File share entry points the online client's boot calls: boot and
// shutdown, the cache discard of the network reset, the balancer seed and
// the notifier of the "kzm_share" service.
#ifndef OV3_SHARE_BOOT_H
#define OV3_SHARE_BOOT_H

#include "kzm-property.h"
#include "ov3.h"

extern "C" {

struct ov3_client;

// debug: the client configuration's "debug/fscache" node or null. Set-up
// failures are fatal.
void share_boot(struct ov3_client *client, const char *config_file, property_node debug);
void share_finalize(void *unused);
// Removes every cache file and rebuilds the empty pool.
void share_discard_cache(void);
// The seed the access balancers mix into their names, from the pcbid.
void share_balancer_seed(const char *pcbid);
int32_t share_override_notifier(const ov3_target *target, void *user, void *entry);

}

#endif
