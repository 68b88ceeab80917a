// Client records and the client thread that fires the state machines'
// timers and event bits.
#include <atomic>
#include <cstring>
#include <ctime>

#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "services.h"
#include "wtrp.h"

namespace {

constexpr uint32_t kStop = 0x80000000u;
std::atomic<ov3_client *> g_main{nullptr};

// A timer is named by the service whose bits it raises; the tracker's
// limit timer and the events' stuck timer have names of their own.
const char *timer_name(const ov3_timer *timer) {
  constexpr uint32_t kLimit = 1u << 10, kStuck = 1u << 5;
  static const char *const kNames[6] = {"services", "pcbtracker", "pcbevent", "message", "facility", "apsmanager"};
  if (timer->bits == kLimit) return "exactly";
  if (timer->bits == kStuck) return "stuck";
  for (const stm_range &range : kStmRanges) {
    uint32_t own = ((1u << range.count) - 1) << range.first;
    if (range.slot >= 0 && (timer->bits & own)) return kNames[range.slot];
  }
  return "unknown";
}

void log_core_state(ov3_client *, int32_t state) { log_misc("ov3", "core state %d.", (int)state); }

intptr_t client_thread(void *arg) {
  auto *client = static_cast<ov3_client *>(arg);
  client->timers = nullptr;
  for (;;) {
    uint64_t now = ov3_now_ms();
    char line[256];
    ov3_timer_list_text(client, now, line, sizeof line);
    if (line[0]) log_misc("tmrlist", "%s", line);
    ov3_timer *first = client->timers;
    uint32_t bits = 0;
    bool waited = false;
    if (!first || first->due > now) {
      uint64_t limit = first ? first->due - now : 0;
      waited = kzm_event_wait(client->event, client->event_mask | kStop, KZM_EVENT_WAIT_ANY, &bits,
                              limit) == 0;
    }
    if (!waited && first) {
      bits = first->bits & client->event_mask;
      if (first->bits & ~client->event_mask)
        kzm_event_signal(client->event, first->bits & ~client->event_mask);
      client->timers = first->next;
      first->next = nullptr;
      first->bits = 0;
    }
    if (bits & kStop) return 0;
    stm_dispatch(client, bits);
  }
}

}  // namespace

ov3_client *ov3_get_main(void) { return g_main.load(); }
void ov3_set_main(ov3_client *client) { g_main.store(client); }

const char *ov3_soft_id_code(void) {
  ov3_client *main = g_main.load();
  return main && !ov3_is_halted() ? main->identity.soft_id_code : nullptr;
}

void ov3_make_soft_id_code(ov3_identity *id) {
  char text[64];
  int n = std_snprintf(text, sizeof text, "%s:%s:%s:%s", id->model, id->dest, id->spec, id->rev);
  if (id->ext[0]) std_snprintf(text + n, (int)sizeof text - n, ":%s", id->ext);
  std_strlcpy(id->soft_id_code, text, sizeof id->soft_id_code);
}

void ov3_timer_list_text(const ov3_client *client, uint64_t now, char *out, int32_t size) {
  out[0] = 0;
  int32_t used = 0;
  time_t today_seconds = (time_t)(now / 1000);
  struct tm today;
  gmtime_r(&today_seconds, &today);
  for (const ov3_timer *t = client->timers; t && used < size; t = t->next) {
    time_t seconds = (time_t)(t->due / 1000);
    struct tm due;
    gmtime_r(&seconds, &due);
    const char *separator = used ? " - " : "";
    int n = due.tm_yday == today.tm_yday && due.tm_year == today.tm_year
                ? std_snprintf(out + used, size - used, "%s%s[%02d:%02d:%02d]", separator,
                               timer_name(t), due.tm_hour, due.tm_min, due.tm_sec)
                : std_snprintf(out + used, size - used, "%s%s[%04d/%02d/%02d %02d:%02d:%02d]",
                               separator, timer_name(t), due.tm_year + 1900,
                               due.tm_mon + 1, due.tm_mday, due.tm_hour, due.tm_min, due.tm_sec);
    if (n < 0) break;
    used += n;
  }
}

ov3_client *ov3_new(ov3_client **list, const ov3_identity *identity) {
  constexpr char kFunction[] = "ov3_new";
  if (!identity) return log_warning("ov3", "%s: epp==NULL.", kFunction), nullptr;
  for (ov3_client *c = list ? *list : nullptr; c; c = c->next)
    if (!std::strcmp(c->identity.pcbid, identity->pcbid))
      return log_warning("ov3", "%s: dup pcbid: %s", kFunction, identity->pcbid), nullptr;
  auto *client = static_cast<ov3_client *>(ov3_malloc(sizeof(ov3_client)));
  if (!client) return log_warning("ov3", "%s: no more memory.", kFunction), nullptr;
  std::memset(static_cast<void *>(client), 0, sizeof *client);
  client->identity = *identity;
  client->main = list && *list ? (*list)->main : client;
  client->event = kzm_event_create();
  if (client->event <= 0) {
    log_warning("ov3", "%s: kzm_event_create() <= 0", kFunction);
    ov3_free(client);
    return nullptr;
  }
  client->wtrp = wtrp_new(identity->sz_msgbuf ? identity->sz_msgbuf : 4096, identity->encoding,
                          identity->pcbid, identity->soft_id_code, &client->offline,
                          identity->nr_meta, identity->sz_meta);
  if (!client->wtrp) log_warning("ov3", "%s: %s failed", kFunction, "wtrp_new");
  if (client->wtrp && identity->timeout) wtrp_set_timeout(client->wtrp, identity->timeout);
  if (!client->wtrp || ov3_core_init(client, client->main == client ? log_core_state : nullptr) < 0) {
    if (client->wtrp) log_warning("ov3", "%s: ov3_core_init() failed.", kFunction);
    wtrp_dispose(client->wtrp);
    kzm_event_destroy(client->event);
    ov3_free(client);
    return nullptr;
  }
  if (list) {
    client->next = *list;
    *list = client;
  }
  return client;
}

int32_t ov3_start(ov3_client *client) {
  client->thread = kzm_thread_create(client_thread, client, 8192, KZM_THREAD_PRIORITY_NORMAL);
  if (client->thread <= 0) return log_warning("ov3_start", "kzm_thread_create() <= 0"), -1;
  return ov3_core_attach(client) < 0 ? -1 : 0;
}

int32_t ov3_dispose(ov3_client *client) {
  constexpr char kModule[] = "ov3-dispose";
  if (!client) return -1;
  log_misc(kModule, "%p: removing thread", (void *)client);
  if (client->thread > 0) {
    kzm_event_signal(client->event, kStop);
    kzm_thread_join(client->thread, nullptr);
    kzm_thread_destroy(client->thread);
    client->thread = 0;
  }
  log_misc(kModule, "%p: removing wtrp", (void *)client);
  wtrp_dispose(client->wtrp);
  client->wtrp = nullptr;
  log_misc(kModule, "%p: finishing core", (void *)client);
  if (core_finish(client) < 0) return -1;
  kzm_event_destroy(client->event);
  ov3_free(client);
  log_misc(kModule, "%p: done", (void *)client);
  return 0;
}
