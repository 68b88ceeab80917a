// Exported alarms: descriptor ids over the alarm service's records.
#include "kzm-alarm.h"

#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/alarm.h"

namespace {

const int32_t kAlarmBadId = KZM_ERROR(KZM_EMOD_ALARM, KZM_SC_BADF);
const int32_t kAlarmNoMem = KZM_ERROR(KZM_EMOD_ALARM, KZM_SC_NOMEM);
const int32_t kAlarmInval = KZM_ERROR(KZM_EMOD_ALARM, KZM_SC_INVAL);

// Releasing the descriptor is what destroys the alarm.
int32_t release_alarm(void *object) {
  kzm_alarm_free(static_cast<kzm_alarm *>(object));
  return 0;
}

kzm_alarm *find_alarm(const char *op, int32_t aid) {
  if (KZM_DESC_TYPE(aid) != KZM_DTYPE_ALARM) {
    log_warning("alarm", "%s: aid %08x != KZM_DTYPE_ALARM", op, (uint32_t)aid);
    return nullptr;
  }
  void *object;
  if (!kzm_desc_lookup((uint32_t)aid, &object)) {
    log_warning("alarm", "%s: invalid aid %08x", op, (uint32_t)aid);
    return nullptr;
  }
  return static_cast<kzm_alarm *>(object);
}

}  // namespace

extern "C" {

int32_t kzm_alarm_create(kzm_alarm_proc proc, void *arg) {
  if (!proc) {
    log_warning("alarm", "create: proc==NULL");
    return kAlarmInval;
  }
  kzm_alarm *alarm = kzm_alarm_new(proc, arg, 0);
  uint32_t aid = alarm ? kzm_desc_alloc(KZM_DTYPE_ALARM, release_alarm, alarm) : 0;
  if (aid == 0) {
    if (alarm) kzm_alarm_free(alarm);
    log_warning("alarm", "create: cannot create alarm");
    return kAlarmNoMem;
  }
  return (int32_t)aid;
}

int32_t kzm_alarm_destroy(int32_t aid) {
  if (!find_alarm("destroy", aid)) return 0;
  return kzm_desc_free((uint32_t)aid);
}

int32_t kzm_alarm_set(int32_t aid, uint64_t msec) {
  kzm_alarm *alarm = find_alarm("set", aid);
  if (!alarm) return kAlarmBadId;
  if (msec == 0) return kzm_alarm_cancel(alarm);
  return kzm_alarm_arm(alarm, msec, 0);
}

int32_t kzm_alarm_set_once(int32_t aid, uint64_t msec) {
  if (msec == 0) {
    log_warning("alarm", "set_once: msec==0");
    return kAlarmInval;
  }
  kzm_alarm *alarm = find_alarm("set_once", aid);
  if (!alarm) return kAlarmBadId;
  return kzm_alarm_arm(alarm, msec, 1);
}

int32_t kzm_alarm_create_proc(uint64_t msec, kzm_alarm_proc proc, void *arg) {
  if (msec == 0) {
    log_warning("alarm", "create_proc: msec==0");
    return 0;
  }
  if (!proc) {
    log_warning("alarm", "create_proc: proc==NULL");
    return 0;
  }
  kzm_alarm *alarm = kzm_alarm_new(proc, arg, 1);
  if (!alarm) return 0;
  kzm_alarm_arm(alarm, msec, 0);
  return 1;
}

}  // extern "C"
