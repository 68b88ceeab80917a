// Result checks of the services: the status threads poll them at boot and
// after a resume. ustate is written on the client thread and read here
// without a lock, one whole word at a time.
#include <initializer_list>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "stm.h"

namespace {

constexpr int32_t kPending = 4;
constexpr uint64_t kPollMs = 100;

// The failure codes of one service, by ustatus.
int32_t failure_code(uint32_t type, uint32_t ustatus) {
  switch (type) {
    case 0: return ustatus == 100 || ustatus == 101 ? 2004 : 2002;
    case 1:
      if (ustatus == 100 || ustatus == 101) return 2005;
      if (ustatus == 117 || ustatus == 121) return 2006;
      if (ustatus == 133) return 2014;
      if (ustatus >= 134 && ustatus <= 137) return 2015;
      return 2003;
    case 3: return 2007;
    case 4: return 2009;
    case 5: return 2008;
    default:
      if (ustatus == 128) return 2020;
      if (ustatus == 134 || ustatus == 136) return 2017;
      if (ustatus == 139) return 2018;
      return 2016;
  }
}

int32_t check_once(const ov3_stm *stm, uint32_t type, uint32_t *detail) {
  int32_t ustate = __atomic_load_n(&stm->ustate, __ATOMIC_ACQUIRE);
  uint32_t ustatus = __atomic_load_n(&stm->ustatus, __ATOMIC_ACQUIRE);
  *detail = 0;
  if (ustate == STM_FAILED) {
    *detail = ustatus;
    return failure_code(type, ustatus);
  }
  if (ustate != STM_RUNNING) return kPending;
  if (type != 6) return 0;
  // The access-point manager reports its status while it runs.
  *detail = ustatus;
  return ustatus == 0 ? 0 : failure_code(type, ustatus);
}

}  // namespace

ov3_stm *serv_stm(ov3_client *client, uint32_t type) {
  switch (type) {
    case 0: return client->main->stm[0];
    case 1: return client->stm[1];
    case 3: return client->main->stm[3];
    case 4: return client->main->stm[4];
    case 5: return client->stm[2];
    case 6: return client->stm[5];
  }
  log_warning("serv_stm", "cannot service %x", type);
  return nullptr;
}

namespace {

// The machine of a checked type, or null (logged).
ov3_stm *checked_stm(ov3_client *client, uint32_t type) {
  if (type == 2) {
    log_warning("serv_check", "bad service type(%u)", type);
    return nullptr;
  }
  ov3_stm *stm = serv_stm(client, type);
  if (!stm) log_warning("ov3stm", "internal error. type(%u) is null", type);
  return stm;
}

// The types the boot check looks at, in order.
uint32_t boot_types(ov3_client *client, uint32_t types[6]) {
  uint32_t count = 0;
  // A service the library does not run has nothing to report.
  for (uint32_t type : {0u, 1u, 3u, 4u})
    if (serv_stm(client, type)) types[count++] = type;
  if (client->stm[2] && ov3_option(OV3_OPT_PCBEVENT_STM)) types[count++] = 5;
  if (client->stm[5] && ov3_option(OV3_OPT_APSMANAGER)) types[count++] = 6;
  return count;
}

typedef int32_t (*check_func)(ov3_client *, uint32_t, uint32_t *);

// The first result above 0 of the boot types, in order; failures to check
// (negative) are skipped.
int32_t first_result(ov3_client *client, uint32_t *detail, check_func check) {
  uint32_t types[6];
  uint32_t count = boot_types(client, types);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t result = check(client, types[i], detail);
    if (result > 0) return result;
  }
  if (detail) *detail = 0;
  return 0;
}

}  // namespace

int32_t serv_poll(ov3_client *client, uint32_t type, uint32_t *detail) {
  uint32_t ignored;
  if (!detail) detail = &ignored;
  *detail = 0;
  ov3_stm *stm = checked_stm(client, type);
  return stm ? check_once(stm, type, detail) : -1;
}

int32_t serv_check(ov3_client *client, uint32_t type, uint32_t *detail) {
  int32_t result;
  while ((result = serv_poll(client, type, detail)) == kPending) kzm_thread_delay(kPollMs);
  return result;
}

int32_t serv_poll_all(ov3_client *client, uint32_t *detail) { return first_result(client, detail, serv_poll); }

int32_t serv_check_all(ov3_client *client, uint32_t *detail) { return first_result(client, detail, serv_check); }

int32_t serv_wait_tracker(ov3_client *client, uint32_t *detail) {
  return serv_check(client, 1, detail);
}

int32_t serv_wait_events(ov3_client *client, uint32_t *detail) {
  return serv_check(client, 5, detail) != 0 ? 2008 : 0;
}
