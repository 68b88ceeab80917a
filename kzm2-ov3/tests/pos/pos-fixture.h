// The library booted with a small set of event definitions and operator
// options; the event names it registers and the events it puts go to a
// running events machine of the test.
#ifndef OV3_TESTS_POS_FIXTURE_H
#define OV3_TESTS_POS_FIXTURE_H

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "boot/boot-fixture.h"
#include "kzm-thread.h"
#include "ov3-control.h"
#include "services.h"
#include "pos.h"
#include "services/events-client.h"

namespace ov3test {

inline std::string CoinEvent(const std::string &name, int slot, const std::string &setting_ref,
                             const std::string &player_ref = "/opt/player1") {
  return "<" + name + "><type __type=\"str\">throw</type><src __type=\"str\">coin</src>"
         "<event __type=\"str\">" + name + "</event><slot __type=\"u8\">" + std::to_string(slot) +
         "</slot><player_ref __type=\"str\">" + player_ref + "</player_ref>"
         "<coin_credit_ref __type=\"str\">" + setting_ref + "</coin_credit_ref></" + name + ">";
}

inline std::string ServiceEvent(const std::string &name, const std::vector<std::string> &coin_events) {
  std::string xml = "<" + name + "><type __type=\"str\">throw</type><src __type=\"str\">service</src>"
                    "<event __type=\"str\">" + name + "</event>";
  for (auto &c : coin_events) xml += "<coin_event __type=\"str\">" + c + "</coin_event>";
  return xml + "</" + name + ">";
}

inline std::string ConsumeEvent(const std::string &name, const std::string &credit_ref) {
  return "<" + name + "><type __type=\"str\">consume</type><event __type=\"str\">" + name +
         "</event><player_ref __type=\"str\">/opt/player1</player_ref><credit_ref __type=\"str\">" +
         credit_ref + "</credit_ref></" + name + ">";
}

// Slot 1 for coin1, a service event on it, a consume of /opt/cost credits
// (nested one level down), two slots.
inline std::string FixtureDefinitions(const std::string &more = "") {
  return "<coin><freeplay_ref __type=\"str\">/opt/freeplay</freeplay_ref>" +
         CoinEvent("coin1", 1, "/opt/setting1") + CoinEvent("coin2", 2, "/opt/setting2") +
         ServiceEvent("service", {"/coin/coin1"}) + "<play>" + ConsumeEvent("start", "/opt/cost") +
         "</play>" + more + "</coin>";
}

inline std::string FixtureOptions(int setting1, int freeplay = 0, int cost = 1, int setting2 = 1) {
  auto u8 = [](const char *name, int v) {
    return "<" + std::string(name) + " __type=\"u8\">" + std::to_string(v) + "</" + name + ">";
  };
  return "<opt>" + u8("freeplay", freeplay) + u8("player1", 1) + u8("setting1", setting1) +
         u8("setting2", setting2) + u8("cost", cost) + "</opt>";
}

// Ends a child process once its log lines are out: 0 when ok.
[[noreturn]] inline void ExitAfterTheLog(bool ok) {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::fflush(stderr);
  _exit(ok ? 0 : 1);
}

class PosTest : public Ov3BootTest {
 protected:
  void SetUp() override {
    Ov3BootTest::SetUp();
    events_ = std::make_unique<EventsClient>();
  }
  void TearDown() override {
    if (saved_owner_) {
      PosWork *work = ov3_posev_library_work();
      kzm_mutex_lock(work->mutex);
      work->owner = saved_owner_;
      kzm_mutex_unlock(work->mutex);
    }
    events_.reset();
    Ov3BootTest::TearDown();
  }
  // The library's coin events go to the test's events client; the names
  // are registered with it as at boot.
  void TakeEvents() {
    PosWork *work = ov3_posev_library_work();
    kzm_mutex_lock(work->mutex);
    saved_owner_ = work->owner;
    work->owner = events_->client();
    ov3_posev_check_consistency(work, work->defs, work->opts);
    kzm_mutex_unlock(work->mutex);
  }
  void BootWith(const std::string &options, const std::string &definitions = FixtureDefinitions(),
                std::map<std::string, std::string> values = {{"pos/nr_coinslot", "2"}}) {
    WriteCoinSettings(options);
    coin_written_ = true;
    values["pos/coin"] = definitions;
    Boot(Ov3Config(values));
    TakeEvents();
  }
  PosSlot Slot(int n) {
    PosWork *work = ov3_posev_library_work();
    kzm_mutex_lock(work->mutex);
    PosSlot slot = work->slot[n];
    kzm_mutex_unlock(work->mutex);
    return slot;
  }
  std::vector<std::string> Put() { return events_->Put(); }
  std::unique_ptr<EventsClient> events_;
  ov3_client *saved_owner_ = nullptr;

  int32_t Query(uint32_t cmd, const char *path) {
    int32_t value = -7;
    EXPECT_EQ(ov3_query(cmd, path, &value, 4), 4) << cmd << " " << path;
    return value;
  }
};

}  // namespace ov3test

#endif
