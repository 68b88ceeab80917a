/* Online-service client library: boot, RPC contexts on the main client,
 * service URLs, messages and status. */
#ifndef OV3_H
#define OV3_H

#include <stdint.h>

#include "kzm-property.h"
#include "kzm-url.h"
#include "ov3-keepalive.h"
#include "ov3-wtrp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* node: the "ov3" node of the online-service configuration. Configuration
 * errors are fatal. */
void ov3_boot(property_node node);
void ov3_shutdown(void);

/* size 0: 4096; encoding null: the main client's; meta values 0: the main
 * client's. Null when halted or before the boot. */
wtrp_context *ov3_wtrp_new_ex(uint32_t size, const char *encoding, uint32_t nr_meta,
                              uint32_t sz_meta);
wtrp_context *ov3_wtrp_new(uint32_t size, const char *encoding);
/* 1 when halted (nothing done), else 0. */
int32_t ov3_wtrp_dispose(wtrp_context *ctx);

/* Where a service's calls go: a reference on its URL and the parameters
 * that came with it. */
typedef struct ov3_target {
  url_object *url;
  char param[176];
} ov3_target;

/* Non-zero to stay registered. */
typedef int32_t (*ov3_servurl_notifier)(const ov3_target *target, void *user, void *entry);

int32_t ov3_servurl_exists(const char *service);
void ov3_servurl_register_notifier(const char *service, ov3_servurl_notifier callback, void *user);
void ov3_servurl_unregister_notifier(const char *service, ov3_servurl_notifier callback,
                                     void *user);

/* 1 when text ("/?a=1&b=2") holds name; its value goes to out. */
int32_t ov3_url_query_get(const char *text, const char *name, char *out, int32_t size);
/* 1 found, 0 not, -1 halted or before the boot. Every out may be null. */
int32_t ov3_message_check(const char *name, uint32_t lookahead, int32_t *until_start,
                          int32_t *until_end, char *text, int32_t size, int32_t *length);

/* The halt state (0 running, 1 halted); running: retry the status at once. */
int32_t ov3_status_resume(void);

typedef struct ov3_server ov3_server;
ov3_server *ov3_server_create(property_node node);
void ov3_server_destroy(ov3_server *server);

#ifdef __cplusplus
}
#endif

#endif
