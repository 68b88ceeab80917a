// The keep-alive test of the shop's network, over the worker of
// net/keepalive.
#include "core/library.h"
#include "net/keepalive.h"

using namespace wbq;

extern "C" int wbq_keepalive_test_request(int restart) {
  {
    Library &l = library();
    std::lock_guard<std::mutex> lock(l.mutex);
    library_record_call(l, "wbq_keepalive_test_request(%d)", restart);
  }
  return keepalive_request(restart != 0);
}

extern "C" int wbq_keepalive_test_request_wait(uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE]) {
  if (!result) return WBQ_ERR_ARGUMENT;
  return keepalive_wait(result);
}
