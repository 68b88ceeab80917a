// Service URL table: service names to URLs, with notifiers.
#ifndef OV3_SERVURL_H
#define OV3_SERVURL_H

#include <cstdint>

#include "kzm-property.h"
#include "ov3.h"

void servurl_boot(const char *services_url, uint32_t nr_notifier);
void servurl_finish(void *unused = nullptr);
int32_t servurl_set(const char *service, const char *url);
void servurl_reset_back();
void servurl_swap();
// 1 when the active page names the service and its URL has an address;
// target (optional) then holds a new reference and the parameters.
int32_t servurl_lookup(const char *service, ov3_target *target);
void servurl_target_release(ov3_target *target);
int32_t servurl_dump(property_node node);
// The host names the services URL check accepts (one setting).
void servurl_set_production_hosts(const char *hosts);

#endif
