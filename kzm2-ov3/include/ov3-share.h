/* LAN file share: the control entry and the file-cache interface. */
#ifndef OV3_SHARE_PUBLIC_H
#define OV3_SHARE_PUBLIC_H

#include <stdbool.h>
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
  SHARE_CTRL_TOTAL_SIZE = 10,       /* (uint64_t *) */
  SHARE_CTRL_SERVER_STATE = 11      /* (int32_t *): a SHARE_SERVER_ state */
};

/* The peer server's state. While another program holds its port the share
 * runs on without serving peers, and the server keeps trying the port. */
enum {
  SHARE_SERVER_OFF = 0,        /* not started, or stopped */
  SHARE_SERVER_SERVING = 1,    /* bound and listening */
  SHARE_SERVER_PORT_TAKEN = 2  /* the port could not be bound yet */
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

/* 0 or a code of module SHARE (EPERM above command 11). */
int32_t share_ctrl(uint32_t command, ...);

/* Descriptor type of open file-cache readers. */
#define KZM_DTYPE_SHARE 17

/* Status of a cache entry (share_fscache_lstat, share_fscache_fstat). */
typedef struct share_fscache_stat {
  int32_t size; /* 0x7FFFFFFF when unknown */
  int32_t downloaded;
  uint16_t progress;
  uint8_t state;
  uint8_t sum[16];
  uint32_t source_address;
  uint32_t source_timestamp;
  uint16_t source_progress;
  uint8_t source_state;
  uint32_t started; /* wall-clock second the last worker started */
  uint8_t worker_class;
  uint8_t retries;
} share_fscache_stat;

/* One item of a batch download. */
typedef struct share_batch_item {
  uint64_t time; /* last link, milliseconds */
  int32_t result;
  uint8_t in_use;
  uint8_t linked;
  uint8_t retries;
  char alias[64];
  char path[177];
} share_batch_item;

/* Callbacks answer the next delay in milliseconds; below 0 ends the batch.
 * fill answers 0 or more to keep the item it filled, below 0 when dry. */
typedef int32_t (*share_batch_fill)(void *user, char *alias, char *path);
typedef int32_t (*share_batch_done)(void *user, const char *alias, int32_t result,
                                    const share_fscache_stat *st);
typedef int32_t (*share_batch_fail)(void *user, const char *alias, int32_t result,
                                    share_batch_item *item);
typedef int32_t (*share_batch_idle)(void *user, share_batch_item *items);

typedef struct share_batch_options {
  share_batch_done done;
  share_batch_fail fail;
  share_batch_idle idle;
  uint32_t retry_interval; /* milliseconds, 30000 by default */
  uint8_t retry_limit;     /* 1 by default */
} share_batch_options;

/* True when fill ran dry and every item ended. */
bool share_batch_download(void *user, share_batch_fill fill, int32_t count,
                          const share_batch_options *options);
/* A descriptor id, or a code of module SHARE (ENOMEM: not complete yet). */
int32_t share_fscache_open(const char *alias);
int32_t share_fscache_read(int32_t desc, void *buffer, int32_t size);
void share_fscache_close(int32_t desc);
/* path: a URL, or a local path; none or empty unlinks. */
int32_t share_fscache_link(const char *alias, const char *path);
int32_t share_fscache_download(const char *alias, const char *file_name);
int32_t share_fscache_lstat(const char *alias, share_fscache_stat *st);
int32_t share_fscache_fstat(int32_t desc, share_fscache_stat *st);


/* Descriptor types of open package lists and packages. */
#define KZM_DTYPE_PKGLIST 18
#define KZM_DTYPE_PKG 19

/* One package of the package list (416 bytes). */
struct url_object;
typedef struct pkglist_entry {
  struct url_object *url; /* the listed location, or null */
  char url_text[176];     /* left empty */
  char secondary[64];     /* host used on a mobile line or when the URL's host does not resolve */
  char name[32];
  char desc[64];
  int32_t size;
  char pkgtype[8]; /* "auto" or "manual" */
  char sumtype[8];
  char sum[40]; /* hexadecimal MD5 */
  uint32_t from;
  uint32_t till;
  uint32_t reserved;
} pkglist_entry;

/* ov3_pkglist_read and ov3_pkg_get_info types. */
enum {
  PKGLIST_INFO_NAME = 1,
  PKGLIST_INFO_PKGTYPE = 2,
  PKGLIST_INFO_SUMTYPE = 3,
  PKGLIST_INFO_SUM = 4,
  PKGLIST_INFO_SIZE = 5,
  PKGLIST_INFO_PROGRESS = 6,
  PKGLIST_INFO_ENTRY = 7,
  PKGLIST_INFO_SOURCE_ADDRESS = 8,
  PKGLIST_INFO_SOURCE_PROGRESS = 9,
  PKGLIST_INFO_STARTED = 10,
  PKGLIST_INFO_RETRIES = 11
};

/* Package-list calls of an attached client (ids from 1). */
int32_t ov3_client_pkglist_get_generation(int32_t client_id, int32_t force);
int32_t ov3_client_pkglist_open(int32_t client_id);
int32_t ov3_client_pkglist_get_status(int32_t client_id);
int32_t ov3_client_pkglist_find(int32_t client_id, const char *name);
/* The cabinet's own package list. Descriptors answer 0 when none was made. */
int32_t ov3_pkglist_get_generation(int32_t force);
int32_t ov3_pkglist_open(void);
int32_t ov3_pkglist_close(int32_t desc);
/* 1 on an entry, 0 past the last, -1 when the list was replaced or on an error. */
int32_t ov3_pkglist_next(int32_t desc);
int32_t ov3_pkglist_read(int32_t desc, int32_t type, void *buffer, int32_t size);
/* A package descriptor, or -3 (no usable location), -9 (no entry),
 * -10 (no such list), -11 (no free descriptor). */
int32_t ov3_pkg_open(int32_t list_desc);
int32_t ov3_pkg_get_info(int32_t desc, int32_t type, void *buffer, int32_t size);
/* Bytes read, or -3 (not in the cache yet), -9 (failed before), -10 (not open). */
int32_t ov3_pkg_read(int32_t desc, void *buffer, int32_t size);
int32_t ov3_pkg_close(int32_t desc);
int32_t ov3_pkg_open_by_name(const char *name);

#ifdef __cplusplus
}
#endif

#endif
