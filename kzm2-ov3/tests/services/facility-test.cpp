// Facility: typed queries on the last accepted answer, the calendar record,
// the answer's own status left out of the copy, refused answers, and status
// dumps beside updates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "services/periodic-fixture.h"

namespace ov3test {
namespace {

constexpr uint32_t kFacRefresh = 1u << 23;

std::string Holidays(int n) {
  std::string values;
  for (int i = 1; i <= n; ++i) values += (i > 1 ? " " : "") + std::to_string(i);
  return "<holiday __type=\"s16\" __count=\"" + std::to_string(n) + "\">" + values + "</holiday>";
}

std::string ShopBody(int line_class = 5) {
  return "<name __type=\"str\">Shop A</name><line><class __type=\"u8\">" + std::to_string(line_class) +
         "</class></line><region __type=\"u16\">300</region><code __type=\"s16\">-5</code>"
         "<id __type=\"s32\">123456</id><addr __type=\"ip4\">10.0.0.5</addr>"
         "<calendar><year __type=\"s16\">2026</year>" + Holidays(70) + "</calendar>";
}

struct calendar {
  int16_t year, count, days[62];
};

class FacilityTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    ASSERT_EQ(ov3_fac_init(client_, record_action), 0);
  }
  void Run(const PeerReply &reply) {
    peer_->Script("facility.get", reply);
    Start(kFacStart, kFacAnswer);
  }
  void Refresh(const PeerReply &reply) {
    peer_->Script("facility.get", reply);
    Dispatch(kFacRefresh);
    Pump(kFacAnswer);
  }
  uint8_t LineClass() {
    uint8_t value = 0xff;
    EXPECT_EQ(ov3_facility_query(5, "line/class", &value, 1), 1);
    return value;
  }
};

TEST_F(FacilityTest, EveryQueryFailsBeforeTheFirstAnswer) {
  uint8_t out[128];
  for (uint32_t cmd = 4; cmd <= 10; ++cmd) EXPECT_EQ(ov3_facility_query(cmd, "name", out, sizeof out), -1) << cmd;
}

TEST_F(FacilityTest, QueriesReadTheTypedValuesOfTheAnswer) {
  Run(ModuleAnswer("facility", 0, 7200, ShopBody()));
  ASSERT_EQ(Machine(OV3_SLOT_FACILITY)->state, 2u);
  EXPECT_EQ(NextDue(), Now() + 3600000);
  EXPECT_TRUE(has_line("update done."));
  const std::string sent = peer_->Requests().back().document;
  EXPECT_NE(sent.find("encoding=\"ascii\""), std::string::npos) << sent;

  char text[16];
  EXPECT_EQ(ov3_facility_query(4, "name", text, sizeof text), 7);
  EXPECT_STREQ(text, "Shop A");
  EXPECT_EQ(ov3_facility_query(4, "name", text, 3), 3);
  EXPECT_STREQ(text, "Sh");
  EXPECT_EQ(LineClass(), 5);
  uint16_t region = 0;
  EXPECT_EQ(ov3_facility_query(6, "region", &region, 2), 2);
  EXPECT_EQ(region, 300);
  int16_t code = 0;
  EXPECT_EQ(ov3_facility_query(7, "code", &code, 1), -1);
  EXPECT_EQ(ov3_facility_query(7, "code", &code, 2), 2);
  EXPECT_EQ(code, -5);
  int32_t id = 0;
  EXPECT_EQ(ov3_facility_query(8, "id", &id, 4), 4);
  EXPECT_EQ(id, 123456);
  uint8_t addr[4] = {};
  EXPECT_EQ(ov3_facility_query(9, "addr", addr, 4), 4);
  EXPECT_EQ(addr[0], 10);
  EXPECT_EQ(addr[3], 5);
  EXPECT_EQ(ov3_facility_query(8, "line/class", &id, 4), -1) << "another type";
  EXPECT_EQ(ov3_facility_query(5, "absent", addr, 1), -1);
  EXPECT_EQ(ov3_facility_query(3, "name", addr, 4), -1);
  EXPECT_TRUE(has_line("ov3_facility_query: unknown cmd 3."));

  calendar cal{};
  EXPECT_EQ(ov3_facility_query(10, nullptr, &cal, 127), -1);
  EXPECT_EQ(ov3_facility_query(10, nullptr, &cal, 128), 128);
  EXPECT_EQ(cal.year, 2026);
  EXPECT_EQ(cal.count, 62) << "70 holidays keep 62";
  EXPECT_EQ(cal.days[0], 1);
  EXPECT_EQ(cal.days[61], 62);
}

TEST_F(FacilityTest, TheCopyLeavesOutTheAnswersOwnStatus) {
  Run(ModuleAnswer("facility", 0, 7200, ShopBody()));
  Document dump("<status/>");
  property_node status = dump.Node("/status");
  EXPECT_EQ(ov3_fac_dump(client_, status), 0);
  EXPECT_NE(property_search(nullptr, status, "stm/ustate"), nullptr);
  EXPECT_NE(property_search(nullptr, status, "facility/name"), nullptr);
  EXPECT_EQ(property_search(nullptr, status, "expire@/facility"), nullptr);
  EXPECT_EQ(property_search(nullptr, status, "status@/facility"), nullptr);
}

TEST_F(FacilityTest, RefusedAnswersKeepTheLastCopy) {
  Run(ModuleAnswer("facility", 0, 0, ShopBody(5)));
  EXPECT_EQ(NextDue(), Now() + 43200000) << "half of the default day";
  const PeerReply refused[] = {HttpError(500), ModuleAnswer("facility", 9), Malformed()};
  for (const PeerReply &reply : refused) {
    Refresh(reply);
    EXPECT_EQ(LineClass(), 5);
    EXPECT_EQ(Machine(OV3_SLOT_FACILITY)->state, 2u);
  }
  Refresh(ModuleAnswer("facility", 0, 0, ShopBody(7)));
  EXPECT_EQ(LineClass(), 7);
}

TEST_F(FacilityTest, ARefusedFirstRequestFailsTheMachine) {
  Run(ModuleAnswer("facility", 12));
  ov3_stm *stm = Machine(OV3_SLOT_FACILITY);
  EXPECT_EQ(stm->ustate, STM_FAILED);
  EXPECT_EQ(stm->ustatus, 12u);
  uint32_t detail = 0;
  EXPECT_EQ(serv_check(client_, 4, &detail), 2009);
  uint8_t value;
  EXPECT_EQ(ov3_facility_query(5, "line/class", &value, 1), -1);
}

// The dump takes the facility mutex: the receiver frees the copy it
// replaces, so a dump beside an update must not read it.
TEST_F(FacilityTest, StatusDumpsBesideUpdatesReadWholeCopies) {
  // Big copies keep the dumps long.
  std::string filler;
  for (int i = 0; i < 100; ++i) filler += "<v __type=\"s32\">" + std::to_string(i) + "</v>";
  auto body = [&](int line_class) { return ShopBody(line_class) + "<more>" + filler + "</more>"; };
  Run(ModuleAnswer("facility", 0, 0, body(1)));
  // A library thread, as the status dump's callers are.
  struct dumper_state {
    std::atomic<bool> stop{false};
    std::atomic<int> dumps{0}, torn{0};
  } dumper;
  int32_t thread = kzm_thread_create(
      [](void *arg) -> intptr_t {
        auto *d = static_cast<dumper_state *>(arg);
        while (!d->stop) {
          Document dump("<status/>");
          ov3_facility_dump(dump.Node("/status"));
          char name[16] = "";
          property_node node = property_search(nullptr, dump.Node("/status"), "facility/name");
          if (node) property_node_read(node, PROP_TYPE_STR, name, sizeof name);
          if (std::strcmp(name, "Shop A")) d->torn++;
          d->dumps++;
        }
        return 0;
      },
      &dumper, 1 << 16, KZM_THREAD_PRIORITY_NORMAL);
  ASSERT_GT(thread, 0);
  for (int i = 0; i < 30; ++i) Refresh(ModuleAnswer("facility", 0, 0, body(i % 9)));
  dumper.stop = true;
  kzm_thread_join(thread, nullptr);
  kzm_thread_destroy(thread);
  EXPECT_GT(dumper.dumps.load(), 0);
  EXPECT_EQ(dumper.torn.load(), 0);
  EXPECT_EQ(LineClass(), 29 % 9);
}

}  // namespace
}  // namespace ov3test
