/* RPC of the online service: contexts, calls named module.method, module
 * and message-module registries and the message cipher registry. */
#ifndef OV3_WTRP_H
#define OV3_WTRP_H

#include <stdint.h>

#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Every RPC context, and the game's own JSON-RPC context, starts with this
 * head: wtrp_set_timeout writes nothing else. */
typedef struct wtrp_head {
  uint32_t timeout; /* milliseconds */
} wtrp_head;

typedef struct wtrp_context wtrp_context;
typedef struct wtrp_call wtrp_call;

/* Outcome of one call; packed into 64 bits for the answer callback with
 * status in bits 0-15, subcode 16-31, status_code 32-47, fault_code 48-63. */
typedef struct wtrp_status {
  int16_t status;
  int16_t subcode;
  int16_t status_code;
  int16_t fault_code;
} wtrp_status;

/* Refusals of wtrp_apply and the registries. */
#define WTRP_E_NOMEM ((int32_t)0x800d000c)
#define WTRP_E_EXIST ((int32_t)0x800d0010)
#define WTRP_E_INVAL ((int32_t)0x800d0016)
#define WTRP_E_NAME ((int32_t)0x800d0038)
#define WTRP_E_HALTED ((int32_t)0x800d0067)
#define WTRP_E_DISPOSING ((int32_t)0x800d2800)
#define WTRP_E_SERVICE_OFF ((int32_t)0x800d2801)
#define WTRP_E_OFFLINE ((int32_t)0x800d2802)
#define WTRP_E_NO_METHOD ((int32_t)0x800d2820)
#define WTRP_E_NO_WAIT_BIT ((int32_t)0x800d2821)
#define WTRP_E_NO_SERVICE ((int32_t)0x800d2840)
#define WTRP_E_NO_URL ((int32_t)0x800d2841)
#define WTRP_E_EMPTY_PATH ((int32_t)0x800d2860)
#define WTRP_E_ESIGN ((int32_t)0x800d2880)
#define WTRP_E_INITIALIZER 126

/* Callbacks: the initializer runs inside wtrp_apply, the others on the
 * context's call thread. Non-zero means success. */
typedef uint8_t (*wtrp_init_func)(void *user, void *init_arg);
typedef uint8_t (*wtrp_send_func)(void *user, property_node method_node);
typedef uint8_t (*wtrp_recv_func)(void *user, property_node answer_node);
typedef void (*wtrp_answer_func)(void *user, uint64_t status, void *answer_arg, wtrp_call *call);

/* Arguments of a URL-query method: one query item per row, ended by a row
 * with a null name. path is relative to the request's module node. */
typedef struct wtrp_query_arg {
  const char *name;
  const char *path;
  uint8_t optional;
} wtrp_query_arg;

enum { WTRP_METHOD_POST = 1, WTRP_METHOD_QUERY = 2 };

/* One method of a module; a table ends with a row whose name is null. */
typedef struct wtrp_methods {
  const char *name;
  wtrp_init_func initializer;
  wtrp_send_func sender;
  wtrp_recv_func receiver;
  uint8_t method_type;  /* WTRP_METHOD_* */
  uint8_t cipher_level; /* 0 none, 1 to 15 */
  uint8_t compress;     /* 1: LZ77 */
  uint8_t https;        /* https targets permitted */
  uint8_t esign;
  uint8_t wtrp11;
  const wtrp_query_arg *args;
} wtrp_methods;

/* Incoming calls of the local server: the status written as "status@". */
typedef int16_t (*wtrp_handler_func)(property_node request, property_node answer);

typedef struct wtrp_message_methods {
  const char *name;
  wtrp_init_func initializer;
  wtrp_send_func sender;
  wtrp_recv_func receiver;
  wtrp_handler_func handler;
  uint8_t cipher_level;
  uint8_t compress;
  uint8_t wtrp11;
} wtrp_message_methods;

/* A message cipher; every operation is required. */
typedef struct wtrp_crypt_ops {
  void *(*create)(uint32_t level);
  void (*destroy)(void *ctx);
  /* Writes a new id text (terminated) and keys ctx; its length. */
  int32_t (*make_id)(void *ctx, char *text, int32_t size);
  /* 0 when the id keyed ctx, -1 otherwise. */
  int32_t (*set_id)(void *ctx, const char *text, int32_t length);
  void (*encrypt)(void *ctx, const void *input, void *output, int32_t length);
  void (*decrypt)(void *ctx, const void *input, void *output, int32_t length);
} wtrp_crypt_ops;

/* 0 when set; 1 (nothing set) while the library is halted. */
int32_t wtrp_set_timeout(void *context, uint32_t msec);
/* 0 when queued, else a WTRP_E_* refusal; the answer callback then never
 * runs. data_url: null for calls to the module's service. */
int32_t wtrp_apply(wtrp_context *ctx, const char *name, const char *data_url, void *user,
                   wtrp_answer_func answer, void *answer_arg, void *init_arg);
/* As wtrp_apply, and returns once the call has ended; out gets its status. */
int32_t wtrp_apply_wait(wtrp_context *ctx, const char *name, const char *data_url, void *user,
                        wtrp_status *out, void *init_arg);

int32_t wtrp_module_add(const char *module, const char *service, const char *url_prefix,
                        const wtrp_methods *methods);
int32_t wtrp_module_remove(const char *module);
/* condition: a model filter ("-" or null accepts every model). */
int32_t wtrp_message_module_add(const char *module, const wtrp_message_methods *methods,
                                const char *condition);
int32_t wtrp_message_module_remove(const char *module);

int32_t wtrp_crypt_register(uint32_t level, const wtrp_crypt_ops *ops);

#ifdef __cplusplus
}
#endif

#endif
