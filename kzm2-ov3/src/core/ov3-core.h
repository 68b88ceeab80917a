// Small shared services of the library: the halt word, the option flags,
// the heap, property helpers and the exception guard of exported functions.
#ifndef OV3_CORE_H
#define OV3_CORE_H

#include <stdint.h>

#include "kzm-log.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "kzm-std.h"

// Exported functions log an escaping exception with their source and line
// and pass it on.
#define OV3_API_TRY try
#define OV3_API_CATCH(source_file)                                 \
  catch (...) {                                                    \
    log_warning("EXCEPTION", "%s:%d", source_file, (int)__LINE__); \
    throw;                                                         \
  }

extern "C" {

// ---- Halt (set once, never lifted) ----
void ov3_halt(int32_t code, int32_t sub);
int32_t ov3_is_halted(void);
// The halt word: state in bits 0-15, code 16-31, sub-value 32-63.
uint64_t ov3_halt_word(void);
void ov3_halt_reset_for_boot(void);

typedef struct ov3_assert_record {
  const char *module;
  int32_t code;
  int32_t sub;
} ov3_assert_record;
int32_t ov3_assert_failed(const ov3_assert_record *record, const char *file, int32_t line,
                          const char *condition);

// ---- Option flags ----
enum {
  OV3_OPT_SERVICE = 0,
  OV3_OPT_PCBEVENT = 1,
  OV3_OPT_PCBEVENT_STM = 4,
  OV3_OPT_ALWAYS_ONE = 5,
  OV3_OPT_PCBEVENT_QUEUE = 6,
  OV3_OPT_BOOKKEEPING = 7,
  OV3_OPT_APSMANAGER = 8,
  OV3_OPT_PRODUCT = 9,
  OV3_OPT_LTE = 10,
  OV3_OPT_NET_RESET = 11,
  OV3_OPT_COUNT = 16
};
uint8_t ov3_option(uint32_t index);
void ov3_option_set(uint32_t index, uint8_t value);
void ov3_option_clear_all(void);
int32_t ov3_is_product_mode(void);
int32_t ov3_is_lte(void);

// ---- Heap and small helpers ----
void *ov3_malloc(uint32_t size);
void ov3_free(void *block);
char *ov3_strdup(const char *text);
property_node ov3_property_search(property_node node, const char *path);
void ov3_get_loopback_addr(uint32_t *address);
int32_t ov3_socket_nonblock(int32_t fd);
// The answer's HTTP status; 0 or negative when there is none.
struct httpac_client;
int32_t ov3_http_status(struct httpac_client *client);

// Texts of letters, digits and "_" (and, with dot, "."); empty is refused.
int32_t ov3_is_name(const char *text, int32_t dot);
// Milliseconds of clock 0.
uint64_t ov3_now_ms(void);
}

#endif
