// The status thread: asks the service state machines for their status,
// publishes the boot status and retries until the cabinet is booted or
// refused.
#include <atomic>
#include <cstring>
#include <initializer_list>

#include "kzm-thread.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "ov3-status.h"
#include "services.h"
#include "ov3.h"

namespace {

constexpr char kModule[] = "ov3-status";
constexpr uint64_t kRetryMs = 180000;

std::atomic<uint64_t> g_boot{0};
std::atomic<uint64_t> g_aps{0};
std::atomic<bool> g_finishing{false};
std::atomic<bool> g_resume{false};
int32_t g_thread = 0;
uint32_t g_keepalive[3];  // server, com, fun

uint64_t word(int32_t state, int32_t code, int32_t sub) {
  return (uint64_t)(uint16_t)state | (uint64_t)(uint16_t)code << 16 | (uint64_t)(uint32_t)sub << 32;
}

int32_t state_of(uint64_t w) { return (int32_t)(w & 0xffff); }
int32_t code_of(uint64_t w) { return (int32_t)(uint16_t)(w >> 16); }
int32_t sub_of(uint64_t w) { return (int32_t)(uint32_t)(w >> 32); }

void set_boot(int32_t state, int32_t code, int32_t sub) {
  g_boot.exchange(word(state, code, sub));
  log_misc(kModule, "boot_status: %d,%d,%d.", (int)state, (int)code, (int)sub);
}

bool is_one_of(int32_t code, std::initializer_list<int32_t> codes) {
  for (int32_t c : codes)
    if (c == code) return true;
  return false;
}

// Waits up to ms in steps; false when the thread must end.
bool pause(uint64_t ms, uint64_t step, bool resumable) {
  for (uint64_t waited = 0; waited < ms; waited += step) {
    if (g_finishing.load()) return false;
    if (resumable && g_resume.exchange(false)) return true;
    kzm_thread_delay(step);
  }
  return !g_finishing.load();
}

void wait_for_finish() {
  while (!g_finishing.load()) kzm_thread_delay(100);
}

// The services' boot check, polled so that a pending service never holds
// up finishing; -1 when finishing.
int32_t services_status(ov3_client *main, int32_t *sub) {
  constexpr int32_t kPending = 4;
  for (;;) {
    uint32_t detail = 0;
    int32_t code = serv_poll_all(main, &detail);
    *sub = (int32_t)detail;
    if (code != kPending) return code;
    if (!pause(100, 100, false)) return -1;
  }
}

enum class phase_end { booted, refused, finished };

phase_end boot_phase(ov3_client *main) {
  for (;;) {
    int32_t sub = 0;
    int32_t code = services_status(main, &sub);
    if (g_finishing.load()) return phase_end::finished;
    if (code == 0) {
      set_boot(2, 0, 0);
      return phase_end::booted;
    }
    if (is_one_of(code, {2004, 2005, 2006, 2014, 2015, 2017})) {
      set_boot(2, code, sub);
      return phase_end::refused;
    }
    if (!is_one_of(code, {2002, 2003, 2007, 2008, 2009, 2016, 2018, 2020}))
      log_warning(kModule, "status_thread: unknown code %d.", (int)code);
    set_boot(1, code, sub);
    if (!ov3_option(OV3_OPT_SERVICE)) {
      log_misc(kModule, "status_thread: ovoff. no resume.");
      wait_for_finish();
      return phase_end::finished;
    }
    if (!pause(kRetryMs, 500, true)) return phase_end::finished;
    log_misc(kModule, "status_thread: resume.");
    ov3_core_resume(main);
  }
}

phase_end aps_phase(ov3_client *main) {
  for (;;) {
    if (!pause(500, 100, false)) return phase_end::finished;
    int32_t sub = 0;
    int32_t code = services_status(main, &sub);
    if (g_finishing.load()) return phase_end::finished;
    if (code == 0 || is_one_of(code, {2016, 2018, 2020})) {
      uint64_t now = code == 0 ? word(3, 0, 0) : word(2, code, sub);
      if (g_aps.exchange(now) != now)
        log_misc(kModule, "aps_status: %d,%d,%d.", state_of(now), code_of(now), sub_of(now));
      continue;
    }
    if (!is_one_of(code, {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2014, 2015, 2017}))
      log_warning(kModule, "status_thread: unknown code %d.", (int)code);
    set_boot(2, code, sub);
    return phase_end::refused;
  }
}

intptr_t status_thread(void *arg) {
  auto *main = static_cast<ov3_client *>(arg);
  phase_end end = boot_phase(main);
  if (end == phase_end::booted) end = aps_phase(main);
  if (end == phase_end::refused) {
    main->offline = 1;
    wait_for_finish();
  }
  return 0;
}

bool keepalive_status(uint32_t desc, kzm_keepalive_status *st) {
  uint8_t ok = 0;
  kzm_keepalive_ctl(desc, KZM_KEEPALIVE_STATUS, st, &ok);
  return ok != 0;
}

void network_state(int32_t out[3]) {
  uint64_t halt = ov3_halt_word();
  uint64_t boot = g_boot.load();
  out[1] = out[2] = 0;
  if (ov3_is_halted()) {
    out[0] = 5, out[1] = code_of(halt), out[2] = sub_of(halt);
  } else if (!ov3_option(OV3_OPT_SERVICE)) {
    out[0] = 6;
  } else if (state_of(boot) == 0) {
    out[0] = 0;
  } else if (state_of(boot) == 1) {
    out[0] = 1;
  } else if (code_of(boot)) {
    out[0] = 2, out[1] = code_of(boot), out[2] = sub_of(boot);
  } else {
    int32_t start = -1;
    if (ov3_message_check("sys.mainte", 0, &start, nullptr, nullptr, 0, nullptr) == 1 && start == 0) {
      out[0] = 4;
    } else if (ov3_is_lte()) {
      out[0] = 3;
    } else {
      kzm_keepalive_status server{}, com{}, fun{};
      bool available = keepalive_status(g_keepalive[0], &server) &&
                       keepalive_status(g_keepalive[1], &com) && keepalive_status(g_keepalive[2], &fun);
      if (!available)
        out[0] = 1, out[1] = 1;
      else if (server.level || (com.level && fun.level))
        out[0] = 3;
      else
        out[0] = 1, out[1] = 2;
    }
  }
}

bool aps_state(int32_t out[3]) {
  ov3_client *main = ov3_get_main();
  if (ov3_is_halted() || !main || !main->stm[2]) return false;
  uint64_t boot = g_boot.load();
  out[1] = out[2] = 0;
  if (state_of(boot) == 0) {
    out[0] = 0;
  } else if (code_of(boot)) {
    out[0] = code_of(boot) == 2015 || code_of(boot) == 2017 ? 1 : 2;
    out[1] = code_of(boot), out[2] = sub_of(boot);
  } else {
    uint64_t aps = g_aps.load();
    if (main->stm[5] && state_of(aps) != 3)
      out[0] = state_of(aps), out[1] = code_of(aps), out[2] = sub_of(aps);
    else
      out[0] = 3;
  }
  return true;
}

}  // namespace

uint64_t ov3_boot_status_word(void) { return g_boot.load(); }

void status_init(ov3_client *main) {
  ov3_halt_reset_for_boot();
  g_boot.store(0);
  g_aps.store(0);
  g_finishing.store(false);
  const char *names[3] = {"server", "com", "fun"};
  for (int i = 0; i < 3; ++i) {
    g_keepalive[i] = kzm_keepalive_get_status(names[i]);
    if (!g_keepalive[i]) log_fatal(kModule, "status_init: cannot create %s", "keepalive");
  }
  g_thread = kzm_thread_create(status_thread, main, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (g_thread <= 0) log_fatal(kModule, "status_init: cannot create %s", "thread");
  g_resume.store(false);
}

void ov3_status_finish(void *) {
  log_misc(kModule, "ov3_status_finish");
  g_finishing.store(true);
  if (g_thread > 0) {
    kzm_thread_join(g_thread, nullptr);
    kzm_thread_destroy(g_thread);
  }
  g_thread = 0;
  g_keepalive[0] = 0;
}

int32_t ov3_status_query(int32_t command, const char *, void *out, uint32_t size) {
  if (size < 12 || !out) return -1;
  int32_t values[3] = {0, 0, 0};
  if (command == 16) {
    if (ov3_is_halted()) {
      values[0] = 0;
      std::memcpy(out, values, 4);
      return 12;
    }
    uint64_t boot = g_boot.load();
    values[0] = state_of(boot), values[1] = code_of(boot), values[2] = sub_of(boot);
  } else if (command == 17) {
    network_state(values);
  } else if (command == 18) {
    if (!aps_state(values)) return -1;
  } else {
    return -1;
  }
  std::memcpy(out, values, sizeof values);
  return 12;
}

extern "C" int32_t ov3_status_resume(void) {
  OV3_API_TRY {
    if (ov3_is_halted()) return 1;
    g_resume.store(true);
    return 0;
  }
  OV3_API_CATCH("ov3-status")
}
