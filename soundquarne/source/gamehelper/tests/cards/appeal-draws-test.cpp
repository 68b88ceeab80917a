// The station's appeal-card draws: which cards the pool walk gives, the
// override items, the counts, the batch of the result screen, the
// purchase through the request stand-in and the station texts.
#include <gtest/gtest.h>

#include <set>

#include "cards/cards-fixture.h"
#include "gamedata-readers.h"
#include "gamehelper-appeal-draw.h"

namespace gamedata_test {
namespace {

class AppealDrawsTest : public CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    Today(20190401);
    // Generator 1: 4001 (rarity 3), 4002 (rarity 0), 4003 (tomorrow), 4004
    // (rarity 6), 4005 (rarity 5); generator 2: 4006 alone; generator 3:
    // only 4007, out next year.
    LoadAppealCards({{4001, 20190101, 3, 0b001}, {4002, 20190101, 0, 0b001}, {4003, 20190402, 3, 0b001},
                     {4004, 20190101, 6, 0b001}, {4005, 20190101, 5, 0b001}, {4006, 20190101, 5, 0b010},
                     {4007, 20200101, 5, 0b100}});
  }
  void TearDown() override {
    SetBuyRequestHooks(nullptr);
    CardsTest::TearDown();
  }
  static std::set<int32_t> Drawn(int32_t generator, int n = 300) {
    std::set<int32_t> cards;
    for (int i = 0; i < n; ++i) cards.insert(DrawAppealCard(generator));
    return cards;
  }
  static void Overrides(std::initializer_list<std::pair<const char *, const char *>> entries) {
    std::vector<TestExtend> list;
    uint32_t id = 1;
    for (const auto &e : entries) list.push_back({2, id++, {1}, {e.first, e.second}});
    Common(Entries(list));
  }
};

TEST_F(AppealDrawsTest, WhichCardsTheWalkGives) {
  Overrides({{"Weights", "50:4002 20:4004"}});  // rarity 0 stays out whatever its weight
  EXPECT_EQ(UpdateAppealDrawStats(), 4);  // 4001, 4004, 4005, 4006
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4004, 4005}));
  Own(1, 4004);
  Own(1, 4005);
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4005}));  // an owned 6 is skipped, a 5 is not
  Today(20190402);
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4003, 4005}));  // tomorrow has come
  EXPECT_EQ(Drawn(3), (std::set<int32_t>{kNoAppealCard}));  // one full walk, then no card
  EXPECT_EQ(DrawAppealCard(0), kNoAppealCard);
  EXPECT_EQ(DrawAppealCardForGenerator(6), kNoAppealCard);

  int32_t peeked[kPeekCount];
  PeekAppealCards(1, peeked);
  EXPECT_EQ(DrawAppealCard(1), peeked[0]);  // the peek left the cursor
  EXPECT_EQ(DrawAppealCard(1), peeked[1]);
}

TEST_F(AppealDrawsTest, SettingsAndCounts) {
  EXPECT_EQ(GetAppealCardWeight(4001), 1);
  EXPECT_EQ(GetAppealCardWeight(4005), 10);
  EXPECT_EQ(GetAppealCardWeight(9999), 0);
  Overrides({{"Plain", "4001"}, {"Marked", "x 3:2/9@1001-4006,7:4007"}});
  int32_t weight = 0, rarity = 0, bits = 0;
  ASSERT_TRUE(FindAppealDrawItem(4001, &weight, &rarity, &bits));  // the first entry's item
  EXPECT_EQ(std::vector<int32_t>({weight, rarity, bits}), std::vector<int32_t>({10, 3, 0b001}));
  ASSERT_TRUE(FindAppealDrawItem(4005, &weight, &rarity, &bits));
  EXPECT_EQ(std::vector<int32_t>({weight, rarity, bits}), std::vector<int32_t>({3, 2, 9}));
  EXPECT_TRUE(IsAppealCardInGenerator(4005, 4));  // bits 9: generators 1 and 4
  EXPECT_EQ(GetAppealCardWeight(4007), 7);
  EXPECT_FALSE(FindAppealDrawItem(9999, &weight, &rarity, &bits));
  EXPECT_STREQ(GetMarkedDrawTitle(), "Marked");
  EXPECT_TRUE(HasDrawItemForGenerator4());  // row 4 is generator 4
  EXPECT_TRUE(HasDrawItemForRows012());
  EXPECT_FALSE(HasDrawItemForRow(5));

  UpdateAppealDrawStats();
  Own(1, 4001);
  UpdateAppealDrawStats();
  EXPECT_EQ(GetAvailableCardCount(1), 5);  // 4001, 4002..4006 by their override bits less 4003
  EXPECT_EQ(GetOwnedCardCount(1), 1);
  EXPECT_EQ(GetAvailableCardCount(6), 0);
  EXPECT_EQ(GetGeneratorOfRow(3), 5);
  EXPECT_EQ(GetGeneratorOfRow(5), -1);
}

TEST_F(AppealDrawsTest, ThePoolFollowsTheTitlesTheWeightsAndTheCardList) {
  Overrides({{"Spring", "0:4005"}});
  UpdateAppealDrawStats();
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4004}));
  Overrides({{"Spring", "5:4005"}});  // the same title, the card weighed again
  UpdateAppealDrawStats();
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4004, 4005}));
  Overrides({{"Summer", "0:4005"}});
  UpdateAppealDrawStats();
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4004}));
  // A new card list under the same overrides.
  LoadAppealCards({{4001, 20190101, 3, 0b001}, {4005, 20190101, 5, 0b001}, {4008, 20190101, 3, 0b001}});
  UpdateAppealDrawStats();
  EXPECT_EQ(Drawn(1), (std::set<int32_t>{4001, 4008}));
}

TEST_F(AppealDrawsTest, AnUnchangedPoolKeepsItsWalk) {
  UpdateAppealDrawStats();
  DrawAppealCard(1);
  int32_t peeked[kPeekCount];
  PeekAppealCards(1, peeked);
  UpdateAppealDrawStats();
  for (int32_t i = 0; i < kPeekCount; ++i) ASSERT_EQ(DrawAppealCard(1), peeked[i]) << i;
}

TEST_F(AppealDrawsTest, Batches) {
  UpdateAppealDrawStats();
  DrawAppealCardBatch(2, 2, false);  // one card: the duplicate stays after 10 redraws
  EXPECT_EQ(GetBatchCount(), 2);
  EXPECT_EQ(GetBatchGenerator(), 2);
  EXPECT_EQ(GetBatchCard(0), 4006);
  EXPECT_EQ(GetBatchCard(1), 4006);
  DrawAppealCardBatch(3, 5, false);  // nothing available
  EXPECT_EQ(GetBatchCount(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(GetBatchCard(i), 0);
  DrawAppealCardBatch(1, 3, false);
  std::set<int32_t> cards = {GetBatchCard(0), GetBatchCard(1), GetBatchCard(2)};
  EXPECT_EQ(cards, (std::set<int32_t>{4001, 4004, 4005}));
  DrawAppealCardBatch(1, 100, true);
  EXPECT_EQ(GetBatchCount(), 64);
  EXPECT_EQ(GetBatchCard(-3), GetBatchCard(0));
  EXPECT_EQ(GetBatchCard(200), 0);  // beyond the 64 positions
  DrawAppealCardBatch(1, -2, true);
  EXPECT_EQ(GetBatchCount(), 0);
}

// The request machine as the purchase meets it: the record as queued, then
// the answer the test gives.
BuyRecord g_buy_record;
bool g_buy_sent;
int32_t g_buy_state = kRequestFailed;
BuyAnswer g_buy_answer;

bool QueueBuy(const BuyRecord *record) {
  g_buy_record = *record;
  g_buy_sent = true;
  g_buy_state = kRequestRunning;
  return true;
}

void AnswerBuy(property_node answer) {
  int8_t result = -1;
  ReadPropertyS8(nullptr, answer, "result", &result);
  g_buy_answer.result = result;
  ReadPropertyU32(nullptr, answer, "gamecoin_packet", &g_buy_answer.packets);
  ReadPropertyU32(nullptr, answer, "gamecoin_block", &g_buy_answer.blocks);
  g_buy_state = kRequestDone;
}

TEST_F(AppealDrawsTest, Purchases) {
  CatalogEntry *price = GetCatalogInfoGameData()->AppendEntry(1);
  price->id = 2;  // row 1
  price->SetPrice(120);
  static const BuyRequestHooks hooks = {QueueBuy, [] { return g_buy_state; },
                                        []() -> const BuyAnswer * { return &g_buy_answer; }};
  SetBuyRequestHooks(&hooks);
  network_testing::AnswerDocument answer(Demo("buy.xml"));
  ASSERT_NE(answer.top, nullptr);
  Enter(true);
  int32_t ids[30] = {4006, 9999};
  int32_t state = 0;
  StartAppealCardPurchase(1, ids, 0);
  StartAppealCardPurchase(1, ids, 30);
  StartAppealCardPurchase(1, nullptr, 1);
  EXPECT_FALSE(g_buy_sent);
  EXPECT_TRUE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseFailed);  // nothing started, and nothing reads as paid

  StartAppealCardPurchase(1, ids, 1);
  ASSERT_TRUE(g_buy_sent);
  const BuyRecord *sent = &g_buy_record;
  EXPECT_EQ(sent->catalogType, 1);
  EXPECT_EQ(sent->catalogId, 2);
  EXPECT_EQ(sent->itemCount, 1);
  EXPECT_EQ(std::vector<int32_t>({sent->itemTypes[0], sent->itemIds[0], sent->itemParams[0], sent->itemPrices[0]}),
            std::vector<int32_t>({1, 4006, 1, 120}));
  EXPECT_FALSE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseRunning);
  AnswerBuy(answer.top);
  EXPECT_TRUE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseDone);
  EXPECT_EQ(GetPlayerPackets(), 900u);
  // A submission refused after a paid one does not read as paid.
  StartAppealCardPurchase(1, ids, 30);
  EXPECT_TRUE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseFailed);

  StartAppealCardPurchase(1, ids, 2);
  EXPECT_EQ(g_buy_record.itemIds[1], kNoAppealCard);  // no such card
  g_buy_state = kRequestFailed;
  EXPECT_TRUE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseFailed);

  SetBuyRequestHooks(nullptr);  // no request machine: the purchase fails
  StartAppealCardPurchase(1, ids, 1);
  EXPECT_TRUE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseFailed);

  Enter(false);  // a guest pays from the packets earned in this credit
  SetPlayerPackets(0);
  AddPlayerPackets(500, false);
  StartAppealCardPurchase(1, ids, 3);
  EXPECT_TRUE(PollAppealCardPurchase(&state));
  EXPECT_EQ(state, kPurchaseDone);
  EXPECT_EQ(AddPlayerPackets(0, false), 140u);
}

TEST_F(AppealDrawsTest, StationTextsAndNotices) {
  Common(Entries({{1, 1, {4, 0, 0}, {"", "Welcome"}}, {1, 2, {4, 0, 1}, {"", "Second"}}, {1, 3, {5}, {"", "No"}}}));
  LoadStationTexts();
  ASSERT_EQ(GetStationTextCount(), 2);
  EXPECT_EQ(GetStationText(2), nullptr);
  EXPECT_EQ(GetStationText(-1), nullptr);
  EXPECT_FALSE(HasPolicyBreakNotice());
  EXPECT_FALSE(IsStationVisited());
  SetStationVisited();
  EXPECT_TRUE(IsStationVisited());
}

}  // namespace
}  // namespace gamedata_test
