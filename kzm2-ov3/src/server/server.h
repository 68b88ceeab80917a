// Local RPC server: its settings, the server record, the client slots and
// the steps a slot goes through from accept to close.
#ifndef OV3_SERVER_INTERNAL_H
#define OV3_SERVER_INTERNAL_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "kzm-net.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "meta.h"
#include "sic.h"
#include "wtrp.h"

constexpr uint32_t kServerMaxSocks = 14;
constexpr char kServerModule[] = "ov3-server";
// The network layer's "would block".
constexpr int32_t kServerWouldBlock = (int32_t)0x80081000u;

struct server_settings {
  uint32_t max_socks;
  uint16_t port;
  uint32_t bufsiz;
  uint64_t send_timeout;
  uint64_t recv_timeout;
  uint64_t data_timeout;
  char filter[70];
  uint8_t ssl;
  uint32_t nr_worker;
  uint32_t max_thread_per_client;
  uint32_t max_client;
  uint32_t max_data_size;
  uint32_t nr_data;
  uint8_t enable;
  int32_t meta_nr_item;
  int32_t meta_max_bytes;
  uint8_t enable_server;
};

enum client_state : int32_t {
  CS_FREE = 0,
  CS_RECV_INIT = 1,
  CS_RECV = 2,
  CS_WORK = 3,
  CS_WORK_WAIT = 4,
  CS_GETMETA = 5,
  CS_FAULT_100 = 6,
  CS_FAULT_200 = 7,
  CS_FAULT_201 = 8,
  CS_RESPONSE = 9,
  CS_204 = 10,
  CS_400 = 11,
  CS_403 = 12,
  CS_500 = 13,
  CS_SEND_INIT = 14,
  CS_SEND = 15,
  CS_STEP = 16
};

struct peer_entry {
  uint32_t address;  // 0: free
  uint32_t workers;
};

struct wait_data {
  char key[64];  // empty: free
  uint8_t *area;
  int32_t length;
  uint64_t stored_ms;
};

struct ov3_server;

struct client_t {
  ov3_server *server;
  peer_entry *peer;
  client_t *queue_next;
  uint8_t *stream_memory;
  std_istream *stream;
  kzm_net_pollfd *poll;
  wtrp_buf *buf;
  property request, response;
  uint8_t *meta_memory;
  int32_t meta_memory_size;
  int32_t sent;
  int32_t position;  // of the line or body being read in the work half
  uint64_t recv_start, send_start;
  property_node omod;
  property_node response_node;
  wtrp_lap *lap;
  int32_t state;
  std::atomic<int32_t> next_state;  // set by the worker; 0 until then
  int32_t socket;
  uint32_t address;
  int32_t content_length;
  uint8_t cipher_level;
  int32_t compression;  // -1 no usable "X-Compress", 0 none, 1 lz77
  uint32_t encoding;
  uint32_t input_format;  // 0 text, PROP_FLAG_BINARY, PROP_FLAG_JSON
  uint8_t binary_answer;
  wtrp_xfer_state response_state;
  char info_text[64];  // the cipher info received
  int32_t worker;
  uint8_t getmeta;
  uint8_t header_done;
  char info[32];
  uint8_t short_info_name;  // the request used "X-Info"
  char compress[8];
  char user_agent[32];
  char rpcmeta[64];
  char meta[64];
  char module[16];
  char method[16];
  char srcid[48];
  char model[32];
};

struct ov3_server {
  server_settings settings;
  sic_condition filter;
  int32_t listener;
  int32_t thread;
  std::atomic<uint8_t> stop;
  client_t *slots;
  uint16_t active;
  uint16_t port;         // the bound listening port
  uint16_t loopback_port;
  int32_t loopback_writer;  // workers write one byte each
  int32_t loopback_reader;  // polled by the server thread
  client_t *queue;
  uint32_t workers;
  peer_entry *peers;
  wait_data *waits;
  int32_t wait_mutex;
  wtrp_meta_cache *meta;
};

// ---- Building and the poll loop (ov3-server-thread) ----
ov3_server *ov3_server_new(const server_settings *settings);
// The server without its sockets: what ov3_server_new builds first.
ov3_server *ov3_server_build(const server_settings *settings);
void ov3_server_free(ov3_server *server);
intptr_t ov3_server_thread(void *start_record);
struct server_start {
  server_settings settings;
  int32_t event;
  ov3_server *server;  // the thread's answer; null for none
};
// The port the server listens on (the bound one for "server/port" 0).
uint16_t ov3_server_port(const ov3_server *server);

// ---- Steps of a slot (ov3-server-states) ----
int32_t server_run_state(client_t *c, int32_t state);
void server_start_workers(ov3_server *server);
void server_free_slot(client_t *c);

// ---- Receiving (ov3-server-recv) ----
int32_t server_recv(client_t *c);

// ---- The worker (ov3-server-worker) ----
intptr_t ov3_server_worker(void *slot);
// What the worker does, up to the next state it chooses.
int32_t ov3_server_work(client_t *c);
// The response document in the work half: "/response", "dstid@" and the
// module node when the module is known; false after a warning.
bool server_make_response(client_t *c);
// The text up to the first space (the meta key of a meta header).
bool server_first_field(const char *value, char *out, size_t size);

// ---- Answers (ov3-server-answer) ----
int32_t server_answer_fault(client_t *c, int32_t state);
int32_t server_answer_200(client_t *c);
int32_t server_answer_fixed(client_t *c, int32_t state);
int32_t server_answer_meta(client_t *c);

// A whole document's open flags in a slot.
constexpr uint32_t kServerDocFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

#endif
