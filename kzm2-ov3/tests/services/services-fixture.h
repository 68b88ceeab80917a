// The library booted against the scripted peer as its services directory,
// on an injected clock that tests move by hours at once.
#ifndef OV3_TESTS_SERVICES_FIXTURE_H
#define OV3_TESTS_SERVICES_FIXTURE_H

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "boot/boot-fixture.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-client.h"
#include "ov3-control.h"
#include "peer-services.h"
#include "services.h"
#include "time/time-boot.h"

namespace ov3test {

inline std::atomic<uint64_t> g_service_clock{0};
inline uint64_t service_clock() { return g_service_clock.load(); }
constexpr uint64_t kServiceEpochMs = 1700000000000ull;  // 2023/11/14 22:13:20

inline bool WaitFor(const std::function<bool()> &done) {
  for (int i = 0; i < 6000; ++i) {
    if (done()) return true;
    kzm_thread_delay(5);
  }
  return false;
}

// The value at path of the status dump (ov3_ctl 2), or -999.
inline int32_t DumpedAs(const char *path, uint32_t type) {
  Document doc("<ov3/>");
  if (ov3_ctl(2, doc.prop, "/ov3") < 0) return -999;
  int32_t value = -999;
  property_node_refer(doc.prop, nullptr, path, type, &value, sizeof value);
  return value;
}
inline int32_t Dumped(const char *path) { return DumpedAs(path, PROP_TYPE_S32); }
inline uint32_t DumpedTime(const char *path) { return (uint32_t)DumpedAs(path, PROP_TYPE_TIME); }

// The due time as the client thread's timer list line writes it.
inline std::string TimerText(const char *name, uint64_t due_ms) {
  time_t now = (time_t)(g_service_clock.load() / 1000), due = (time_t)(due_ms / 1000);
  struct tm a, b;
  gmtime_r(&now, &a);
  gmtime_r(&due, &b);
  char text[64];
  if (a.tm_yday == b.tm_yday && a.tm_year == b.tm_year)
    std::snprintf(text, sizeof text, "%s[%02d:%02d:%02d]", name, b.tm_hour, b.tm_min, b.tm_sec);
  else
    std::snprintf(text, sizeof text, "%s[%04d/%02d/%02d %02d:%02d:%02d]", name, b.tm_year + 1900, b.tm_mon + 1,
                  b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec);
  return text;
}

class ServicesTest : public Ov3BootTest {
 protected:
  void SetUp() override {
    Ov3BootTest::SetUp();
    g_service_clock = kServiceEpochMs;
    kzm_time_set_clock_func(0, service_clock);
    peer_ = std::make_unique<TestPeer>();
  }
  void TearDown() override {
    // The peer runs on a platform thread: it ends before the platform.
    peer_.reset();
    Ov3BootTest::TearDown();
    kzm_time_set_clock_func(0, nullptr);
  }
  // Boots with the peer as the services URL; the directory routes the
  // tracker to the peer and the tracker answers well unless scripted.
  void BootServices(std::map<std::string, std::string> values = {}) {
    values["network/services"] = peer_->Url("/service/services/services/");
    Boot(Ov3Config(values));
  }
  void ScriptWell() {
    ScriptServices(*peer_, PeerDirectory(*peer_));
    ScriptTracker(*peer_, {{{"time", "1700000000"}}});
  }
  static ov3_client *Main() { return ov3_get_main(); }
  // Moves the clock and wakes the main client's thread (bit 29 steps
  // nothing).
  static void Advance(uint64_t ms) {
    g_service_clock += ms;
    kzm_event_signal(Main()->event, 1u << kStmBitNoStep);
  }
  static uint64_t Now() { return g_service_clock.load(); }
  bool WaitCalls(const std::string &call, size_t n) {
    return WaitFor([&] { return RequestsOf(*peer_, call).size() >= n; });
  }
  // Moves the clock to a service's refresh and waits until its answer has
  // been examined: its next refresh (next_s later; 0: none) shows in the
  // timer list.
  void Refresh(const char *call, const char *timer, uint64_t after_ms, uint64_t next_s) {
    size_t before = RequestsOf(*peer_, call).size();
    Advance(after_ms);
    ASSERT_TRUE(WaitCalls(call, before + 1)) << call;
    if (next_s) {
      ASSERT_TRUE(WaitFor([&] { return has_line(TimerText(timer, Now() + next_s * 1000)); })) << next_s;
    }
  }
  static bool WaitCore(int32_t state) {
    return WaitFor([&] { return Dumped("/ov3/core/state") == state; });
  }
  std::unique_ptr<TestPeer> peer_;
};

}  // namespace ov3test

#endif
