// The goods stock menu started by id in the module booted as the cabinet
// boots, drawn with GL on Mesa, with the partner board simulated (it hands
// out the loopback game server's endpoint and token) and the loopback game
// server answering the common data with a goods campaign: the menu's load
// reaches the server, the list shows each prize's line, and the selected
// prize's picture stands centred above it. One more of the first prize,
// saved, reaches the server as one campaign save with that change alone,
// and the accepted save loads the list again.
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app-main.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "gameserver-process.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "support/board-answer.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kGoodsFrameLimit = 3000;
constexpr int32_t kGoodsMenu = 77;
constexpr int32_t kGoodsBootPassMs = 16;
// No button goes down, so the list stays.
const char kListShown[] = "GoodsStock: the list of 2 items";
const char kGoodsPicture[] = "goods-item.png";
const char kGoodsToken[] = "goods-token-0123456789abcdef";
const char kGoodsSecret[] = "goods-secret-0123456789abcdef";

// Two prizes of factory 3, their pictures in the goods package, each with
// one unit in stock: the server's whole common answer (a data file holds
// one group, the goods need the event's too).
const char kGoodsCommonAnswer[] =
    R"({"code": 0, "data": {"event": {"info": {"event_id": "FACTORY 3"}}, "quarn_factory": {)"
    R"("goods": {"info": [)"
    R"({"factory_id": 3, "goods_id": 1, "name": "Cap", "tex_name": "goods/goods_items.ifs/goods_cap"},)"
    R"({"factory_id": 3, "goods_id": 2, "name": "Mug", "tex_name": "goods/goods_items.ifs/goods_mug"}]},)"
    R"("stock": {"info": [{"factory_id": 3, "goods_id": 1, "status": 0},)"
    R"({"factory_id": 3, "goods_id": 2, "status": 0}]}}}})";

// The server takes every campaign save.
const char kGoodsSaveAnswer[] = R"({"code": 0, "data": {"result": 0}})";
// On the list: BT-D adds one of the first prize, BT-B twice reaches SAVE,
// START asks, BT-A and START answer YES.
const char kGoodsSaveKeys[] =
    "0 button 7 down\n1 button 7 up\n4 button 5 down\n5 button 5 up\n8 button 5 down\n9 button 5 up\n"
    "12 button 3 down\n13 button 3 up\n16 button 4 down\n17 button 4 up\n20 button 3 down\n21 button 3 up\n";

// An answer as an attribute of the server's answer table.
std::string AnswerRow(const char *method, const char *answer) {
  std::string body;
  for (const char c : std::string(answer)) body += c == '"' ? std::string("&quot;") : std::string(1, c);
  return std::string("<answer method=\"") + method + "\" body=\"" + body + "\"/>";
}
std::string GoodsAnswerRows() {
  return "<answers>" + AnswerRow("qn5_common", kGoodsCommonAnswer) + AnswerRow("qn5_save_campaign", kGoodsSaveAnswer) +
         "</answers>";
}

// The board: linked, its time, the server's endpoint and a token a day long.
std::string GoodsBoardScript(const std::string &url) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  return "ports 1\nboard 1\nanswer 105 00\ntime " + std::to_string(now * 1000) + "\ntransp answer\n" +
         partner_test::BoardAccessReplies(url, now + 86400, kGoodsToken, kGoodsSecret);
}

class GoodsStockRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    std::ofstream(root_ + "/answers.xml") << GoodsAnswerRows();
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(
        MirtINTRDevice::GetModelCode(), kGoodsToken, kGoodsSecret, root_ + "/answers.xml", root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
    sim_ = std::make_unique<mirt_test::BoardSim>(GoodsBoardScript(server_->Url()));
  }
  void TearDown() override {
    sim_.reset();
    server_.reset();
    app_test::PlatformTest::TearDown();
  }

  std::vector<std::string> RequestsReceived(const std::string &method) const {
    std::vector<std::string> received;
    for (const std::string &line : server_->RequestLog())
      if (line.find("\"" + method + "\"") != std::string::npos) received.push_back(line);
    return received;
  }

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
};

TEST_F(GoodsStockRunTest, TheSelectedPrizesPictureStandsAboveTheListAndASavedChangeReachesTheServer) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  app_test::LinkPrintFonts();
  config.recording_executor = false;
  config.first_scene = kGoodsMenu;
  config.boot_pass_ms = kGoodsBootPassMs;
  // The board's script, to which the keys go once the picture is taken.
  std::ofstream("input.txt") << "0 knob 0 512\n";
  config.input_file = "input.txt";
  app_test::TrustLoopbackServer(&config, *server_);
  ClearQuitRequest();
  CApp app(&config);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start()) << Logged();
  int shown = -1;
  bool saving = false;
  for (int frame = 0; frame < kGoodsFrameLimit; ++frame) {
    app.RunFrame();
    if (shown < 0 && Logged().find(kListShown) != std::string::npos) {
      shown = app.GetFrameCount();
      config.png_at.push_back({shown + 30, kGoodsPicture});
    }
    if (!saving && shown >= 0 && app.GetFrameCount() > shown + 40) {
      ASSERT_EQ(pwio_host_script_add(kGoodsSaveKeys), PWIO_OK);
      saving = true;
    }
    if (saving && app_test::CountOccurrences(Logged(), kListShown) >= 2) break;
  }
  app.Term();
  SetApp(nullptr);
  ClearQuitRequest();
  ASSERT_GE(shown, 0) << Logged();
  EXPECT_GE(RequestsReceived("qn5_common").size(), 2u) << "the menu's loads reached the server";
  const std::vector<std::string> saves = RequestsReceived("qn5_save_campaign");
  ASSERT_EQ(saves.size(), 1u) << Logged();
  for (const char *field : {"\"factory_id\":3", "\"goods_id\":1", "\"num\":1"})
    EXPECT_NE(saves[0].find(field), std::string::npos) << field << " in " << saves[0];
  EXPECT_EQ(saves[0].find("\"goods_id\":2"), std::string::npos) << "the unchanged prize stays out: " << saves[0];
  EXPECT_EQ(app_test::CountOccurrences(Logged(), kListShown), 2) << "the accepted save loads the list again";
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kGoodsPicture, &picture, &error)) << error;
  // The cap's 120-pixel picture centred on (540, 180), nothing beside it;
  // the first line, selected, at (90, 330).
  EXPECT_GT(picture_check::Coverage(picture, {490, 130, 100, 100}, app_test::kBlack, 16), 0.9);
  EXPECT_LT(picture_check::Coverage(picture, {620, 130, 100, 100}, app_test::kBlack, 16), 0.05);
  EXPECT_LT(picture_check::Coverage(picture, {360, 130, 100, 100}, app_test::kBlack, 16), 0.05);
  EXPECT_GT(picture_check::Coverage(picture, {90, 330, 60, 20}, app_test::kBlack, 16), 0.05);
}

}  // namespace
