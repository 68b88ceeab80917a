// Coin and credit accounting of the library's pos work: batches, service
// counts, consumes, freeplay, reset, reload, the consistency check and the
// halt on a failed report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "ov3-clients.h"
#include "pos/pos-fixture.h"

namespace ov3test {
namespace {

struct SlotValues {
  uint32_t coin, service;
  int32_t credit, coin_value, service_value;
};

void ExpectSlot(const PosSlot &s, const SlotValues &v, const std::string &label) {
  EXPECT_EQ(s.coin, v.coin) << label;
  EXPECT_EQ(s.service, v.service) << label;
  EXPECT_EQ(s.credit, v.credit) << label;
  EXPECT_EQ(s.coin_value, v.coin_value) << label;
  EXPECT_EQ(s.service_value, v.service_value) << label;
}

TEST_F(PosTest, ReportsCountIntoTheSlotByItsSetting) {
  struct Step {
    const char *path;
    SlotValues after;
  };
  struct Case {
    const char *label;
    int setting;
    std::vector<Step> steps;
  } cases[] = {
      {"two coins give three credits", 9, {{"/coin/coin1", {1, 0, 0, 0, 0}}, {"/coin/coin1", {0, 0, 3, 840, 0}}}},
      {"a service count completes the batch",
       9,
       {{"/coin/coin1", {1, 0, 0, 0, 0}}, {"/coin/service", {0, 0, 3, 420, 420}}}},
      {"a consume spends the service value first",
       9,
       {{"/coin/coin1", {1, 0, 0, 0, 0}},
        {"/coin/service", {0, 0, 3, 420, 420}},
        {"/coin/play/start", {0, 0, 2, 420, 140}},
        {"/coin/play/start", {0, 0, 1, 280, 0}}}},
      {"one coin, one credit", 1, {{"/coin/coin1", {0, 0, 1, 420, 0}}, {"/coin/play/start", {0, 0, 0, 0, 0}}}},
      {"service alone", 8, {{"/coin/service", {0, 1, 0, 0, 0}}, {"/coin/service", {0, 0, 1, 0, 840}}}},
  };
  for (const Case &c : cases) {
    BootWith(FixtureOptions(c.setting));
    for (const Step &step : c.steps) {
      ASSERT_EQ(ov3_report_one(1, step.path), 0) << c.label << " " << step.path;
      ExpectSlot(Slot(1), step.after, std::string(c.label) + " after " + step.path);
    }
    EXPECT_EQ(Slot(1).player, 1);
    ExpectSlot(Slot(2), {0, 0, 0, 0, 0}, c.label);
    Shutdown();
  }
}

TEST_F(PosTest, QueriesAnswerPendingCoinsCreditAndCover) {
  BootWith(FixtureOptions(9, 0, 4));
  EXPECT_EQ(Query(1, "/coin/coin1"), 0);
  ASSERT_EQ(ov3_report_one(1, "/coin/coin1"), 0);
  EXPECT_EQ(Query(1, "/coin/coin1"), 1);
  EXPECT_EQ(Query(2, "/coin/coin1"), 0);
  ASSERT_EQ(ov3_report(1, "/coin/coin1", 3, 0), 0);  // one batch per count: credit 6, coin 0
  EXPECT_EQ(Query(1, "/coin/coin1"), 0);
  EXPECT_EQ(Query(2, "/coin/coin1"), 6);
  EXPECT_EQ(Query(3, "/coin/play/start"), 1);  // costs 4
  ASSERT_EQ(ov3_report_one(1, "/coin/play/start"), 0);
  EXPECT_EQ(Query(3, "/coin/play/start"), 0);
  // Wrong kinds of event, short buffers and unknown paths.
  int32_t out = 0;
  EXPECT_EQ(ov3_query(1, "/coin/service", &out, 4), -1);
  EXPECT_TRUE(has_line("ov3_posev_query: query coin is only for coin event."));
  EXPECT_EQ(ov3_query(2, "/coin/play/start", &out, 4), -1);
  EXPECT_TRUE(has_line("ov3_posev_query: query credit is only for coin event."));
  EXPECT_EQ(ov3_query(2, "/coin/coin1", &out, 3), -1);
  EXPECT_TRUE(has_line("ov3_posev_query: short buffer 2,/coin/coin1,3,4"));
  EXPECT_EQ(ov3_query(1, "/coin/none", &out, 4), -1);
  EXPECT_FALSE(ov3_is_halted());  // queries never halt
}

TEST_F(PosTest, ConsumeAboveTheCreditFailsBeforeAnySlotChanges) {
  BootWith(FixtureOptions(9));
  ASSERT_EQ(ov3_report(1, "/coin/coin1", 2, 0), 0);
  PosWork *work = ov3_posev_library_work();
  kzm_mutex_lock(work->mutex);
  EXPECT_EQ(ov3_posev_report_path(work, "test", "/coin/play/start", 4), -1);
  kzm_mutex_unlock(work->mutex);
  EXPECT_TRUE(has_line("credit stock is fewer than used. /coin/play/start,3,4."));
  ExpectSlot(Slot(1), {0, 0, 3, 840, 0}, "unchanged");
}

TEST_F(PosTest, FreeplayCountsNothingAndReportsOnlyConsumes) {
  BootWith(FixtureOptions(9, 1, 4));
  EXPECT_EQ(ov3_posev_is_freeplay(), 1);
  ASSERT_EQ(ov3_report_one(1, "/coin/coin1"), 0);
  ASSERT_EQ(ov3_report_one(1, "/coin/service"), 0);
  ExpectSlot(Slot(1), {0, 0, 0, 0, 0}, "freeplay");
  ASSERT_EQ(ov3_report_one(1, "/coin/play/start"), 0);
  EXPECT_EQ(Put(), std::vector<std::string>{"start=1"});
  EXPECT_EQ(Query(3, "/coin/play/start"), 1);
  EXPECT_EQ(Query(1, "/coin/coin1"), 0);
  EXPECT_EQ(Query(2, "/coin/coin1"), 0);
}

struct FreeplayReads {
  std::atomic<bool> stop{false};
  std::atomic<int> seen{0};
};

// Reads until told to stop, then once more, so the last value set counts.
intptr_t read_freeplay(void *arg) {
  auto *reads = static_cast<FreeplayReads *>(arg);
  while (!reads->stop.load()) reads->seen += ov3_posev_is_freeplay();
  reads->seen += ov3_posev_is_freeplay();
  return 0;
}

// The e-money state query reads the flag without the work's mutex.
TEST_F(PosTest, FreeplayFlagIsReadBesideReloads) {
  BootWith(FixtureOptions(9, 1));
  FreeplayReads reads;
  int32_t reader = kzm_thread_create(read_freeplay, &reads, 65536, KZM_THREAD_PRIORITY_NORMAL);
  ASSERT_GT(reader, 0);
  for (int i = 0; i < 20; ++i) {
    WriteCoinSettings(FixtureOptions(9, i % 2));
    EXPECT_EQ(ov3_report_one(1, "/coin/reload_opt"), 0);
  }
  reads.stop = true;
  kzm_thread_join(reader, nullptr);
  kzm_thread_destroy(reader);
  EXPECT_EQ(ov3_posev_is_freeplay(), 1);
  EXPECT_GT(reads.seen.load(), 0);
}

TEST_F(PosTest, EventNamesAreRegisteredAndThrowsReported) {
  BootWith(FixtureOptions(1));
  EXPECT_EQ(events_->Registered(), (std::vector<std::string>{"coin1", "coin2", "service", "start"}));
  ASSERT_EQ(ov3_report(1, "/coin/coin1", 2, 0), 0);
  ASSERT_EQ(ov3_report_one(1, "/coin/service"), 0);
  EXPECT_EQ(Put(), (std::vector<std::string>{"coin1=2", "service=1"}));
}

TEST_F(PosTest, ResetKeepsSlotOwnership) {
  BootWith(FixtureOptions(9));
  ASSERT_EQ(ov3_report(1, "/coin/coin1", 3, 0), 0);
  ASSERT_EQ(ov3_report_one(1, "/coin/reset"), 0);
  PosSlot s = Slot(1);
  ExpectSlot(s, {0, 0, 0, 0, 0}, "reset");
  EXPECT_EQ(s.player, 1);
  EXPECT_EQ(s.from_coin, 2);
  EXPECT_EQ(s.to_credit, 3);
  EXPECT_EQ(ov3_report(1, "/coin/coin1", 2, 0), 0);
  EXPECT_FALSE(has_line("slot mismatch"));
}

TEST_F(PosTest, ReloadRereadsTheOptionsAndClearsTheSlots) {
  BootWith(FixtureOptions(9));
  ASSERT_EQ(ov3_report_one(1, "/coin/coin1"), 0);
  WriteCoinSettings(FixtureOptions(1));
  ASSERT_EQ(ov3_report_one(1, "/coin/reload_opt"), 0);
  ExpectSlot(Slot(1), {0, 0, 0, 0, 0}, "reloaded");
  EXPECT_EQ(Slot(1).from_coin, 1);
  ASSERT_EQ(ov3_report_one(1, "/coin/coin1"), 0);
  EXPECT_EQ(Query(2, "/coin/coin1"), 1);
  // A reload that fails answers 0 and leaves the work without options.
  WriteCoinSettings("");
  EXPECT_EQ(ov3_report_one(1, "/coin/reload_opt"), 0);
  EXPECT_TRUE(has_line("read_opt_file: failed to read /dev/nvram/coin.xml."));
  int32_t out = 5;
  EXPECT_EQ(ov3_query(2, "/coin/coin1", &out, 4), -1);
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(has_line("ov3_posev_query: no opt. cmd=2, path=/coin/coin1."));
}

TEST_F(PosTest, InconsistentDefinitionsOrMissingOptionsStopTheBoot) {
  struct Case {
    std::string options, definitions, line;
  } cases[] = {
      {FixtureOptions(9, 0, 1, 1), FixtureDefinitions(CoinEvent("coin3", 1, "/opt/setting2")), "slot set twice"},
      {FixtureOptions(9), FixtureDefinitions(CoinEvent("coin3", 3, "/opt/setting1")), "bad slot: 3,3"},
      {FixtureOptions(33), FixtureDefinitions(), "bad coin_credit value of /coin/coin1 33"},
      {FixtureOptions(9), FixtureDefinitions("<odd><type __type=\"str\">give</type></odd>"), "/coin/odd unknown type give"},
      {FixtureOptions(9), FixtureDefinitions(ServiceEvent("svc2", {"/coin/play/start"})), "/coin/play/start: not a throw event."},
      {"<opt/>", FixtureDefinitions(), "failed to get coin event param of /coin/coin1 \\(pass2\\)"},
      {"", FixtureDefinitions(), "reading opt file failed."},
  };
  for (const Case &c : cases) {
    EXPECT_DEATH(BootWith(c.options, c.definitions), c.line);
    EXPECT_DEATH(BootWith(c.options, c.definitions), "reading opt file failed.");
  }
  EXPECT_DEATH(BootWith(FixtureOptions(9), "<nocoin/>"), "/ov3/pos/coin not found.");
}

// A halt lasts for the process: the halting reports run in a child.
TEST_F(PosTest, AFailedReportHaltsTheLibrary) {
  BootWith(FixtureOptions(9));
  auto halted_everywhere = [] {
    int32_t out = 0;
    uint64_t word = ov3_halt_word();
    bool ok = ov3_is_halted() && (int32_t)(uint16_t)(word >> 16) == 9018 && ov3_query(13, nullptr, &out, 4) == -1 &&
              ov3_report_one(1, "/coin/coin1") == -1 && ov3_report(2, "", 0, 0) == -1 &&
              ov3_ctl(2, nullptr, "/ov3") == -1 && ov3_bookkeeping_ctl(3) == -1 &&
              ov3_client_posev_report(1, "/coin/coin1") == -1 && ov3_client_detach(1) == -1 &&
              ov3_client_wtrp_new(1, 0, nullptr) == nullptr;
    return ok;
  };
  struct Case {
    const char *path;
    int32_t count;
    uint32_t kind;
    const char *line;
  } cases[] = {{"/coin/none", 1, 2, "no such node: /coin/none"},
               {"/coin/play/start", 1, 2, "credit stock is fewer than used."},
               {"/coin/play", 1, 2, "failed to get type: /coin/play"},
               {nullptr, 1, 1, "assertion failed in condition 'path != NULL'"}};
  for (const Case &c : cases) {
    EXPECT_EXIT(
        {
          int32_t r = ov3_report(1, c.path, c.count, 0);
          bool ok = r == -1 && (uint32_t)(ov3_halt_word() >> 32) == c.kind && halted_everywhere();
          ExitAfterTheLog(ok);
        },
        ::testing::ExitedWithCode(0), c.line);
  }
}

TEST_F(PosTest, AServiceEventWithoutCoinEventFailsAndCountsNothing) {
  BootWith(FixtureOptions(9), FixtureDefinitions(ServiceEvent("lonely", {})));
  EXPECT_TRUE(has_line("no coin event defined: /coin/lonely"));
  EXPECT_EXIT(
      {
        ExitAfterTheLog(ov3_report_one(1, "/coin/lonely") == -1 && ov3_is_halted() && Slot(0).service == 0);
      },
      ::testing::ExitedWithCode(0), "no coin event to count into: /coin/lonely");
}

}  // namespace
}  // namespace ov3test
