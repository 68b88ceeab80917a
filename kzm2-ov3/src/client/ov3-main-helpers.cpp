// Exported helpers that work on the main client: its RPC contexts, URL
// parameters and the message board.
#include <cstring>

#include "kzm-param.h"
#include "kzm-time.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "msgbuf.h"
#include "wtrp.h"

namespace {

struct query_search {
  const char *name;
  char *out;
  int32_t size;
  bool found;
};

uint8_t match_param(void *target, const char *key, const char *value) {
  auto *search = static_cast<query_search *>(target);
  if (!search->found && key && !std::strcmp(key, search->name)) {
    std_strlcpy(search->out, value ? value : "", search->size);
    search->found = true;
  }
  return 1;
}

const param_key kNoKeys[] = {{nullptr, nullptr, 0, 0}};

}  // namespace

// Reads "a=1&b=2" (after one leading "/" and one leading "?"); the value of
// name goes to out. Shared with the keep-alive configuration.
bool ov3_query_value(const char *text, const char *name, char *out, int32_t size) {
  if (!text || !name || !out || size <= 0) return false;
  if (*text == '/') ++text;
  if (*text == '?') ++text;
  query_search search{name, out, size, false};
  param_settings settings{match_param, 256, "&", ""};
  parse_param(kNoKeys, &settings, &search, 1, &text);
  return search.found;
}

int32_t ov3_report_cmd(int32_t command) {
  if (command == 2) {
    ov3_option_set(OV3_OPT_NET_RESET, 1);
    return 0;
  }
  log_warning("ov3", "%s: unknown cmd %d.", "ov3_report_cmd", (int)command);
  return -1;
}

extern "C" {

wtrp_context *ov3_wtrp_new_ex(uint32_t size, const char *encoding, uint32_t nr_meta,
                              uint32_t sz_meta) {
  OV3_API_TRY {
    ov3_client *main = ov3_get_main();
    if (ov3_is_halted() || !main) return nullptr;
    const ov3_identity &id = main->identity;
    return wtrp_new(size ? size : 4096, encoding ? encoding : id.encoding, id.pcbid,
                    id.soft_id_code, &main->offline, nr_meta ? nr_meta : id.nr_meta,
                    sz_meta ? sz_meta : id.sz_meta);
  }
  OV3_API_CATCH("ov3-main-helpers")
}

wtrp_context *ov3_wtrp_new(uint32_t size, const char *encoding) {
  OV3_API_TRY {
    ov3_client *main = ov3_get_main();
    if (ov3_is_halted() || !main) return nullptr;
    const ov3_identity &id = main->identity;
    return wtrp_new(size ? size : 4096, encoding ? encoding : id.encoding, id.pcbid,
                    id.soft_id_code, &main->offline, 0, 0);
  }
  OV3_API_CATCH("ov3-main-helpers")
}

int32_t ov3_wtrp_dispose(wtrp_context *ctx) {
  OV3_API_TRY {
    if (ov3_is_halted()) return 1;
    wtrp_dispose(ctx);
    return 0;
  }
  OV3_API_CATCH("ov3-main-helpers")
}

int32_t ov3_url_query_get(const char *text, const char *name, char *out, int32_t size) {
  OV3_API_TRY {
    if (ov3_is_halted()) return 0;
    return ov3_query_value(text, name, out, size) ? 1 : 0;
  }
  OV3_API_CATCH("ov3-main-helpers")
}

int32_t ov3_message_check(const char *name, uint32_t lookahead, int32_t *until_start,
                          int32_t *until_end, char *text, int32_t size, int32_t *length) {
  OV3_API_TRY {
    if (ov3_is_halted() || !ov3_get_main()) return -1;
    int32_t start = 0, end = 0, overlap_end = 0, text_length = 0;
    uint32_t now = (uint32_t)(kzm_time_clock_get(0) / 1000);
    int32_t found = ov3_msgbuf_lookup(name, now, (int32_t)lookahead, &start, &end, &overlap_end, text, size,
                                      &text_length);
    if (found <= 0) return 0;
    int32_t period_end = overlap_end > end ? overlap_end : end;
    if (until_start) *until_start = start;
    if (until_end) *until_end = period_end > 86400 ? 0 : period_end;
    if (length) *length = text_length;
    return 1;
  }
  OV3_API_CATCH("ov3-main-helpers")
}
}
