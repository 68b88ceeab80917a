// The session layer's boot and shutdown and its thread, which closes the
// sessions whose owner stopped checking them and touches the others.
#include <cstddef>
#include <cstring>

#include "kzm-time.h"
#include "ov3-core.h"
#include "session.h"

session_layer g_sessions;

namespace {

constexpr char kModule[] = "session";
constexpr uint32_t kWake = 1;

#define AT(field) (uint16_t) offsetof(session_layer, field)
const psmap_row kConfig[] = {
    {PSMAP_TYPE_STR, 0, AT(model), sizeof(session_layer::model), "soft/model", {.value = 0}},
    {PSMAP_TYPE_STR, 1, AT(cardgid), sizeof(session_layer::cardgid), "sidmgr/cardgid", {.address = ""}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

void scan(uint64_t now) {
  for (wtrp_session *s = g_sessions.head; s; s = s->next) {
    if (s->close_started || !s->opened || s->touch_in_flight) continue;
    if (now - s->checked_ms > g_sessions.check_limit_ms) {
      s->touch_limit = 1;
      session_warn(s, kWarnTouchLimit, "wtrp_session_thread", now);
      wtrp_session_close_internal(s, 1, false);
    } else if (now - s->touched_ms > g_sessions.touch_ms) {
      session_touch(s, now);
    }
  }
}

intptr_t session_thread(void *) {
  for (;;) {
    kzm_event_wait(g_sessions.event, kWake, KZM_EVENT_WAIT_ANY, nullptr, 1000);
    if (g_sessions.finishing) return 0;
    session_lock guard;
    scan(kzm_time_get_msec());
  }
}

}  // namespace

void wtrp_session_set_touch_interval(uint64_t ms) { g_sessions.touch_ms = ms ? ms : kSessionTouchMs; }

void wtrp_session_set_check_limit(uint64_t ms) {
  g_sessions.check_limit_ms = ms ? ms : kSessionCheckLimitMs;
}

void wtrp_session_boot(property_node node) {
  log_misc(kModule, "boot:");
  std::memset(static_cast<void *>(&g_sessions), 0, sizeof g_sessions);
  g_sessions.touch_ms = kSessionTouchMs;
  g_sessions.check_limit_ms = kSessionCheckLimitMs;
  if (property_psmap_import(nullptr, node, &g_sessions, kConfig) != 1)
    log_fatal(kModule, "boot: property_psmap_import() failed.");
  if (!g_sessions.cardgid[0]) std_strlcpy(g_sessions.cardgid, g_sessions.model, sizeof g_sessions.cardgid);
  log_misc(kModule, "cardgid=\"%s\"", g_sessions.cardgid);
  if (!ov3_is_name(g_sessions.cardgid, 0)) log_fatal(kModule, "bad cardgid.");
  if ((g_sessions.mutex = kzm_mutex_create()) <= 0) log_fatal(kModule, "can't create mutex.");
  if ((g_sessions.event = kzm_event_create()) <= 0) log_fatal(kModule, "can't create event.");
  if ((g_sessions.wait_event = kzm_event_create()) <= 0) log_fatal(kModule, "can't create event.2.");
  g_sessions.lent_bits = 0;
  g_sessions.thread = kzm_thread_create(session_thread, nullptr, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (g_sessions.thread <= 0) log_fatal(kModule, "can't create thread.");
  log_misc(kModule, "boot: done.");
}

void wtrp_session_shutdown(void *) {
  if (g_sessions.head) {
    log_warning(kModule, "wtrp_session_shutdown() while sessions exist.");
    log_warning(kModule, " now clock %8ld", (long)kzm_time_get_msec());
    for (wtrp_session *s = g_sessions.head; s; s = s->next)
      log_warning(kModule, " %p %8ld", (void *)s, (long)s->created_ms);
    log_fatal(kModule, "wtrp_session_shutdown() while sessions exist.");
  }
  g_sessions.finishing = 1;
  kzm_event_signal(g_sessions.event, kWake);
  kzm_thread_join(g_sessions.thread, nullptr);
  kzm_thread_destroy(g_sessions.thread);
  kzm_event_destroy(g_sessions.wait_event);
  kzm_mutex_destroy(g_sessions.mutex);
  kzm_event_destroy(g_sessions.event);
  std::memset(static_cast<void *>(&g_sessions), 0, sizeof g_sessions);
}
