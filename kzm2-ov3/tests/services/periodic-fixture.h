// The periodic services of one client against the scripted peer, on test
// clocks 0 and 1. The test plays the client thread: it takes the fired
// bits and the due timers and steps the machines with stm_dispatch.
#ifndef OV3_TESTS_PERIODIC_FIXTURE_H
#define OV3_TESTS_PERIODIC_FIXTURE_H

#include <atomic>
#include <cstring>
#include <vector>

#include "kzm-thread.h"
#include "kzm-time.h"
#include "msgbuf.h"
#include "ov3-client.h"
#include "stm-service.h"
#include "peer-periodic.h"
#include "services.h"
#include "stm.h"
#include "time/time-boot.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {

// 2026-03-02 10:45:00 UTC.
constexpr uint64_t kPeriodicStart = 1772448300000ull;
inline std::atomic<uint64_t> g_periodic_now{kPeriodicStart};
inline uint64_t periodic_clock() { return g_periodic_now.load(); }

// What the service core does with an action: 1 and above become ustate.
inline void record_action(ov3_stm *stm, int32_t action) {
  if (action >= 1) __atomic_store_n(&stm->ustate, action, __ATOMIC_RELEASE);
}

// Bits of the four services.
constexpr uint32_t kEvtStart = 0x1, kEvtQueued = 0x4, kEvtSend = 0x8, kEvtAnswer = 0x10;
constexpr uint32_t kMsgStart = 1u << 17, kMsgAnswer = 1u << 20;
constexpr uint32_t kFacStart = 1u << 21, kFacAnswer = 1u << 24;
constexpr uint32_t kApsStart = 1u << 25, kApsAnswer = 1u << 27;

// A client record whose queue and intervals are those of the library's
// defaults; buffer is its RPC context's message buffer.
inline ov3_identity PeriodicIdentity(const char *pcbid, uint32_t buffer) {
  ov3_identity id{};
  std::strcpy(id.pcbid, pcbid);
  std::strcpy(id.soft_id_code, "QKS:J:A:A:2024010100");
  std::strcpy(id.encoding, "ascii");
  id.report_delay = 15;
  id.report_maxdelay = 60;
  id.retry_basetime = 15;
  id.retry_maxtime = 900;
  id.sz_evt_queue = 256;
  id.send_level = 128;
  id.alert_level = 160;
  id.stuck_timeout = 3600;
  id.sz_msgbuf = buffer;
  return id;
}

class PeriodicTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    g_periodic_now = kPeriodicStart;
    kzm_time_set_clock_func(0, periodic_clock);
    kzm_time_set_clock_func(1, periodic_clock);
    StartLayer();
    ASSERT_EQ(ov3_pcbevent_add(), 0);
    ASSERT_EQ(ov3_message_add(), 0);
    ASSERT_EQ(ov3_facility_add(), 0);
    ASSERT_EQ(ov3_apsmanager_add(), 0);
    servurl_reset_back();
    for (const char *module : kPeriodicModules) ASSERT_EQ(servurl_set(module, peer_->Url("/svc/").c_str()), 1);
    servurl_swap();
    ASSERT_EQ(ov3_msgbuf_create(4096), 0);
    ASSERT_GT(ov3_facility_boot("ascii"), 0);
    stm_event_table_build(nullptr);
    client_ = MakeClient("0123456789ABCDEF", 1 << 16);
    ASSERT_NE(client_, nullptr);
    ov3_set_main(client_);
    // The message board opens its forced windows on these two.
    ASSERT_EQ(ov3_services_init(client_, record_action), 0);
    ASSERT_EQ(ov3_pcbtracker_init(client_, record_action), 0);
  }

  void TearDown() override {
    ov3_set_main(nullptr);
    for (ov3_client *client : clients_) {
      // Answers still on their way must not find a freed record.
      wtrp_dispose(client->wtrp);
      client->wtrp = nullptr;
      ov3_evt_free(client);
      ov3_message_free(client);
      ov3_fac_free(client);
      ov3_apsmanager_free(client);
      ov3_services_free(client);
      ov3_pcbtracker_free(client);
      kzm_event_destroy(client->event);
      ov3_free(client);
    }
    ov3_facility_shutdown();
    ov3_msgbuf_destroy();
    TransportTest::TearDown();
    kzm_time_set_clock_func(0, nullptr);
    kzm_time_set_clock_func(1, nullptr);
  }

  ov3_client *MakeClient(const char *pcbid, uint32_t buffer) {
    ov3_identity id = PeriodicIdentity(pcbid, buffer);
    ov3_client *client = ov3_new(nullptr, &id);
    if (client) clients_.push_back(client);
    return client;
  }

  // Takes one of the wanted bits (waiting for an answer on its way) and
  // steps the machines with what was taken.
  uint32_t Pump(uint32_t wanted, ov3_client *client = nullptr) {
    client = client ? client : client_;
    uint32_t taken = 0;
    kzm_event_wait(client->event, wanted, KZM_EVENT_WAIT_ANY, &taken, 20000);
    EXPECT_NE(taken, 0u) << "no bit of " << std::hex << wanted;
    stm_dispatch(client, taken & client->event_mask);
    return taken;
  }

  void Dispatch(uint32_t bits, ov3_client *client = nullptr) {
    client = client ? client : client_;
    stm_dispatch(client, bits & client->event_mask);
  }

  // Steps a machine from its start through the first answer.
  void Start(uint32_t start, uint32_t answer, ov3_client *client = nullptr) {
    Dispatch(start, client);
    Pump(answer, client);
  }

  // The forced-request window the message board left on the main client's
  // directory or tracker.
  service_force Force(int32_t slot) { return reinterpret_cast<service_head *>(client_->stm[slot])->force; }

  uint64_t NextDue(ov3_client *client = nullptr) {
    client = client ? client : client_;
    return client->timers ? client->timers->due : 0;
  }

  // Moves the clock to the first timer and fires it as the client thread
  // does; its bits.
  uint32_t FireNext(ov3_client *client = nullptr) {
    client = client ? client : client_;
    ov3_timer *first = client->timers;
    EXPECT_NE(first, nullptr);
    if (!first) return 0;
    if (first->due > g_periodic_now) g_periodic_now = first->due;
    uint32_t bits = first->bits;
    timer_list_remove(&client->timers, first);
    first->bits = 0;
    if (bits & ~client->event_mask) kzm_event_signal(client->event, bits & ~client->event_mask);
    stm_dispatch(client, bits & client->event_mask);
    return bits;
  }

  void Advance(uint64_t seconds) { g_periodic_now += seconds * 1000; }
  uint64_t Now() const { return g_periodic_now.load(); }

  ov3_stm *Machine(int32_t slot, ov3_client *client = nullptr) {
    return (client ? client : client_)->stm[slot];
  }

  ov3_client *client_ = nullptr;
  std::vector<ov3_client *> clients_;
};

}  // namespace ov3test

#endif
