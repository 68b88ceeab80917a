// The online update the partner application and the update service
// report, the download's pause and bandwidth switch and the e-money abort: answered from the host
// configuration, each call written into the call record.
#include "core/library.h"

using namespace wbq;

namespace {

void put(int *out, int value) {
  if (out) *out = value;
}

}  // namespace

extern "C" {

int wbq_ovcoin_abort(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_abort()");
  if (!l.active) return WBQ_ERR_INACTIVE;
  l.abort_busy_left = l.abort_busy_queries;
  return WBQ_OK;
}

int wbq_ovcoin_query_abort_status(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ovcoin_query_abort_status()");
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.abort_busy_left == 0) return 0;
  --l.abort_busy_left;
  return 1;
}

int wbq_get_pp_application_status(int *status, int *update_pending, int *reserved1,
                                  int *reserved2, int *reserved3) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_get_pp_application_status()");
  if (!l.active) return WBQ_ERR_INACTIVE;
  put(status, 0);
  put(update_pending, l.update_pending);
  put(reserved1, 0);
  put(reserved2, 0);
  put(reserved3, 0);
  return WBQ_OK;
}

int wbq_ov3_get_online_update_status(int *update, int *state, float *percent) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ov3_get_online_update_status()");
  if (!update || !state || !percent) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.update_pending == 0) return WBQ_ERR_ARGUMENT;
  *update = l.update_pending;
  *state = l.update_state;
  *percent = l.update_percent;
  return WBQ_OK;
}

int wbq_ov3_get_status(int *state, int *update_pending, int *service_status) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ov3_get_status()");
  if (!state || !update_pending || !service_status) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.fail_calls & WBQ_FAIL_OV3_STATUS) return 1;
  *state = l.ov3_state;
  *update_pending = l.update_pending;
  *service_status = l.ov3_service_status;
  return WBQ_OK;
}

int wbq_ov3_download_pause(int milliseconds) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ov3_download_pause(%d)", milliseconds);
  if (milliseconds < 0) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  return WBQ_OK;
}

int wbq_ov3_download_unlimit(int unlimit) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_ov3_download_unlimit(%d)", unlimit);
  if (unlimit != 0 && unlimit != 1) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  return WBQ_OK;
}

}  // extern "C"
