// A client record of the test's own with a running events machine, for
// tests of the modules that register event names and put events.
#ifndef OV3_TESTS_EVENTS_CLIENT_H
#define OV3_TESTS_EVENTS_CLIENT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-thread.h"
#include "ov3-client.h"
#include "pcbevent.h"
#include "services.h"
#include "stm.h"

namespace ov3test {

// A client of the test's own whose events machine runs: the library's
// coin events go to it, and its name table and queue show what was
// registered and put.
class EventsClient {
 public:
  EventsClient() {
    client_.main = &client_;
    client_.identity.sz_evt_queue = 256;
    client_.identity.send_level = 128;
    client_.identity.alert_level = 160;
    client_.event = kzm_event_create();
    EXPECT_EQ(ov3_evt_init(&client_, nullptr), 0);
    // As the first accepted answer leaves it.
    ov3_stm *stm = client_.stm[OV3_SLOT_PCBEVENT];
    stm_set_state(stm, 2, -1, -1, 0, kStmFlagError);
    stm->action(stm, kStmActionRunning);
  }
  ~EventsClient() {
    ov3_evt_free(&client_);
    kzm_event_destroy(client_.event);
  }
  ov3_client *client() { return &client_; }
  std::vector<std::string> Registered() {
    ov3_evt_record *r = ov3_evt_of(&client_);
    kzm_mutex_lock(r->mutex);
    std::vector<std::string> names(r->names, r->names + r->evt_len);
    kzm_mutex_unlock(r->mutex);
    return names;
  }
  std::vector<std::string> Put() {
    ov3_evt_record *r = ov3_evt_of(&client_);
    std::vector<std::string> put;
    kzm_mutex_lock(r->mutex);
    for (int32_t i = 0; i < r->evtq_len; ++i) {
      const ov3_evt_entry &e = r->queue[(r->evtq_tail + i) % r->evtq_size];
      put.push_back(std::string(e.name) + "=" + std::to_string(e.value));
    }
    kzm_mutex_unlock(r->mutex);
    return put;
  }

 private:
  ov3_client client_{};
};

}  // namespace ov3test

#endif
