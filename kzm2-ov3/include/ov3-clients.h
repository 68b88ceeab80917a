/* Further clients of the online service: other boards or programs with an
 * identity of their own, attached by number (1 to "client/nr_clients"),
 * each with its RPC contexts, status thread and coin events. */
#ifndef OV3_CLIENTS_H
#define OV3_CLIENTS_H

#include <stdint.h>

#include "kzm-property.h"
#include "ov3-wtrp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* identity: the node with "id", "soft", "network", "pos" (and "pos/coin",
 * the client's event definitions); options: its option document. */
int32_t ov3_client_attach(uint8_t id, property_node identity, property options);
int32_t ov3_client_detach(uint8_t id);
wtrp_context *ov3_client_wtrp_new_ex(uint8_t id, uint32_t size, const char *encoding,
                                     uint32_t nr_meta, uint32_t sz_meta);
wtrp_context *ov3_client_wtrp_new(uint8_t id, uint32_t size, const char *encoding);
/* Cuts the status thread's retry wait short. */
void ov3_client_set_request_flag(uint8_t id);

enum {
  OV3_CLIENT_CMD_GET_SIC = 1,         /* (const char **) */
  OV3_CLIENT_CMD_GET_BOOT_STATUS = 2, /* (int32_t *code, int32_t *detail) */
  OV3_CLIENT_CMD_GET_STATUS = 3       /* (int32_t *first, int32_t *detail) */
};
int32_t ov3_client_cmd(uint8_t id, uint32_t cmd, ...);

/* The client's coin events, as ov3_report and ov3_query's 1 to 3 for the
 * library. A failed report halts the library. */
int32_t ov3_client_posev_report_count(uint8_t id, const char *path, int32_t count);
int32_t ov3_client_posev_report(uint8_t id, const char *path);
int32_t ov3_client_posev_set_opt(uint8_t id, property options);
int32_t ov3_client_posev_query(uint8_t id, uint32_t cmd, const char *path, void *out,
                               int32_t size);

#ifdef __cplusplus
}
#endif

#endif
