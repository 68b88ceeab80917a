// RPC contexts: the queue of submitted calls and the call thread that sends
// them one at a time, in submission order.
#include <cstring>
#include <mutex>
#include <new>

#include "kzm-heap.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "keepalive.h"
#include "meta.h"
#include "ov3-core.h"
#include "servurl.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "wtrp";
constexpr uint32_t kQueued = 1;
constexpr uint32_t kDispose = 2;
constexpr uint32_t kDefaultTimeout = 60000;

// Set from a caller's thread while call threads run: the pair is read
// together under its lock and the hook called outside it.
std::mutex g_activity_lock;
void (*g_activity_hook)(void *, int32_t) = nullptr;
void *g_activity_arg = nullptr;

struct wait_record {
  int32_t event;
  uint32_t bit;
  wtrp_status *out;
};

struct context_lock {
  explicit context_lock(wtrp_context *ctx) : mutex(ctx->mutex) { kzm_mutex_lock(mutex); }
  ~context_lock() { kzm_mutex_unlock(mutex); }
  int32_t mutex;
};

uint64_t pack(const wtrp_status &st) {
  return (uint64_t)(uint16_t)st.status | (uint64_t)(uint16_t)st.subcode << 16 |
         (uint64_t)(uint16_t)st.status_code << 32 | (uint64_t)(uint16_t)st.fault_code << 48;
}

void unpack(uint64_t packed, wtrp_status *st) {
  st->status = (int16_t)(packed & 0xffff);
  st->subcode = (int16_t)(packed >> 16 & 0xffff);
  st->status_code = (int16_t)(packed >> 32 & 0xffff);
  st->fault_code = (int16_t)(packed >> 48 & 0xffff);
}

void free_call(wtrp_call *call) {
  servurl_target_release(&call->target);
  if (call->esign_ctx && call->esign_context) call->esign_context(1, &call->esign_ctx);
  wtrp_module_release(call->record);
  ov3_free(call->message_names);
  ov3_free(call);
}

uint32_t url_address(url_object *url) {
  uint32_t address = 0;
  if (url) url_get(url, URL_GET_ADDRESS, &address);
  return address;
}

uint8_t url_is_https(url_object *url) {
  uint32_t scheme = 0;
  if (url) url_get(url, URL_GET_SCHEME, &scheme);
  return scheme == URL_SCHEME_HTTPS;
}

// One call: document, exchange, answer, callback.
void run_call(wtrp_context *ctx, wtrp_call *call, bool use_wtrp11, wtrp_lap *lap) {
  wtrp_notify_activity(1);
  char name[64];
  std_snprintf(name, sizeof name, "%s.%s", call->module, call->method);
  log_misc(kModule, "%s request", name);
  call->st.status = -15;
  wtrp_lap_start(lap);
  property answer = nullptr;
  bool made = false;
  property_node request = document_make_request(call);
  if (!request) {
    log_misc(kModule, "thread: document_make_request failed");
    call->st.status = -13;
  } else {
    made = true;
    wtrp_lap_mark(lap, "make");
    wtrp_xfer_state state{};
    answer = use_wtrp11 && call->wtrp11 ? wtrp_http11_exchange(call, request, &state, lap)
                                        : wtrp_http_exchange(call, request, &state, lap);
    if (answer) {
      uint32_t address = url_address(call->target.url);
      if (address) {
        wtrp_stat_record(address, url_is_https(call->target.url), true);
        wtrp_stat_dump(call->module, call->method);
      }
      document_apply_response(call, &state, answer);
      wtrp_lap_mark(lap, "resp");
    }
  }
  if (!answer) {
    if (made && std::strcmp(name, "pcbtracker.keepalive")) {
      log_misc(kModule, "%s.%s failed.", call->module, call->method);
      const char *host = nullptr;
      if (call->target.url && url_get(call->target.url, URL_GET_HOST, &host) && host)
        kzm_keepalive_ping_host(host);
    }
    uint32_t address = url_address(call->target.url);
    if (address) wtrp_stat_record(address, url_is_https(call->target.url), false);
  }
  if (call->verbose)
    log_misc(kModule, "%s.%s: status=%d, status_code=%d, fault_code=%d, subcode=%d", call->module,
             call->method, call->st.status, call->st.status_code, call->st.fault_code,
             call->st.subcode);
  if (call->answer) call->answer(call->user, pack(call->st), call->answer_arg, call);
  (void)ctx;
  free_call(call);
  wtrp_lap_mark(lap, "fin");
  std_format_result(reinterpret_cast<const std_lap_list *>(lap), kModule, name);
}

intptr_t wtrp_thread(void *arg) {
  auto *ctx = static_cast<wtrp_context *>(arg);
  struct {
    uint32_t capacity, count;
    std_lap laps[11];
  } memory;
  auto *lap = reinterpret_cast<wtrp_lap *>(&memory);
  lap->capacity = 11;
  lap->count = 0;
  ctx->number = wtrp_next_context_number();
  bool use_wtrp11 = wtrp_get_settings().wtrp11 && ctx->meta;
  for (;;) {
    uint32_t bits = 0;
    kzm_event_wait(ctx->event, kQueued | kDispose, KZM_EVENT_WAIT_ANY, &bits, 0);
    if (bits & kDispose) kzm_event_signal(ctx->event, kDispose);
    wtrp_call *taken;
    {
      context_lock guard(ctx);
      taken = ctx->queue_head;
      ctx->queue_head = ctx->queue_tail = nullptr;
      if (ctx->disposing && !taken) {
        log_misc(kModule, "thread: exit");
        return 0;
      }
    }
    while (taken) {
      wtrp_call *next = taken->next;
      run_call(ctx, taken, use_wtrp11, lap);
      taken = next;
    }
  }
}

void wait_answer(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *wait = static_cast<wait_record *>(answer_arg);
  if ((int16_t)(status & 0xffff) != 0)
    log_misc("wtrp_call_cb", "st: %d,%d,%d,%d.", (int16_t)(status & 0xffff),
             (int16_t)(status >> 16), (int16_t)(status >> 32), (int16_t)(status >> 48));
  if (wait->out) unpack(status, wait->out);
  kzm_event_signal(wait->event, wait->bit);
}

void release_context(wtrp_context *ctx) {
  if (ctx->slot.connection) httpac_destroy(ctx->slot.connection);
  meta_cache_destroy(ctx->meta);
  if (ctx->mutex > 0) kzm_mutex_destroy(ctx->mutex);
  if (ctx->event > 0) kzm_event_destroy(ctx->event);
  ov3_free(ctx->buf);
  ctx->~wtrp_context();
  ov3_free(ctx);
}

// Steps 9 of the submission: where the call goes.
int32_t resolve_target(wtrp_call *call, const char *data_url) {
  if (data_url) {
    call->target.url = url_parse(data_url, URL_ACCEPT_HTTP | URL_ACCEPT_HTTPS | URL_RESOLVE);
    return call->target.url ? 0 : WTRP_E_NO_URL;
  }
  const char *service = call->esign_ctx ? "esign" : call->service;
  if (!service) {
    log_misc(kModule, "apply: no service name: \"%s\"", call->module);
    return WTRP_E_NO_SERVICE;
  }
  if (!servurl_lookup(service, &call->target)) {
    log_misc(kModule, "apply: cannot get url: \"%s\"", service);
    return WTRP_E_NO_URL;
  }
  const char *path = nullptr;
  url_get(call->target.url, URL_GET_PATH, &path);
  if (!path || !*path) {
    log_misc(kModule, "apply: url param is zero length");
    return WTRP_E_EMPTY_PATH;
  }
  call->extend = path[std::strlen(path) - 1] == '+';
  return 0;
}

int32_t setup_esign(wtrp_call *call) {
  log_misc(kModule, "apply: using e-sign");
  if (!wtrp_module_get_esign(call)) return 0;
  if (!call->esign_context) return log_warning(kModule, "apply: esign.request not exists"), WTRP_E_ESIGN;
  int32_t rc = call->esign_context(0, &call->esign_ctx);
  if (rc < 0) log_misc(kModule, "esign: cannot create context(%d)", (int)rc);
  return call->esign_ctx ? 0 : WTRP_E_NOMEM;
}

int32_t submit_locked(wtrp_context *ctx, wtrp_call *call, const char *name, const char *data_url,
                      void *init_arg) {
  if (ctx->disposing) return log_misc(kModule, "apply: disposing"), WTRP_E_DISPOSING;
  if (!ov3_option(OV3_OPT_SERVICE)) return log_misc(kModule, "apply: network disabled"), WTRP_E_SERVICE_OFF;
  if (ov3_is_halted()) return log_warning(kModule, "apply: halt."), WTRP_E_HALTED;
  if (!std::strcmp(name, "esign.request")) return log_warning(kModule, "apply: bad name"), WTRP_E_NO_METHOD;
  if (data_url) {
    call->message_module = 1;
    if (!wtrp_message_module_get(name, call))
      return log_misc(kModule, "apply: wtrp_message_module_get(%s) failed", name), WTRP_E_NO_METHOD;
  } else if (!wtrp_module_get(name, call)) {
    return log_misc(kModule, "apply: wtrp_module_get(%s) failed", name), WTRP_E_NO_METHOD;
  }
  if (call->esign) {
    int32_t rc = setup_esign(call);
    if (rc) return rc;
  }
  if (ctx->offline && *ctx->offline) {
    if (!call->privileged) return log_misc(kModule, "apply: offline mode"), WTRP_E_OFFLINE;
    log_misc(kModule, "apply: privileged");
  }
  int32_t rc = resolve_target(call, data_url);
  if (rc) return rc;
  if (!call->initializer) {
    log_warning(kModule, "%s.%s initializer not exists", call->module, call->method);
    return WTRP_E_INITIALIZER;
  }
  if (!call->initializer(call->user, init_arg)) {
    log_misc(kModule, "initializer returns failure");
    return WTRP_E_INITIALIZER;
  }
  call->ctx = ctx;
  call->st = {-15, 0, 0, 0};
  log_misc(kModule, "%s.%s submit, verbose=%u, text_xml=%u, plain=%u(%u), esign=%u(%u) extend=%u",
           call->module, call->method, call->verbose, call->text_xml, call->plain, call->plain,
           call->esign, call->esign_ctx != nullptr, call->extend);
  if (ctx->queue_tail)
    ctx->queue_tail->next = call;
  else
    ctx->queue_head = call;
  ctx->queue_tail = call;
  kzm_event_signal(ctx->event, kQueued);
  return 0;
}

int32_t submit(wtrp_context *ctx, const char *sid, const char *name, const char *data_url,
               void *user, wtrp_answer_func answer, void *answer_arg, void *init_arg) {
  if (!ctx || ctx->mutex <= 0) {
    log_warning(kModule, "apply: invalid wtrp: %p", (void *)ctx);
    return WTRP_E_DISPOSING;
  }
  if (!name) return WTRP_E_NO_METHOD;
  context_lock guard(ctx);
  auto *call = static_cast<wtrp_call *>(ov3_malloc(sizeof(wtrp_call)));
  if (!call) return log_warning(kModule, "apply: p_malloc failed"), WTRP_E_NOMEM;
  std::memset(static_cast<void *>(call), 0, sizeof *call);
  call->user = user;
  call->answer = answer;
  call->answer_arg = answer_arg;
  if (sid) {
    call->has_sid = 1;
    std_strlcpy(call->sid, sid, sizeof call->sid);
  }
  int32_t rc = submit_locked(ctx, call, name, data_url, init_arg);
  if (rc) free_call(call);
  return rc;
}

}  // namespace

uint32_t wtrp_lookup_encoding(const char *name) {
  if (!name || !std_strcasecmp(name, "none")) return 0;
  uint32_t code = property_lookup_encode(name);
  if (!code) log_warning(kModule, "%s: unknown encoding: %s", "wtrp_lookup_encoding", name);
  return code;
}

wtrp_context *wtrp_new(uint32_t size, const char *encoding, const char *srcid, const char *model,
                       const std::atomic<uint8_t> *offline, uint32_t nr_meta, uint32_t sz_meta) {
  void *memory = ov3_malloc(sizeof(wtrp_context));
  if (!memory) return nullptr;
  auto *ctx = new (memory) wtrp_context();
  ctx->head.timeout = kDefaultTimeout;
  std_strlcpy(ctx->srcid, srcid ? srcid : "", sizeof ctx->srcid);
  std_strlcpy(ctx->model, model ? model : "", sizeof ctx->model);
  ctx->offline = offline;
  ctx->doc_flags = wtrp_lookup_encoding(encoding) | 0x18;
  ctx->buf = ov3_wtrp_buffer_create(size);
  ctx->event = kzm_event_create();
  if (ctx->event <= 0) log_warning("wtrp_new", "%s, %{desc}", "event", ctx->event);
  ctx->mutex = kzm_mutex_create();
  if (ctx->mutex <= 0) log_warning("wtrp_new", "%s, %{desc}", "mutex", ctx->mutex);
  if ((int32_t)nr_meta > 0 && (int32_t)sz_meta > 0) ctx->meta = meta_cache_create(nr_meta, sz_meta);
  bool ok = ctx->buf && ctx->event > 0 && ctx->mutex > 0 &&
            (ctx->meta || !((int32_t)nr_meta > 0 && (int32_t)sz_meta > 0));
  if (ok) {
    ctx->thread = kzm_thread_create(wtrp_thread, ctx, 32768, KZM_THREAD_PRIORITY_NORMAL);
    ok = ctx->thread > 0;
  }
  if (!ok) {
    release_context(ctx);
    return nullptr;
  }
  return ctx;
}

void wtrp_dispose(wtrp_context *ctx) {
  if (!ctx) return;
  int32_t sessions = ctx->sessions.load();
  if (sessions) {
    log_warning(kModule, "dispose: sessions exist: %d", (int)sessions);
    return;
  }
  {
    context_lock guard(ctx);
    ctx->disposing = 1;
  }
  kzm_event_signal(ctx->event, kDispose);
  kzm_thread_join(ctx->thread, nullptr);
  kzm_thread_destroy(ctx->thread);
  log_misc(kModule, "dispose: done: %p", (void *)ctx);
  release_context(ctx);
}

int32_t wtrp_apply_sid(wtrp_context *ctx, const char *sid, const char *name, void *user,
                       wtrp_answer_func answer, void *answer_arg, void *init_arg) {
  return submit(ctx, sid, name, nullptr, user, answer, answer_arg, init_arg);
}

void wtrp_set_activity_hook(void (*hook)(void *, int32_t), void *arg) {
  std::lock_guard<std::mutex> hold(g_activity_lock);
  g_activity_arg = arg;
  g_activity_hook = hook;
}

void wtrp_notify_activity(int32_t value) {
  void (*hook)(void *, int32_t);
  void *arg;
  {
    std::lock_guard<std::mutex> hold(g_activity_lock);
    hook = g_activity_hook;
    arg = g_activity_arg;
  }
  if (hook) hook(arg, value);
}

extern "C" {

int32_t wtrp_set_timeout(void *context, uint32_t msec) {
  OV3_API_TRY {
    if (ov3_is_halted()) return 1;
    if (context) static_cast<wtrp_head *>(context)->timeout = msec;
    return 0;
  }
  OV3_API_CATCH("ov3-wtrp-context")
}

int32_t wtrp_apply(wtrp_context *ctx, const char *name, const char *data_url, void *user,
                   wtrp_answer_func answer, void *answer_arg, void *init_arg) {
  OV3_API_TRY { return submit(ctx, nullptr, name, data_url, user, answer, answer_arg, init_arg); }
  OV3_API_CATCH("ov3-wtrp-context")
}

int32_t wtrp_apply_wait(wtrp_context *ctx, const char *name, const char *data_url, void *user,
                        wtrp_status *out, void *init_arg) {
  OV3_API_TRY {
    if (ov3_is_halted()) return WTRP_E_HALTED;
    if (!ctx || ctx->mutex <= 0) return submit(ctx, nullptr, name, data_url, user, nullptr, nullptr, init_arg);
    uint32_t bit = 0;
    {
      context_lock guard(ctx);
      for (int b = 31; b >= 4 && !bit; --b)
        if (!(ctx->wait_bits & (1u << b))) bit = 1u << b;
      if (!bit) return WTRP_E_NO_WAIT_BIT;
      ctx->wait_bits |= bit;
    }
    wait_record wait{ctx->event, bit, out};
    int32_t rc = submit(ctx, nullptr, name, data_url, user, wait_answer, &wait, init_arg);
    if (rc == 0) kzm_event_wait(ctx->event, bit, KZM_EVENT_WAIT_ANY, nullptr, 0);
    context_lock guard(ctx);
    if (!(ctx->wait_bits & bit))
      log_warning(kModule, "bit not set: 0x%08x, 0x%08x", (unsigned)ctx->wait_bits, (unsigned)bit);
    ctx->wait_bits &= ~bit;
    return rc;
  }
  OV3_API_CATCH("ov3-wtrp-context")
}
}
