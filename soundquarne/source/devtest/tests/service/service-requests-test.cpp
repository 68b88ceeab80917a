// The developer service test's save and print rows: the save carries the
// made-up profile and play settings as the request machine builds its
// content; the print marks the cards already held printed, which asks for
// the print request, and queues the test card behind them without the face
// reading past its text; the shop report and the play end carry the
// cabinet's ROM id and configuration number.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-genesis.h"
#include "gamehelper-printed-cards.h"
#include "kzm-property.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "service/test-requests.h"

namespace {

// The value of the first member of the name in compact JSON, up to the
// next comma or closing brace.
std::string SentMember(const std::string &json, const std::string &name) {
  const std::string key = "\"" + name + "\":";
  const size_t from = json.find(key);
  if (from == std::string::npos) return "(absent)";
  const size_t start = from + key.size();
  return json.substr(start, json.find_first_of(",}", start) - start);
}

class ServiceRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    network_testing::ClearRequests();
    CreateAllGameData();
  }
  void TearDown() override {
    SetPrintRequestHooks(nullptr);
    UnloadGenesisCardCatalog();
    network_testing::ClearRequests();
    DestroyAllGameData();
  }
};

TEST_F(ServiceRequestsTest, TheSaveSendsTheTestProfileAndPlaySettings) {
  ASSERT_TRUE(StartServiceTestSave());
  const std::string sent = network_testing::SentContentText(OvmServ::kRequestSave);
  ASSERT_FALSE(sent.empty()) << "the save was not built";
  const std::vector<std::pair<const char *, const char *>> kSent = {
      {"appeal_id", "4012"},
      {"skill_level", "3"},
      {"skill_base_id", "2"},
      {"skill_name_id", "5"},
      {"earned_gamecoin_packet", "120"},
      {"earned_gamecoin_block", "4"},
      {"earned_blaster_energy", "55"},
      {"p_start", "1766000000000"},
      {"p_end", "1766000600000"},
      {"used_packet_booster", "1"},
      {"used_block_booster", "2"},
      {"hispeed", "35"},
      {"lanespeed", "420"},
      {"gauge_option", "1"},
      {"ars_option", "2"},
      {"notes_option", "3"},
      {"early_late_disp", "1"},
      {"draw_adjust", "-6"},
      {"eff_c_left", "2"},
      {"eff_c_right", "3"},
      {"music_id", "4"},
      {"music_type", "1"},
      {"sort_type", "2"},
      {"narrow_down", "1"},
      {"headphone", "7"},
  };
  for (const auto &[name, value] : kSent) EXPECT_EQ(SentMember(sent, name), value) << name << " in " << sent;
}

TEST_F(ServiceRequestsTest, TheShopReportAndThePlayEndCarryTheCabinetsIds) {
  const PcbStateReport report = ServiceTestShopReport();
  EXPECT_STREQ(report.state_text, ":)");
  EXPECT_STREQ(report.rom_id, GetRomIdText());
  ASSERT_TRUE(OvmServ::StartShop(report));
  // The report rides with the request; the document it sends is the
  // operator's settings alone.
  const std::string sent = network_testing::SentContentText(OvmServ::kRequestShop);
  EXPECT_NE(SentMember(sent, "setting"), "(absent)") << sent;
  EXPECT_EQ(SentMember(sent, "state"), "(absent)") << sent;
  EXPECT_EQ(SentMember(sent, "rom_id"), "(absent)") << sent;
  // No configuration folder beside the test's: number 0.
  EXPECT_STREQ(ServiceTestPlayEnd().etc, "KzmConfigNo:0");
}

int32_t g_printStarts = 0;

TEST_F(ServiceRequestsTest, ThePrintMarksTheHeldCardsPrintedAndQueuesTheTestCard) {
  // Rows up to the test card's; its face is a course result's, whose
  // options are read from a whole record.
  std::string catalogue = "<genesis_card_data>";
  for (int32_t row = 0; row <= 762; ++row)
    catalogue += "<card id=\"" + std::to_string(row) + "\"><info><rarity __type=\"u8\">3</rarity>"
                 "<valid __type=\"u8\">1</valid><volume_type __type=\"u8\">" + (row == 762 ? "4" : "3") +
                 "</volume_type></info></card>";
  catalogue += "</genesis_card_data>";
  std::vector<uint64_t> memory((1u << 23) / 8);
  property doc = property_mem_read(catalogue.data(), (uint32_t)catalogue.size(),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(LoadGenesisCardDocument(doc));
  property_destroy(doc);
  static const PrintRequestHooks kCountedPrints = {[] { return ++g_printStarts, true; },
                                                   [] { return (int32_t)kRequestFailed; }};
  SetPrintRequestHooks(&kCountedPrints);
  ASSERT_TRUE(AddRealGeneratorCard(1, 0, 0, 0, nullptr, 0, 0, 0, 0.0f));
  ASSERT_TRUE(AddRealGeneratorCard(2, 0, 0, 0, nullptr, 0, 0, 0, 0.0f));
  g_printStarts = 0;

  ASSERT_TRUE(StartServiceTestPrint());
  EXPECT_EQ(GetRealGeneratorSlot(0)->state, kSlotPrinted);
  EXPECT_EQ(GetRealGeneratorSlot(1)->state, kSlotPrinted);
  EXPECT_EQ(g_printStarts, 3) << "each held card's change and the test card's queue ask for the print request";
  const RealGeneratorSlot *test = GetRealGeneratorSlot(2);
  ASSERT_EQ(test->card, GetGeneratorCardInfo(762));
  EXPECT_EQ(test->kind, 5);
  EXPECT_EQ(test->state, kSlotQueued);
  EXPECT_FLOAT_EQ(test->print_image.overcoat_param, 0.75f);
  EXPECT_EQ(GetRealGeneratorSlot(3)->card, nullptr);
}

}  // namespace
