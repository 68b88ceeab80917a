// RPC transport internals: the message buffer, contexts, call records, the
// registries and the exchange over HTTP.
#ifndef OV3_WTRP_INTERNAL_H
#define OV3_WTRP_INTERNAL_H

#include <atomic>
#include <cstdint>
#include <string>

#include "kzm-http.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "ov3.h"

struct wtrp_meta_cache;
struct wtrp_module_record;

// ---- Message buffer: two halves; a stage reads the data half, writes the
// work half and swaps. ----
struct wtrp_buf {
  int32_t data_length;
  int32_t work_length;
  int32_t capacity;
  uint8_t selector;
  uint8_t padding[3];
};

extern "C" {
wtrp_buf *ov3_wtrp_buffer_create(uint32_t size);
}
uint8_t *wtrp_buf_data(wtrp_buf *buf);
uint8_t *wtrp_buf_work(wtrp_buf *buf);
void wtrp_buf_swap(wtrp_buf *buf);

// ---- Lap record of timing checkpoints ----
struct wtrp_lap {
  uint32_t capacity;
  uint32_t count;
  std_lap laps[1];
};
wtrp_lap *wtrp_lap_init(void *memory, uint32_t size);
void wtrp_lap_start(wtrp_lap *lap);
bool wtrp_lap_mark(wtrp_lap *lap, const char *name);

// ---- Tag ----
struct wtrp_tag_record {
  char text[16];
};
void wtrp_tag_generate(wtrp_tag_record *out);
void wtrp_tag_get(char *out, int32_t size);
extern "C" {
// Stores at most 8 characters (null draws a new tag); the previous tag goes
// to previous (9 bytes) when given.
void ov3_wtrp_tag_set(const char *tag, char *previous);
void ov3_wtrp_tag_get(char *out, int32_t size);
}

// ---- Settings fixed at start ----
struct wtrp_settings {
  char host_line[64];
  uint8_t url_slash;
  uint8_t ssl;
  uint8_t http11;
  uint8_t wtrp11;
  uint8_t use_x_info;
  uint8_t server_ssl;
  uint16_t server_port;
};
const wtrp_settings &wtrp_get_settings();
void wtrp_init(const char *host, uint8_t url_slash, uint8_t ssl, uint8_t http11, uint8_t wtrp11,
               const char *tag, uint8_t use_x_info, uint16_t server_port, uint8_t server_ssl);
void wtrp_finish(void *unused = nullptr);
uint32_t wtrp_next_context_number();
uint32_t wtrp_next_sequence();
void wtrp_record_last_request();
void wtrp_record_last_success();
uint64_t wtrp_last_request_ms();
uint64_t wtrp_last_success_ms();

// ---- Transfer state of one exchange ----
struct wtrp_xfer_state {
  uint8_t send_host;
  uint8_t send_pcbid;
  int8_t compression; // -1 no header, 0 none, 1 lz77
  uint8_t answered_204;
  int32_t meta_size;
  uint8_t meta_digest[16];
  uint32_t meta_count;
  uint32_t sequence;
  int32_t info_length;
  uint8_t cipher_level;
  char info[64];
};

// ---- Contexts and calls ----
struct wtrp_slot {
  httpac_client *connection;
  uint32_t address;
  uint16_t port;
  uint16_t mode;
};

struct wtrp_context {
  wtrp_head head; // the time-out; first, for wtrp_set_timeout
  wtrp_buf *buf;
  wtrp_call *queue_head;
  wtrp_call *queue_tail;
  uint32_t doc_flags;
  char srcid[40];
  char model[32];
  const std::atomic<uint8_t> *offline;
  int32_t thread;
  int32_t event;
  int32_t mutex;
  std::atomic<int32_t> sessions;
  wtrp_slot slot;
  wtrp_meta_cache *meta;
  uint32_t number;
  uint32_t meta_count;
  uint32_t wait_bits;
  uint8_t disposing;
};

typedef int32_t (*wtrp_esign_context_func)(intptr_t release, void **ctx);
typedef uint8_t (*wtrp_esign_send_func)(void *ctx, property_node node, const void *inner,
                                        int32_t length);
typedef uint8_t (*wtrp_esign_recv_func)(void *ctx, property_node node, void *out, int32_t size,
                                        int32_t *length);

struct wtrp_call {
  ov3_target target;
  wtrp_context *ctx;
  wtrp_call *next;
  wtrp_answer_func answer;
  void *user;
  void *answer_arg;
  wtrp_status st;
  void *esign_ctx;
  char sid[132];
  uint8_t has_sid;
  uint8_t extend;
  uint8_t message_module;
  // From the registry; the names live in the module record, which the call
  // holds a reference on.
  wtrp_module_record *record;
  char *message_names; // message-module calls: "module\0method"
  const char *module;
  const char *service;
  const char *prefix;
  const char *method;
  uint8_t privileged;
  uint8_t host_header;
  uint8_t verbose;
  uint8_t text_xml;
  uint8_t plain;
  wtrp_init_func initializer;
  wtrp_send_func sender;
  wtrp_recv_func receiver;
  wtrp_esign_context_func esign_context;
  wtrp_esign_send_func esign_sender;
  wtrp_esign_recv_func esign_receiver;
  uint8_t method_type;
  uint8_t cipher_level;
  uint8_t compress;
  uint8_t https;
  uint8_t esign;
  uint8_t wtrp11;
  const wtrp_query_arg *args;
};

wtrp_context *wtrp_new(uint32_t size, const char *encoding, const char *srcid, const char *model,
                       const std::atomic<uint8_t> *offline, uint32_t nr_meta, uint32_t sz_meta);
void wtrp_dispose(wtrp_context *ctx);
uint32_t wtrp_lookup_encoding(const char *name);
int32_t wtrp_apply_sid(wtrp_context *ctx, const char *sid, const char *name, void *user,
                       wtrp_answer_func answer, void *answer_arg, void *init_arg);
void wtrp_set_activity_hook(void (*hook)(void *, int32_t), void *arg);
void wtrp_notify_activity(int32_t value);

// ---- Module registries ----
void wtrp_module_boot(property_node debug);
void wtrp_module_finish(void *unused = nullptr);
int32_t wtrp_module_add_ex(const char *module, const char *service, const char *url_prefix,
                           const wtrp_methods *methods, uint8_t privileged, uint8_t host_header);
int32_t wtrp_module_get(const char *name, wtrp_call *call);
int32_t wtrp_module_get_esign(wtrp_call *call);
void wtrp_module_release(wtrp_module_record *record);

void wtrp_message_module_boot();
void wtrp_message_module_finish();
int32_t wtrp_message_module_get(const char *name, wtrp_call *call);
struct wtrp_message_module;
int32_t wtrp_message_module_find(const char *module, const char *method, const char *model,
                                 wtrp_message_module **record, const wtrp_message_methods **row);
// For the local server: 2 with a copy of the method's row, 1 when only the
// module matches the model, 0 when neither.
int32_t wtrp_message_module_lookup(const char *module, const char *method, const char *model,
                                   wtrp_message_methods *row);

// ---- Cipher registry ----
const wtrp_crypt_ops *wtrp_crypt_lookup(uint32_t level);
void wtrp_crypt_reset();
// The 26-byte constant of the built-in cipher (a setting).
void wtrp_crypt_set_constant(const uint8_t *bytes);
const wtrp_crypt_ops *wtrp_crypt_builtin();

// ---- Documents ----
property_node document_make_request(wtrp_call *call);
property document_read_response(wtrp_call *call);
property_node document_find_response(property doc, wtrp_status *st);
void document_apply_response(wtrp_call *call, wtrp_xfer_state *state, property doc);
bool ov3_wtrp_document_request_filter_post(wtrp_buf *buf, int verbose, int plain,
                                           const char *module, const char *method, int compress,
                                           uint8_t level, int16_t *status,
                                           wtrp_xfer_state *state);
bool ov3_wtrp_document_response_filter_pre(wtrp_buf *buf, int verbose, const char *module,
                                           const char *method, int16_t *status,
                                           wtrp_xfer_state *state);
int32_t wtrp_crypt_apply(wtrp_buf *buf, bool encipher, uint8_t level, wtrp_xfer_state *state);
int32_t wtrp_lz77_apply(wtrp_buf *buf, int verbose, const char *module, const char *method,
                        bool deflate);
void wtrp_doc_dump(property doc, const char *module, const char *method, bool receiving,
                   void *scratch, int32_t size);
int32_t wtrp_text_write(property doc, void *memory, int32_t size);
// A copy of a document text with passwords and session ids masked.
std::string wtrp_mask_secrets(const char *text, size_t length);
// "*" and the last four characters.
std::string wtrp_mask_session_id(const std::string &sid);
void wtrp_xfer_reset(wtrp_xfer_state *state, const wtrp_call *call);

// ---- Exchange over HTTP ----
property wtrp_http_exchange(wtrp_call *call, property_node request, wtrp_xfer_state *state,
                            wtrp_lap *lap);
property wtrp_http11_exchange(wtrp_call *call, property_node request, wtrp_xfer_state *state,
                              wtrp_lap *lap);
int32_t make_url_path(char *memory, int32_t size, const wtrp_call *call, const char *model,
                      bool path_form, bool esigned);
int32_t make_url_query(char *memory, int32_t size, const char *sid, property_node module_node,
                       const wtrp_query_arg *args);
int32_t percent_encode(char *out, int32_t size, const char *text);
int32_t make_request_headers(const char **lines, char *area, const wtrp_call *call,
                             const wtrp_xfer_state *state, bool meta_resend);
// Header values of an answer (null when absent; lengths as the client
// reports them, possibly beyond what was copied).
struct wtrp_answer_headers {
  const char *info;
  int32_t info_length;
  const char *compress;
  int32_t compress_length;
  const char *meta;
  const char *rpcmeta;
};
// 1 when the headers are accepted into state; 0 with the call's status set.
int wtrp_check_answer_headers(wtrp_call *call, wtrp_xfer_state *state, const wtrp_answer_headers &h);
bool wtrp_comm(wtrp_call *call, const char *const *headers, wtrp_xfer_state *state);
bool wtrp_get_cipher_setup(wtrp_call *call, wtrp_xfer_state *state);
bool wtrp_build_get_target(wtrp_call *call, property_node request);
httpac_client *wtrp_connection_get(wtrp_call *call, bool persistent, bool fresh, bool *reused);
void wtrp_connection_release(wtrp_call *call, bool failed);

// ---- Per-address call statistics ----
void wtrp_stat_create();
void wtrp_stat_destroy();
void wtrp_stat_record(uint32_t address, uint8_t https, bool success);
void wtrp_stat_dump(const char *module, const char *method);
// History of an entry (slot 0 newest; -1 unknown); false when absent.
bool wtrp_stat_get(uint32_t address, uint8_t https, int8_t history[4]);

#endif
