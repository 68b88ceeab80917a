// The status thread of an attached client: waits for the library and the
// client's state machines, publishes the boot status, retries, or puts the
// client offline when the service refuses it for good.
#include <initializer_list>

#include "clients.h"
#include "kzm-thread.h"
#include "ov3-client.h"
#include "ov3-control.h"
#include "ov3-core.h"
#include "services.h"

namespace {

constexpr char kModule[] = "ov3";
constexpr char kThread[] = "ov3_client_status_thread";
constexpr uint64_t kStep = 500;
constexpr uint32_t kRetrySteps = 360;  // 180 s
constexpr int32_t kPending = 4;

bool one_of(int32_t code, std::initializer_list<int32_t> codes) {
  for (int32_t c : codes)
    if (c == code) return true;
  return false;
}

// One wait step; false when the thread must end.
bool step(client_status *s) {
  if (s->finishing.load()) return false;
  kzm_thread_delay(kStep);
  return !s->finishing.load();
}

// Polls a machine result while it is pending.
int32_t settled(client_status *s, int32_t (*result)(ov3_client *, int32_t *), int32_t *detail) {
  for (;;) {
    int32_t r = result(s->client, detail);
    if (r != kPending || !step(s)) return r;
  }
}

// The start-up code of the client, -1 when finishing.
int32_t ov3_client_boot_code(client_status *s, int32_t *detail) {
  *detail = 0;
  for (;;) {
    int32_t words[3] = {0, 0, 0};
    if (ov3_query(16, nullptr, words, sizeof words) != 12) words[0] = 0;
    if (words[0] == 1) return 2010;
    if (words[0] == 2) {
      if (words[1]) return 2011;
      break;
    }
    if (!step(s)) return -1;
  }
  int32_t r = settled(s, ov3_stm_result_pcbtracker, detail);
  if (s->finishing.load()) return -1;
  if (r == 0) {
    if (!s->client->stm[2] || !ov3_option(OV3_OPT_PCBEVENT_QUEUE)) return 0;
    r = settled(s, ov3_stm_result_pcbevent, detail);
    if (s->finishing.load()) return -1;
    return r ? 2008 : 0;
  }
  if (r == 2 || r == 2005) return 2005;
  if (r == 3 || r == 2006) return 2006;
  return 2003;
}

void idle(client_status *s) {
  while (step(s)) {
  }
}

// Waits out the retry time; a resume request cuts it short.
bool retry_wait(client_status *s) {
  for (uint32_t i = 0; i < kRetrySteps; ++i) {
    if (s->resume_request.exchange(0)) return true;
    if (!step(s)) return false;
  }
  return true;
}

// Watches a client that is online; false when finishing.
bool watch(client_status *s) {
  for (;;) {
    if (!step(s)) return false;
    int32_t detail = 0;
    int32_t code = ov3_client_boot_code(s, &detail);
    if (code < 0) return false;
    if (code == 0) continue;
    if (code < 2002 || code > 2011) log_warning(kModule, "%s: unknown code %d.", kThread, (int)code);
    ov3_client_set_boot_status(s, 2, code, detail);
    return true;
  }
}

intptr_t status_thread(void *arg) {
  auto *s = static_cast<client_status *>(arg);
  for (;;) {
    int32_t detail = 0;
    int32_t code = ov3_client_boot_code(s, &detail);
    if (code < 0) return 0;
    if (one_of(code, {2004, 2005, 2006, 2011})) {
      ov3_client_set_boot_status(s, 2, code, detail);
      break;
    }
    if (code == 0) {
      ov3_client_set_boot_status(s, 2, 0, 0);
      if (!watch(s)) return 0;
      break;
    }
    if (!one_of(code, {2002, 2003, 2007, 2008, 2009, 2010}))
      log_warning(kModule, "%s: unknown code %d.", kThread, (int)code);
    ov3_client_set_boot_status(s, 1, code, detail);
    if (!ov3_option(OV3_OPT_SERVICE)) {
      log_misc(kModule, "%s: ovoff. no resume.", kThread);
      idle(s);
      return 0;
    }
    if (!retry_wait(s)) return 0;
    log_misc(kModule, "%s: resume.", kThread);
    ov3_core_resume(s->client);
  }
  s->client->offline = 1;
  idle(s);
  return 0;
}

}  // namespace

void ov3_client_set_boot_status(client_status *s, uint32_t boot_status, int32_t code, int32_t detail) {
  log_misc(kModule, "%s: %d,%d,%d.", "ov3_client_set_boot_status", (int)boot_status, (int)code, (int)detail);
  kzm_mutex_lock(s->mutex);
  s->boot_status = boot_status;
  s->code = code;
  s->detail = detail;
  kzm_mutex_unlock(s->mutex);
}

void ov3_client_status_init(client_entry *entry) {
  client_status *s = &entry->status;
  s->mutex = s->thread = 0;
  s->boot_status = 0;
  s->code = s->detail = 0;
  s->finishing = 0;
  s->resume_request = 0;
  s->client = entry->client;
  s->mutex = kzm_mutex_create();
  s->thread = kzm_thread_create(status_thread, s, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (s->thread <= 0) {
    s->thread = 0;
    log_warning(kModule, "%s: kzm_thread_create failed.", "ov3_client_status_init");
  }
}

void ov3_client_status_finish(client_entry *entry) {
  constexpr char kName[] = "ov3_client_status_finish";
  client_status *s = &entry->status;
  log_misc(kModule, "%s: notify.", kName);
  if (s->mutex > 0) kzm_mutex_lock(s->mutex);
  s->finishing = 1;
  if (s->mutex > 0) kzm_mutex_unlock(s->mutex);
  log_misc(kModule, "%s: waiting.", kName);
  if (s->thread > 0) {
    kzm_thread_join(s->thread, nullptr);
    kzm_thread_destroy(s->thread);
  }
  s->thread = 0;
  log_misc(kModule, "%s: cleaning.", kName);
  if (s->mutex > 0) kzm_mutex_destroy(s->mutex);
  s->mutex = 0;
  s->client = nullptr;
  log_misc(kModule, "%s: done.", kName);
}
