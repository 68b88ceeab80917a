// The campaign saves against the loopback game server through the request
// machine: the stock list's change and the exchange of a won entry each
// reach the server as one save with the record's fields. An accepted stock
// change is told and the list loads again from the server and shows its
// new stock; a refused one is told and the list left keeps the stock it
// had. An accepted exchange is told as confirmed; a refused one asks to
// try again.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaign-card.h"
#include "device-buttons.h"
#include "gamedata-manager.h"
#include "kzm-thread.h"
#include "network-loopback.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

constexpr int32_t kDown = kInputBtA + 1;
constexpr char kStockSaved[] = "在庫状況の変更を保存しました";
constexpr char kStockRefused[] = "在庫状況を更新できませんでした。";
constexpr char kExchangeConfirmed[] = "<color=FF0000FF>当選を確定しました。景品をお渡ししてください。</color>";
constexpr char kExchangeRetry[] = "<color=FF0000FF>通信に失敗しました。もう一度やり直してください。</color>";

std::unique_ptr<network_testing::LoopbackOnBootedCore> g_campaign_loopback;

std::string CampaignEntry(int32_t number, int32_t status, const std::string &refid) {
  return "<entry><entry_no __type=\"s32\">" + std::to_string(number) + "</entry_no><status __type=\"s32\">" +
         std::to_string(status) + "</status><refid __type=\"str\">" + refid +
         "</refid><card_number __type=\"str\">E004000011112222</card_number><date __type=\"u64\">1700000000000"
         "</date></entry>";
}

// The same entry in the answer's JSON.
std::string JsonEntry(int32_t number, int32_t status, const std::string &refid) {
  return "{\"entry_no\":" + std::to_string(number) + ",\"status\":" + std::to_string(status) + ",\"refid\":\"" + refid +
         "\",\"card_number\":\"E004000011112222\",\"date\":1700000000000}";
}

// The save's answer row with its "result".
std::string SaveCampaignAnswer(int32_t result) {
  return "<answer method=\"qn5_save_campaign\" body=\"{&quot;code&quot;:0,&quot;data&quot;:{&quot;result&quot;:" +
         std::to_string(result) + "}}\"/>";
}

class CampaignSaveServerTest : public MenuTest {
 protected:
  static void SetUpTestSuite() {
    g_campaign_loopback =
        std::make_unique<network_testing::LoopbackOnBootedCore>("campaign-token", "campaign-secret-0123456789");
  }
  static void TearDownTestSuite() { g_campaign_loopback.reset(); }
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(g_campaign_loopback->Ready()) << "the simulated board or the server did not start";
    g_campaign_loopback->StartMachine();
    first_ = g_campaign_loopback->server->RequestLog().size();
  }

  // The save requests the server logged since the case began.
  std::vector<std::string> Saves() const {
    std::vector<std::string> found;
    std::vector<std::string> lines = g_campaign_loopback->server->RequestLog();
    for (size_t i = first_; i < lines.size(); ++i)
      if (lines[i].find("qn5_save_campaign") != std::string::npos) found.push_back(lines[i]);
    return found;
  }
  bool Printed(const std::string &part) const {
    for (const Print &print : Prints())
      if (print.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Frames with the machine stepped until part is printed; the answers
  // come from the server's own thread meanwhile.
  bool RunMachineUntil(const std::string &part) {
    bool seen = false;
    mirt_test::WaitFor(
        [&] {
          OvmServ::Update();
          RunFrames(1);
          seen = Printed(part);
          if (!seen) kzm_thread_delay(1);
          return seen;
        },
        std::chrono::seconds(30));
    if (!seen) {
      std::string shown;
      for (const Print &print : Prints()) shown += print.text + "\n";
      for (const std::string &line : g_campaign_loopback->server->RequestLog()) shown += line.substr(0, 300) + "\n";
      ADD_FAILURE() << part << " not printed; shown:\n" << shown;
    }
    return seen;
  }
  int32_t InStock() const {
    const CCommonGameData *common = GetCommonGameData();
    int32_t count = 0;
    for (int32_t i = 0; i < common->GetLotteryEntryCount(); ++i) count += common->GetLotteryEntry(i)->status == 0;
    return count;
  }

  size_t first_ = 0;
};

// A save's answer: its "result" and what the menu tells.
struct SaveCase {
  const char *what;
  int32_t result;
  const char *told;
};
void PrintTo(const SaveCase &c, std::ostream *out) { *out << c.what; }

class CampaignStockSaveTest : public CampaignSaveServerTest, public ::testing::WithParamInterface<SaveCase> {};
class CampaignExchangeSaveTest : public CampaignSaveServerTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(CampaignStockSaveTest, TheServerTakesTheChangeAndTheListShowsItsStockOrKeepsTheOld) {
  const SaveCase &c = GetParam();
  // One in stock and one waiting; D adds one, then SAVE and YES.
  StartCabinet(
      InputScript().Press(10, kD).Press(14, kDown).Press(18, kInputStart).Press(22, kInputBtA).Press(26, kInputStart));
  AnswerCommon("<campaign>" + CampaignEntry(1, 0, "") + CampaignEntry(2, 1, "AAAAAAAAAAAAAAAA") + "</campaign>");
  // What the list loads again after an accepted save: the server's stock,
  // the added entry in it.
  std::ofstream(g_campaign_loopback->folder.file("after.json"))
      << "{\"campaign\":{\"entry\":[" << JsonEntry(1, 0, "") << "," << JsonEntry(2, 1, "AAAAAAAAAAAAAAAA") << ","
      << JsonEntry(3, 0, "") << "]}}";
  ASSERT_TRUE(g_campaign_loopback->Answers(SaveCampaignAnswer(c.result) +
                                           "<answer method=\"qn5_common\" data=\"after.json\"/>"));
  StartMenu(kCampaignListTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("在庫状況", 10));
  // The load after the save goes to the server.
  const CommonRequestHooks machine = {OvmServ::StartCommon, OvmServ::GetCommonState};
  SetCommonRequestHooks(&machine);
  ASSERT_TRUE(RunMachineUntil(c.told));
  std::vector<std::string> saves = Saves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_NE(saves[0].find("\"num\":1"), std::string::npos) << saves[0];
  if (c.result == 0) {
    ASSERT_TRUE(RunMachineUntil("<color=00FF00FF>3 ( 1)</color>"));
    EXPECT_EQ(InStock(), 2);
  } else {
    EXPECT_EQ(InStock(), 1);
    EXPECT_TRUE(mirt_test::WaitFor(
        [&] {
          RunFrames(1);
          return !IsRunning(kCampaignListTestMenuId);
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(InStock(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(LoopbackServer, CampaignStockSaveTest,
                         ::testing::Values(SaveCase{"accepted", 0, kStockSaved}, SaveCase{"refused", 1, kStockRefused}),
                         [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.what); });

TEST_P(CampaignExchangeSaveTest, TheServerTakesTheExchangeAndTheMenuTellsItsAnswer) {
  const SaveCase &c = GetParam();
  StartCabinet(CampaignCardAndPin().Press(120, kInputStart));
  std::string refid = RegisterCampaignCard();
  AnswerCommon("<campaign>" + CampaignEntry(7, 1, refid) + "</campaign>");
  ASSERT_TRUE(g_campaign_loopback->Answers(SaveCampaignAnswer(c.result)));
  StartMenu(kCampaignConfirmTestMenuId);
  ASSERT_TRUE(RunMachineUntil(c.told));
  std::vector<std::string> saves = Saves();
  ASSERT_EQ(saves.size(), 1u);
  for (const char *field : {"\"id\":7", "\"before\":1", "\"after\":2"})
    EXPECT_NE(saves[0].find(field), std::string::npos) << field << " in " << saves[0];
}

INSTANTIATE_TEST_SUITE_P(LoopbackServer, CampaignExchangeSaveTest,
                         ::testing::Values(SaveCase{"accepted", 0, kExchangeConfirmed},
                                           SaveCase{"refused", 1, kExchangeRetry}),
                         [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace testmenu_test
