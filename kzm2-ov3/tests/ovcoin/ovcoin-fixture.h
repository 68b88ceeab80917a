// The e-money module against the scripted peer, with test clocks 0 and 1.
#ifndef OV3_TESTS_OVCOIN_FIXTURE_H
#define OV3_TESTS_OVCOIN_FIXTURE_H

#include <atomic>
#include <string>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

#include "kzm-time.h"
#include "ov3-client.h"
#include "pcbtracker.h"
#include "services/facility-peer.h"
#include "services.h"
#include "ovcoin-core.h"
#include "ovcoin-peer.h"
#include "ovcoin.h"
#include "time/time-boot.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {

// Milliseconds since 1970. Time stands still unless a test adds to it, so stamps can be compared
// exactly. It is atomic because code on other threads may read the clock while a test moves it.
inline std::atomic<uint64_t> g_ovcoin_now{1700000000123ull};
inline uint64_t ovcoin_clock() { return g_ovcoin_now.load(); }

class OvcoinBodyTest : public TransportTest {
 protected:
  void SetUp() override {
    // The base comes first because it makes the peer whose URL is routed below.
    TransportTest::SetUp();
    kzm_time_set_clock_func(0, ovcoin_clock);
    kzm_time_set_clock_func(1, ovcoin_clock);
    // The clock is shared by all tests of the program and some move it on, so each test has to
    // start it again at the same moment.
    g_ovcoin_now = 1700000000123ull;
    StartLayer();
    ASSERT_EQ(ov3_ovcoin_module_add(), 0);
    Route("ovcoin", peer_->Url("/svc/"));
    ctx_ = wtrp_new(1 << 16, "ascii", "0123456789ABCDEF", kModel, nullptr, 0, 0);
    contexts_.push_back(ctx_);
  }
  void TearDown() override {
    // The test clock stays in place while the base tears down, and is taken out only afterwards so
    // that later tests do not inherit the frozen time.
    TransportTest::TearDown();
    kzm_time_set_clock_func(0, nullptr);
    kzm_time_set_clock_func(1, nullptr);
  }
  // Keeps two results apart: the return value of wtrp_apply_wait must be 0, while the status
  // handed back tells how the request went, such as -10 from a receiver or an error after a reset
  // connection. The work record stays the caller's and can be read after the return.
  wtrp_status Apply(const char *name, void *work, const void *args) {
    wtrp_status st{};
    EXPECT_EQ(wtrp_apply_wait(ctx_, name, nullptr, work, &st, const_cast<void *>(args)), 0);
    return st;
  }
  // The wrapper reports status 0, so a failure in a test comes from the children the receiver
  // reads. The answer stays in force for repeated calls until another one is scripted.
  void Answer(const char *call, const std::string &children) {
    peer_->Script(call, {.document = "<response><ovcoin status=\"0\">" + children + "</ovcoin></response>"});
  }
  // Needs at least one request to have arrived, since back() on an empty list is undefined.
  std::string LastRequest() { return peer_->Requests().back().document; }
  wtrp_context *ctx_ = nullptr;
};

inline std::string S32(const char *name, int32_t v) {
  return "<" + std::string(name) + " __type=\"s32\">" + std::to_string(v) + "</" + name + ">";
}
// The text goes in unescaped, so it must hold no markup characters such as < or &.
inline std::string Str(const char *name, const std::string &v) {
  return "<" + std::string(name) + " __type=\"str\">" + v + "</" + name + ">";
}
// The number is written as given; keeping it within 0 to 255 is up to the caller.
inline std::string U8(const char *name, int v) {
  return "<" + std::string(name) + " __type=\"u8\">" + std::to_string(v) + "</" + name + ">";
}
// An s32 array of n values 1, 2, ...
inline std::string Items(const char *name, int n) {
  std::string values;
  // Puts a space before each value but the first: n = 3 gives "1 2 3" with a count of 3.
  for (int i = 1; i <= n; ++i) values += (i > 1 ? " " : "") + std::to_string(i);
  return "<" + std::string(name) + " __type=\"s32\" __count=\"" + std::to_string(n) + "\">" + values + "</" + name +
         ">";
}

// Price lists as the service sends them.
inline std::string Info(int32_t revision, int32_t expire = 100, int32_t refresh = 30) {
  return "<info><basetime __type=\"time\">1000</basetime>" + S32("expire", expire) + S32("refresh", refresh) +
         S32("revision", revision) + Str("hash", "HASH1") + "</info>";
}

// The id becomes the element's name, so it must be valid as one. It is also the part before the
// slash in an article id: SC1 in SC1/A1.
inline std::string Showcase(const std::string &id) {
  return "<" + id + ">" + Str("name", "Shop " + id) + Str("areacode", "A1") + Str("areaname", "Area") + "</" + id + ">";
}

inline std::string Campaign(int32_t cpno) {
  return "<campaign>" + S32("cpno", cpno) + Str("name", "Camp") + Str("desc", "D") +
         "<stime __type=\"time\">0</stime><etime __type=\"time\">0</etime>" + S32("fhour", 0) + S32("thour", 24) +
         "</campaign>";
}

// The default campaign number 0 matches neither campaign that PriceList adds; pass 5 or 6 to tie
// an article to one.
inline std::string Article(const std::string &id, int32_t mask, int price, int32_t cpno = 0) {
  return "<" + id + ">" + S32("mask", mask) + "<price __type=\"u16\">" + std::to_string(price) + "</price>" +
         Str("name", "Article " + id) + Str("type", "1") + S32("seq", 9) + S32("cpno", cpno) + "</" + id + ">";
}

inline std::string Periods() {
  return "<periodlist>" + S32("period", 0) + S32("period", 3600) + S32("period", 7200) + "</periodlist>";
}

inline std::string PriceList(const std::string &showcases, const std::string &articles, int32_t revision = 3,
                             int32_t expire = 100, int32_t refresh = 30) {
  return "<pricelist>" + Info(revision, expire, refresh) + "<showcaselist>" + showcases + "</showcaselist><campaignlist>" +
         Campaign(5) + Campaign(6) + "</campaignlist>" + Periods() + "<articlelist>" + articles +
         "</articlelist></pricelist>";
}

// The main client's tracker, whose e-money values are set in this one
// place: the status word (-15 not running, -17 mainte, else ecenable) and
// the limit time.
inline ov3_client g_tracker_main;
inline void IgnoreAction(ov3_stm *, int32_t) {}
// Makes the tracker on first use and registers its client as the main one, so that code asking for
// the main client's tracker finds the record the tests write to.
inline tracker_record *Tracker() {
  if (!g_tracker_main.stm[OV3_SLOT_PCBTRACKER]) {
    g_tracker_main.main = &g_tracker_main;
    EXPECT_EQ(ov3_pcbtracker_init(&g_tracker_main, IgnoreAction), 0);
    ov3_set_main(&g_tracker_main);
  }
  // The cast relies on the state machine lying at the very start of the tracker record.
  return reinterpret_cast<tracker_record *>(g_tracker_main.stm[OV3_SLOT_PCBTRACKER]);
}
// Spreads one word over the fields it is derived from: -15 leaves the machine not started, -17
// sets it running with mainte on, and 3 sets it running with ecenable 3. Both negative words store
// ecenable 0. The stores are atomic because the client's thread may read the fields meanwhile.
inline void SetTracker(int32_t ec_status, uint32_t eclimit = 0) {
  tracker_record *r = Tracker();
  __atomic_store_n(&r->head.stm.ustate, ec_status == -15 ? STM_NOT_STARTED : STM_RUNNING, __ATOMIC_RELEASE);
  __atomic_store_n(&r->mainte, (uint8_t)(ec_status == -17), __ATOMIC_RELEASE);
  __atomic_store_n(&r->ecenable, ec_status < 0 ? 0 : ec_status, __ATOMIC_RELEASE);
  __atomic_store_n(&r->eclimit, eclimit, __ATOMIC_RELEASE);
}
inline void DropTracker() {
  // Unregistered before it is freed, so nobody can reach the freed tracker through the main
  // client.
  ov3_set_main(nullptr);
  ov3_pcbtracker_free(&g_tracker_main);
}
// The e-money flag the boot handed to the tracker.
inline int32_t TrackerEcflag() { return __atomic_load_n(&Tracker()->ecflag, __ATOMIC_ACQUIRE); }

// Waits (generously) for a condition another thread makes true.
inline bool Eventually(const std::function<bool()> &condition) {
  // Uses the steady clock, which neither the frozen test clock nor a change of the system time
  // affects. The condition is tried before the deadline is looked at, so it runs at least once,
  // and it may run many times.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Options of a cabinet: two player slots, a fixed-price play on each, an
// article of the price list on slot 1.
inline const char kOvcoinDefinitions[] =
    "<ovcoin><game>"
    "<play><type __type=\"str\">consume</type><event __type=\"str\">ov.play</event>"
    "<player_ref __type=\"str\">/opt/p1</player_ref><price_ref __type=\"str\">/opt/price</price_ref></play>"
    "<play2><type __type=\"str\">consume</type><player_ref __type=\"str\">/opt/p2</player_ref>"
    "<price_ref __type=\"str\">/opt/price</price_ref></play2>"
    "<item><type __type=\"str\">iconsume</type><event __type=\"str\">ov.item</event>"
    "<player_ref __type=\"str\">/opt/p1</player_ref><article_id __type=\"str\">SC1/A1</article_id></item>"
    "</game></ovcoin>";
// The paths starting with /opt in the definitions point here. The values of p0 and p3 lie just
// outside the player range 1 to 2, for the tests of refused slots.
inline const char kOvcoinOptions[] =
    "<opt><p0 __type=\"u8\">0</p0><p1 __type=\"u8\">1</p1><p2 __type=\"u8\">2</p2><p3 __type=\"u8\">3</p3>"
    "<price __type=\"u16\">200</price><control __type=\"u8\">1</control></opt>";

// The e-money client booted on a client record whose RPC context calls the
// scripted peer; the peer's "ovcoin" module answers every method.
class OvcoinClientTest : public OvcoinBodyTest {
 protected:
  // Prepares all that a boot needs but does not boot, so each test can choose its settings first.
  // The tracker starts out running with e-money enabled.
  void SetUp() override {
    OvcoinBodyTest::SetUp();
    client_.wtrp = ctx_;
    std::snprintf(client_.identity.pcbid, sizeof client_.identity.pcbid, "%s", "0123456789ABCDEF");
    SetTracker(1);
    ScriptOvcoin(*peer_);
  }
  void TearDown() override {
    // The client goes first, while the tracker, the facility and the peer it may still use exist;
    // the rest follows in the reverse order of its making.
    if (booted_) ov3_ovcoin_shutdown(nullptr);
    facility_.reset();
    DropTracker();
    OvcoinBodyTest::TearDown();
  }
  // Serves "share/ovcoin" with the children given through a facility
  // machine of the test's own (made before the boot, which takes the
  // "ovcoin" URL); true when the answer was accepted.
  bool ServeShare(const std::string &children) {
    // Made once and kept, so later calls in a test only change what the same machine serves.
    if (!facility_) facility_ = std::make_unique<FacilityPeer>(*peer_, std::vector<std::string>{"ovcoin"});
    return facility_->Serve("<share><ovcoin>" + children + "</ovcoin></share>");
  }
  // Settings below "ov3/ovcoin" by name (u8 unless the name says).
  std::string Config(std::map<std::string, std::string> values, const std::string &definitions) {
    std::map<std::string, std::string> all = {{"enable", "1"}, {"allow_plain", "1"}, {"control_ref", "/opt/control"}};
    // The caller's values win over the defaults, so a test names only the settings it is about.
    for (auto &v : values) all[v.first] = v.second;
    std::string xml = "<ov3><ovcoin>";
    for (auto &v : all) {
      // An empty value leaves the setting out altogether, which lets a test remove a default.
      if (v.second.empty()) continue;
      // A name not listed here is written as u32, so a new setting of another type needs its own
      // case.
      const char *type = v.first == "control_ref" ? "str" : v.first == "consume_limit" ? "u16"
                         : v.first == "enable" || v.first == "allow_plain"           ? "u8"
                                                                                     : "u32";
      xml += "<" + v.first + " __type=\"" + type + "\">" + v.second + "</" + v.first + ">";
    }
    return xml + "</ovcoin><pos>" + definitions + "</pos></ov3>";
  }
  void WriteOptions(const std::string &xml) {
    std::FILE *f = std::fopen("nvram/ovcoin.xml", "w");
    std::fputs(xml.c_str(), f);
    std::fclose(f);
  }
  // Boots and waits until the thread serves (when the URL is known).
  void Boot(std::map<std::string, std::string> values = {}, const std::string &definitions = kOvcoinDefinitions,
            bool wait = true) {
    // The default options are written at the first boot only. A test with a document of its own
    // must write it after that boot; written earlier it would be overwritten, written later it
    // survives further boots.
    if (!options_written_) WriteOptions(kOvcoinOptions);
    options_written_ = true;
    // Kept in a member so that the nodes given to the client outlive this call. Another Boot
    // replaces the document, so the client must be shut down before.
    config_ovcoin_ = std::make_unique<Document>(Config(values, definitions));
    ov3_ovcoin_boot(&client_, config_ovcoin_->Node("/ov3"));
    // Set before the wait, so TearDown still shuts the client down when the assertion below fails
    // and returns early.
    booted_ = true;
    if (wait) {
      ASSERT_TRUE(Eventually([] { return ovcoin_ready() != 0; }));
    }
  }
  // Polls a status command of a slot until it leaves 1 (pending).
  int32_t Settled(uint32_t cmd, const char *path = "/opt/p1") {
    int32_t r = 1;
    // If the time runs out the result is still 1, so a comparison with the expected status fails
    // in the test. Without a path the command is called with its number alone.
    Eventually([&] { return (r = path ? ov3_ovcoin_cmd(cmd, path) : ov3_ovcoin_cmd(cmd)) != 1; });
    return r;
  }
  // Until the slot's queue is empty.
  void Drained() {
    ASSERT_TRUE(Eventually([] {
      // The lock is held only for the look at the head and given back before the next pause, so
      // the thread can go on taking requests.
      ovcoin_lock();
      bool empty = g_ovcoin.head == nullptr;
      ovcoin_unlock();
      return empty;
    }));
  }
  // Hands out a copy made under the lock, so a test can compare fields while the client's thread
  // works on. The index is not checked: it must be 0 to 3 for two players.
  ovcoin_vslot Slot(uint32_t vsid) {
    ovcoin_lock();
    ovcoin_vslot copy = *g_ovcoin.vstab[vsid];
    ovcoin_unlock();
    return copy;
  }
  // Sets a slot's extra without the supply limit command 12 checks.
  void SetExtra(uint32_t vsid, int32_t extra) {
    // Needed where no supply limit is served: the limit is then -1 and command 12 refuses every
    // amount.
    ovcoin_lock();
    g_ovcoin.vstab[vsid]->extra = extra;
    ovcoin_unlock();
  }
  int32_t CheckIn(const char *slotpath = "/opt/p1") {
    int32_t r = ov3_ovcoin_checkin(slotpath, "E1", "C02", "E004010012345678", "9876");
    // A refusal such as -15 is returned at once. After a 0 the request is only under way, and
    // command 5 is polled for the outcome, 0 when the session is open.
    if (r != 0) return r;
    return Settled(5, slotpath);
  }
  std::vector<PeerRequest> Calls(const std::string &call) {
    std::vector<PeerRequest> out;
    for (PeerRequest &r : peer_->Requests())
      if (r.call == call) out.push_back(r);
    return out;
  }
  ov3_client client_{};
  std::unique_ptr<Document> config_ovcoin_;
  std::unique_ptr<FacilityPeer> facility_;
  // True from Boot until a shutdown. A test that shuts the client down itself must clear it.
  bool booted_ = false;
  bool options_written_ = false;
};

}  // namespace ov3test

#endif
