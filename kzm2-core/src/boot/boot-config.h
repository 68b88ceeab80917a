/* The boot's settings record and its psmap table, and the boot steps that
 * tests reach directly. */
#ifndef KZM_PRIVATE_BOOT_CONFIG_H
#define KZM_PRIVATE_BOOT_CONFIG_H

#include <stdint.h>

#include "kzm-boot.h"
#include "kzm-heap.h"
#include "kzm-net.h"
#include "kzm-property.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "thread/thread-boot.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kzm_boot_time_config {
  int32_t gmt_offset;
  int32_t local_offset;
  int32_t debug_local_offset;
  uint32_t debug_time_source;
  char config_file[256];
} kzm_boot_time_config;

/* The heap settings come first: the heap takes this record as its own. */
typedef struct kzm_boot_config {
  kzm_heap_config heap;
  kzm_thread_config thread;
  kzm_boot_time_config time;
  kzm_fs_config fs;
  kzm_net_config net;
  char self_test_base_path[256];
  char self_test_random_seed[256];
  uint16_t nr_desc;
  char vexlo_server[64];
  uint8_t vexlo_enable;
  uint8_t product_mode;
} kzm_boot_config;

enum { KZM_BOOT_PSMAP_ROWS = 52 };

/* Every row optional, paths relative to the "config" node; ends with the
 * end row. */
extern const psmap_row kzm_boot_psmap[KZM_BOOT_PSMAP_ROWS + 1];

/* Boots with any type number; kzm_boot and kzm_boot_mini pass 1 and 2. */
void kzm_boot_common(uint32_t type, property_node config, void *heap, int32_t size,
                     const kzm_heap_fallback *fallback, log_writer writer, void *writer_context);

/* Clears the debugging settings that product mode forbids, with a warning
 * for each one that was set. */
void kzm_boot_fix_product_mode(kzm_boot_config *config);

/* Full boot only: boots the network with the document named by
 * "net/config_file" (or without one when it cannot be read), and adds the
 * network log device. */
void kzm_boot_net(const kzm_net_config *net);
void kzm_boot_network_log(const kzm_boot_config *config);

/* Read callback over an open file descriptor (the context). */
int32_t kzm_boot_read_file(uint32_t fd, void *buffer, uint32_t size, void *stream);

/* The boot mount table's descriptor, 0 when there is none. */
int32_t kzm_boot_mounttable(void);

#ifdef __cplusplus
}
#endif

#endif
