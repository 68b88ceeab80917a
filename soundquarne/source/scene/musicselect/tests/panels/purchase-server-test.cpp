// The purchase of an entered player against the loopback game server: the
// server receives one purchase request with the record's kind and id, the
// blocks held, the difficulty mask and the summed price. Bought grants the
// charts and takes the server's block count; refused and an HTTP failure
// end in the failure animation with the blocks, the catalog and the chart
// locks exactly as before; a slow answer shows the connecting indicator
// at frame 180 and is still waited for.
#include <memory>

#include "kzm-thread.h"
#include "network-loopback.h"
#include "panels/purchase-fixture.h"

namespace musicselect_test {
namespace {

std::unique_ptr<network_testing::LoopbackOnBootedCore> g_loopback;

// The purchase answer's row: its result code and the player's blocks after it.
std::string BuyAnswer(int32_t result, uint32_t blocks, const char *more = "") {
  return "<answer method=\"qn5_buy\"" + std::string(more) + " body=\"{&quot;code&quot;:0,&quot;data&quot;:{" +
         "&quot;result&quot;:" + std::to_string(result) + ",&quot;gamecoin_block&quot;:" + std::to_string(blocks) +
         "}}\"/>";
}

class PurchaseServerTest : public PurchaseTest {
 protected:
  static void SetUpTestSuite() {
    g_loopback = std::make_unique<network_testing::LoopbackOnBootedCore>("purchase-token", "purchase-secret-0123456789");
  }
  static void TearDownTestSuite() { g_loopback.reset(); }
  void SetUp() override {
    PurchaseTest::SetUp();
    ASSERT_TRUE(g_loopback->Ready()) << "the simulated board or the server did not start";
    g_loopback->StartMachine();
    GetPlayerInfoRecord()->entered = 1;
    first_ = g_loopback->server->RequestLog().size();
  }
  // The purchase requests the server logged since the case began.
  std::vector<std::string> Purchases() const {
    std::vector<std::string> found;
    std::vector<std::string> lines = g_loopback->server->RequestLog();
    for (size_t i = first_; i < lines.size(); ++i)
      if (lines[i].find("qn5_buy") != std::string::npos) found.push_back(lines[i]);
    return found;
  }
  // Frames with the machine stepped until the window is idle; the
  // answer comes from the server's own thread meanwhile.
  void RunToIdle() {
    mirt_test::WaitFor([&] {
      OvmServ::Update();
      Frame(window_);
      if (!window_.IsIdle()) kzm_thread_delay(1);
      return window_.IsIdle();
    }, std::chrono::seconds(20));
    ASSERT_TRUE(window_.IsIdle());
  }
  void OpenAndSayYes() {
    window_.Setup(nullptr);
    window_.Open(kSaleMusic, 4);
    while (!window_.IsChoosing()) Frame(window_);
    window_.Decide();
  }

  size_t first_ = 0;
};

TEST_F(PurchaseServerTest, TheServerReceivesOnePurchaseOfTheRecord) {
  ASSERT_TRUE(g_loopback->Answers(BuyAnswer(0, 300)));
  OpenAndSayYes();
  RunToIdle();
  EXPECT_EQ(window_.GetStatus(), kChartPurchaseBought);
  std::vector<std::string> sent = Purchases();
  ASSERT_EQ(sent.size(), 1u);
  // The record's kind and id, no packets, the blocks held, and one item:
  // the record with the mask of difficulties 0, 1 and 4 and their price.
  for (const char *field : {"\"catalog_id\":77", "\"catalog_type\":2", "\"earned_gamecoin_block\":1000",
                            "\"earned_gamecoin_packet\":0", "\"item_id\":[77]", "\"item_type\":[2]",
                            "\"param\":[19]", "\"price\":[700]"})
    EXPECT_NE(sent[0].find(field), std::string::npos) << field << " in " << sent[0];
  EXPECT_EQ(GetPlayerBlocks(), 300u);
  EXPECT_EQ(TakeHoldings().ownership, (std::vector<int32_t>{2, 2, 2, 2}));
}

TEST_F(PurchaseServerTest, ARefusedOrFailedPurchaseTakesNothingAndTellsThePlayer) {
  const struct {
    const char *what;
    std::string rows;
    int32_t status;
  } kCases[] = {
      {"refused", BuyAnswer(1, 5), kChartPurchaseRefused},
      {"HTTP failure", "<answer method=\"qn5_buy\" times=\"0\" http_status=\"500\" body=\"down\"/>", kChartPurchaseFailed},
  };
  for (const auto &c : kCases) {
    g_loopback->StartMachine();
    ASSERT_TRUE(g_loopback->Answers(c.rows)) << c.what;
    Holdings before = TakeHoldings();
    first_ = g_loopback->server->RequestLog().size();
    OpenAndSayYes();
    bool connecting_out = false, success = false;
    mirt_test::WaitFor([&] {
      OvmServ::Update();
      Frame(window_);
      success = success || window_.IsSuccessShown();
      TL2D::CLayer *connect = window_.GetLayer(2);
      connecting_out = connecting_out || (connect && connect->IsVisible() && connect->IsPastLabel("out"));
      if (!window_.IsIdle()) kzm_thread_delay(1);
      return window_.IsIdle();
    }, std::chrono::seconds(30));
    EXPECT_TRUE(window_.IsIdle()) << c.what;
    EXPECT_EQ(window_.GetStatus(), c.status) << c.what;
    EXPECT_TRUE(connecting_out) << c.what << ": the failure animation did not play";
    EXPECT_FALSE(success) << c.what;
    EXPECT_TRUE(TakeHoldings() == before) << c.what;
    EXPECT_FALSE(Purchases().empty()) << c.what;
  }
}

TEST_F(PurchaseServerTest, ASlowAnswerShowsTheConnectingIndicatorAtFrame180) {
  ASSERT_TRUE(g_loopback->Answers(BuyAnswer(0, 300, " delay_ms=\"3000\"")));
  OpenAndSayYes();
  Frame(window_);  // the purchase's first step
  std::vector<bool> shown;
  for (int32_t frame = 0; frame < 183; ++frame) {
    OvmServ::Update();
    Frame(window_);
    shown.push_back(window_.IsConnectingShown());
  }
  ASSERT_EQ(window_.GetStatus(), kChartPurchaseWaiting) << "the answer came before frame 180";
  EXPECT_FALSE(shown[177]);
  EXPECT_TRUE(shown[182]);
  RunToIdle();
  EXPECT_EQ(window_.GetStatus(), kChartPurchaseBought);
}

}  // namespace
}  // namespace musicselect_test
