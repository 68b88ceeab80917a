// The e-money options (committed to the state file like the credit
// options), the e-money status and the network property and its
// re-read. A host
// configuration can make each of them fail, as a service that does not
// answer would.
#include "core/library.h"

using namespace wbq;

namespace {

// WBQ_OK when the call may go on; the library lock is held.
int precheck(const Library &l, const void *argument, unsigned fail_bit) {
  if (!argument) return WBQ_ERR_ARGUMENT;
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.fail_calls & fail_bit) return WBQ_ERR_IO;
  return WBQ_OK;
}

}  // namespace

extern "C" {

int wbq_ovcoin_get_option(wbq_ovcoin_options *options) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  int rc = precheck(l, options, WBQ_FAIL_OVCOIN_GET);
  if (rc == WBQ_OK) *options = l.state.ovcoin;
  return rc;
}

int wbq_ovcoin_set_option(const wbq_ovcoin_options *options) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  int rc = precheck(l, options, WBQ_FAIL_OVCOIN_SET);
  if (rc != WBQ_OK) return rc;
  State next = l.state;
  next.ovcoin = *options;
  return library_commit(l, next);
}

int wbq_ovcoin_get_status(int *status) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  int rc = precheck(l, status, WBQ_FAIL_OVCOIN_STATUS);
  if (rc == WBQ_OK) *status = l.ovcoin_status;
  return rc;
}

int wbq_net_property_get(wbq_net_property *property) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  int rc = precheck(l, property, WBQ_FAIL_NET_PROPERTY);
  if (rc == WBQ_OK) *property = l.net;
  return rc;
}

int wbq_reget_net_property(void) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_record_call(l, "wbq_reget_net_property()");
  if (!l.active) return WBQ_ERR_INACTIVE;
  if (l.fail_calls & WBQ_FAIL_NET_PROPERTY) return WBQ_ERR_IO;
  l.net = l.net_source;
  return WBQ_OK;
}

}  // extern "C"
