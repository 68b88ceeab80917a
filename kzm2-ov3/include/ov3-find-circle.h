/* Find-circle: discovery of the cabinets on one network segment. Each
 * instance announces a tag and a small data block and keeps the nodes it
 * hears from; iterators walk a stable snapshot of them. */
#ifndef OV3_FIND_CIRCLE_H
#define OV3_FIND_CIRCLE_H

#include <stdint.h>

#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct find_circle find_circle;
typedef struct find_circle_node_iter find_circle_node_iter;

/* Event bits of the callback and of the mask strings. */
#define FIND_CIRCLE_EVENT_SEND 0x01u
#define FIND_CIRCLE_EVENT_RECV 0x02u
#define FIND_CIRCLE_EVENT_CHANGE_NODE 0x04u
#define FIND_CIRCLE_EVENT_NODE_OVERFLOW 0x08u
#define FIND_CIRCLE_EVENT_REJECT 0x10u
#define FIND_CIRCLE_EVENT_TERMINATE 0x20u

/* Codes (module NET). */
#define FIND_CIRCLE_ERR_NO_OBJECT ((int32_t)0x80080009)
#define FIND_CIRCLE_ERR_INVALID ((int32_t)0x80080016)

/* Runs on the node-finder thread; 0 unregisters it. */
typedef uint8_t (*find_circle_callback)(find_circle *fc, uint32_t events, void *user,
                                        uint32_t mask);

typedef struct find_circle_stat {
  uint64_t bytes_sent;
  uint64_t bytes_received;
  uint32_t syn_sent;
  uint32_t packets_received;
  uint32_t node_changes;
  uint32_t node_overflows;
  uint32_t syn_retries;
  uint32_t packets_dropped;
  uint32_t foreign;
  uint32_t malformed;
  uint32_t size_mismatches;
  uint32_t refused_by_filter;
  uint32_t out_of_order;
  uint32_t reserved;
} find_circle_stat;

/* Addresses in network byte order. */
typedef struct find_circle_info {
  uint32_t address;
  uint32_t netmask;
  uint32_t broadcast;
  uint32_t nr_node;
  uint16_t port;
  uint16_t sz_data;
} find_circle_info;

/* find_circle_ctrl commands. */
#define FIND_CIRCLE_CTRL_INFO 0     /* (find_circle_info *) */
#define FIND_CIRCLE_CTRL_LOG_ENABLE 1 /* (int) */

/* config: a "/config" node, or null for every default. */
find_circle *find_circle_create(uint32_t iface, const char *tag, property_node config);
void find_circle_destroy(find_circle *fc);
void find_circle_regist_callback(find_circle *fc, find_circle_callback callback, void *user,
                                 uint32_t mask);
int32_t find_circle_write_data(find_circle *fc, const void *data, uint32_t size);
/* pattern: a tag condition, or null for every node. */
find_circle_node_iter *find_circle_node_open(find_circle *fc, const char *pattern);
void find_circle_node_close(find_circle_node_iter *iter);
int32_t find_circle_node_next(find_circle_node_iter *iter);
int32_t find_circle_node_read_mac(find_circle_node_iter *iter, uint8_t mac[6]);
int32_t find_circle_node_read_addr(find_circle_node_iter *iter, uint32_t *addr);
int32_t find_circle_node_read_tag(find_circle_node_iter *iter, char *tag, uint32_t size);
/* Copies at most the smaller of count and size bytes from offset. */
int32_t find_circle_node_read_data(find_circle_node_iter *iter, void *data, uint32_t size,
                                   uint32_t count, uint32_t offset);
/* stat null: the counters are zeroed at the thread's next pass. */
void find_circle_get_stat(find_circle *fc, find_circle_stat *stat);
int32_t find_circle_ctrl(find_circle *fc, uint32_t command, ...);

#ifdef __cplusplus
}
#endif

#endif
