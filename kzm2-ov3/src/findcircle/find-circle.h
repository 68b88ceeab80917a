// Find-circle instance: the finder state, its socket, and the node store
// that follows it in the same allocation.
#ifndef FIND_CIRCLE_H
#define FIND_CIRCLE_H

#include <stdint.h>

#include "find-circle-tag.h"
#include "ov3-find-circle.h"

constexpr uint64_t kFcNone = ~0ull;
constexpr uint32_t kFcHeader = 32;
constexpr uint32_t kFcDataMax = 464;
constexpr uint16_t kFcDefaultPort = 5854;
// Datagram kinds.
enum { FC_SYN = 1, FC_ACK = 2, FC_CMD_BROADCAST_SYN = 3, FC_CMD_TERMINATE = 4 };

struct find_circle_config {
  uint16_t port;
  char filter[70];
  uint32_t nr_node;
  uint16_t sz_data;
  uint32_t broadcast_interval;
  uint32_t syn_interval;
  uint32_t ack_limit;
  uint32_t syn_retry_interval;
  uint8_t syn_retry_max;
  uint32_t expire_limit;
  uint8_t remove_oldest;
  char event_discard_mask[54];
  char event_interval_mask[39];
  uint32_t event_interval;
  uint32_t write_interval;
  uint8_t discard_old_version;
  uint8_t log_enable;
};

// A free block's first word links the free list.
struct find_circle_node_data {
  find_circle_tag tag;
  uint32_t address;
  uint32_t length;
  uint8_t data[];
};

struct find_circle_node {
  uint64_t mac;
  uint64_t expire;
  uint64_t next_syn;
  uint64_t ack_deadline;
  find_circle_node_data *data[2];
  find_circle_node *next[2];
  find_circle_node *pool_link;
  uint32_t retry;
  uint32_t seq;
};

struct find_circle_node_list {
  find_circle_node *head[2];
  int32_t mutex;
  uint32_t readers;
  uint32_t published;
  uint32_t capacity;
  uint32_t nr_free;
  uint8_t changed;
};

struct find_circle_pool {
  find_circle_node *free_nodes;
  find_circle_node *pending;
  find_circle_node_data *free_blocks;
  uint32_t block_size;
};

struct find_circle_node_iter {
  find_circle_tag_condition cond;
  find_circle_node_list *list;
  find_circle_node *prev;
  find_circle_node *cur;
  find_circle_node *next;
  uint32_t gen;
  uint32_t sz_data;
};

struct find_circle_socket_counters {
  uint64_t bytes_sent;
  uint32_t send_failed;
  uint32_t send_done;
  uint32_t broadcast_syn;
  uint32_t unicast_syn;
  uint32_t ack;
  uint64_t bytes_received;
  uint32_t recv_errors;
  uint32_t accepted;
  uint32_t syn_accepted;
  uint32_t ack_accepted;
  uint32_t discarded;
  uint32_t foreign;
  uint32_t malformed;
  uint32_t size_mismatch;
};

struct find_circle_socket {
  int32_t fd;
  uint16_t port;
  uint32_t address;  // network byte order, as the interface reports them
  uint32_t netmask;
  uint32_t broadcast;
  uint8_t header[kFcHeader];
  int32_t cond_state;
  uint8_t terminate;  // atomic: set by callers, read by the thread
  uint8_t kind_mask;
  find_circle_socket_counters counters;  // the thread's
  uint32_t commands;                     // atomic: sent by any thread
};

struct find_circle_finder_counters {
  uint32_t changes;
  uint32_t overflows;
  uint32_t syn_retries;
  uint32_t refused;
  uint32_t refused_by_filter;
  uint32_t out_of_order;
};

struct find_circle_callback_triple {
  find_circle_callback func;
  void *user;
  uint32_t mask;
};

struct find_circle {
  find_circle_tag_condition cond;
  find_circle_config config;
  find_circle_tag own_tag;
  uint8_t own_mac[6];
  uint32_t iface;
  uint32_t priority;
  uint8_t log_enable;  // atomic
  uint32_t discard_mask;
  uint32_t interval_mask;
  char mcodes[kFindCircleMcodeList];
  int32_t mcodes_length;
  find_circle_socket sock;
  find_circle_node_data *staging;
  find_circle_node_data *sending;
  uint32_t caller_seq;
  uint32_t seq;
  find_circle_callback_triple caller_callback;
  find_circle_callback_triple callback;
  int32_t mutex;
  int32_t thread;
  int32_t end_event;
  int32_t log_hook;
  uint8_t has_log_hook;
  uint64_t next_broadcast;
  uint64_t command_broadcast;
  uint64_t last_command_broadcast;
  uint64_t last_interval_report;
  uint64_t earliest_syn;
  uint64_t earliest_ack;
  uint64_t earliest_expire;
  uint64_t pending_report;
  int64_t wait;
  uint64_t now;
  uint32_t pending_events;
  uint8_t broadcast_sent;
  uint8_t reset_request;
  find_circle_finder_counters counters;
  find_circle_stat stat;
  find_circle_node_list list;
  find_circle_pool pool;
  uint8_t *store;  // node entries, then data blocks
};

// ---- Node store (find-circle-node-list.cpp) ----
// Bytes the store needs after the state for the configuration.
uint32_t find_circle_store_size(uint32_t nr_node, uint32_t sz_data);
void find_circle_pool_init(find_circle *fc);
find_circle_node_data *find_circle_block_take(find_circle *fc);
void find_circle_block_give(find_circle *fc, find_circle_node_data *block);
int32_t find_circle_list_init(find_circle_node_list *list, uint32_t capacity);
void find_circle_list_destroy(find_circle_node_list *list);
uint32_t find_circle_working(const find_circle *fc);
find_circle_node *find_circle_node_take(find_circle *fc);
void find_circle_node_store(find_circle *fc, find_circle_node *node, find_circle_node_data *block);
void find_circle_node_remove(find_circle *fc, find_circle_node *node);
void find_circle_list_publish(find_circle *fc);

// ---- Socket (node-finder-socket.cpp) ----
int32_t find_circle_socket_open(find_circle *fc);
void find_circle_socket_close(find_circle *fc);
// kind, destination, the sequence number and the data (may be null).
// Thread only; callers send commands with find_circle_send_command.
int32_t find_circle_send(find_circle *fc, uint32_t kind, uint32_t address, uint32_t seq,
                         const find_circle_node_data *data);

// A command datagram to the own address, from any thread.
void find_circle_send_command(find_circle *fc, uint32_t kind);
bool find_circle_terminating(const find_circle *fc);
void find_circle_set_terminate(find_circle *fc);

struct find_circle_received {
  uint32_t kind;  // 0: nothing
  uint64_t mac;
  uint32_t seq;
  find_circle_node_data *block;
};
// Validates one datagram (header and its data already in block) and, when
// accepted, fills out.
void find_circle_accept(find_circle *fc, const uint8_t *header, int32_t length, uint32_t from,
                        uint16_t port, find_circle_node_data *block, find_circle_received *out);
// One receive step with the pass's wait; fills out.
void find_circle_receive(find_circle *fc, find_circle_received *out);

// ---- Thread (node-finder.cpp) ----
// Handles one receive step's result on the working list; the events.
uint32_t find_circle_process(find_circle *fc, const find_circle_received *in);
int32_t find_circle_finder_start(find_circle *fc);
void find_circle_finder_stop(find_circle *fc);

// ---- Creation (find-circle.cpp) ----
struct find_circle_setup {
  find_circle_config config;
  find_circle_tag tag;
  find_circle_tag_condition filter;
  uint32_t discard_mask;
  uint32_t interval_mask;
  uint32_t iface;
};
// The state with its node store, conditions, list and own blocks; no
// socket and no thread yet. Null after logging the failure.
find_circle *find_circle_build(const find_circle_setup *setup);
// Undoes what creation made, in reverse, and frees the instance.
void find_circle_release(find_circle *fc);

// ---- Protocol log (node-finder-log.cpp) ----
void find_circle_log(const find_circle *fc, const char *format, ...);

#endif
