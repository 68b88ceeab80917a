/* LAN file share: the control entry. */
#ifndef OV3_SHARE_PUBLIC_H
#define OV3_SHARE_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* share_ctrl commands and their arguments. */
enum {
  SHARE_CTRL_DEBUG_DUMP = 0,        /* () */
  SHARE_CTRL_PKGLIST_DUMP = 1,      /* () */
  SHARE_CTRL_PKGLIST_CLIENT = 2,    /* (int client id) */
  SHARE_CTRL_PAUSE_DOWNLOAD = 3,    /* (uint32_t seconds) */
  SHARE_CTRL_PAUSE_SERVE = 4,       /* (uint32_t seconds) */
  SHARE_CTRL_WANT = 5,              /* (const char *alias) */
  SHARE_CTRL_SOURCE = 6,            /* (const char *alias, uint32_t *address) */
  SHARE_CTRL_DOWNLOADS_DONE = 7,    /* () */
  SHARE_CTRL_RESET = 8,             /* (int keep sizes) */
  SHARE_CTRL_CONFIG_INFO = 9,       /* (share_config_info *) */
  SHARE_CTRL_TOTAL_SIZE = 10        /* (uint64_t *) */
};

typedef struct share_config_info {
  uint64_t max_size;
  uint16_t nr_files;
  uint16_t nr_open;
  uint16_t nr_worker;
  uint32_t address;
  uint16_t port;
  uint16_t nr_node;
  uint8_t iface;
  uint32_t period;
  uint32_t min_force;
  uint16_t nr_desc;
  uint32_t zero;
  uint16_t proxy_port;
  uint32_t max_bps_server;
  uint32_t max_bps_direct;
  uint32_t retry_time_server;
  uint32_t retry_time_direct;
} share_config_info;

/* 0 or a code of module SHARE (EPERM above command 10). */
int32_t share_ctrl(uint32_t command, ...);

#ifdef __cplusplus
}
#endif

#endif
