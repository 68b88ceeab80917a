// The campaign lottery's answer reader and outcome rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "result-campaign-lottery.h"

namespace {

// Writes draws out as the XML of a service answer, parses it with the property library and hands
// the answer node to the lottery's reader. The reader fills a table that the counting, summing and
// card-listing calls use without being passed it, so a test reads first and asks afterwards. The
// table is cleared after each test to keep its draws from reaching the next one.
struct Draw {
  int lot, jackpot, appeal, packet, block;
};

class CampaignLotteryTest : public testing::Test {
 protected:
  void TearDown() override { ClearCampaignLotteryTable(); }
  // An answer of the draws under the campaign node.
  void Read(const std::vector<Draw> &draws) {
    std::string xml = std::string("<answer><") + kCampaignLotteryNode + ">";
    for (const Draw &d : draws) {
      auto field = [](const char *name, int value) {
        return std::string("<") + name + " __type=\"s32\">" + std::to_string(value) + "</" + name + ">";
      };
      xml += "<info>" + field("lot_id", d.lot) + field("result", 1) + field("jackpot_id", d.jackpot) +
             field("appeal_id", d.appeal) + field("packet", d.packet) + field("block", d.block) + "</info>";
    }
    xml += std::string("</") + kCampaignLotteryNode + "></answer>";
    // The 64-bit elements keep the parser's buffer aligned to 8 bytes; 65536 / 8 = 8192 of them
    // make up the 64 KiB passed as its size.
    std::vector<uint64_t> memory((1u << 16) / 8);
    property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(prop, nullptr);
    ReadCampaignLotteryAnswer(property_search(prop, nullptr, "/answer"));
    property_destroy(prop);
  }
  std::vector<int32_t> Cards() {
    int32_t cards[kCampaignDraws];
    ListCampaignAppealCards(cards);
    return {cards, cards + kCampaignDraws};
  }

  kzm_test::booted_core core_;
};

TEST_F(CampaignLotteryTest, AnEmptyTableHasNoDrawsNoPointsAndNoCards) {
  Read({});
  EXPECT_EQ(CountCampaignDraws(), 0);
  // Starting at -1 proves that the sums are written even with nothing to add.
  int32_t packets = -1, blocks = -1;
  SumCampaignPoints(&packets, &blocks);
  EXPECT_EQ(packets, 0);
  EXPECT_EQ(blocks, 0);
  EXPECT_EQ(Cards(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(CampaignLotteryTest, OutcomesInTheirOrderOfPrecedence) {
  // The last four numbers decide: 1, 7, 5, 5 is a jackpot, without the 1 the 7 wins, and either 5
  // alone still gives points. Negative values count as nothing won.
  struct Case {
    CampaignDraw draw;
    CampaignOutcome outcome;
  } cases[] = {{{1, 0, 1, 7, 5, 5}, CampaignOutcome::kJackpot},
               {{1, 0, 0, 7, 5, 5}, CampaignOutcome::kAppealCard},
               {{1, 0, 0, 0, 0, 5}, CampaignOutcome::kPoints},
               {{1, 0, 0, 0, 5, 0}, CampaignOutcome::kPoints},
               {{1, 0, 0, 0, 0, 0}, CampaignOutcome::kBlank},
               {{1, 0, -1, -1, -5, 0}, CampaignOutcome::kBlank}};
  for (const Case &c : cases) EXPECT_EQ(GetCampaignOutcome(c.draw), c.outcome);
}

TEST_F(CampaignLotteryTest, AJackpotGivesTheFourFixedCardsWhateverTheDrawsHold) {
  // The jackpot is in the second draw, and the first draw's appeal card 12 is not listed.
  Read({{1, 0, 12, 0, 0}, {2, 1, 0, 0, 0}, {3, 0, 0, 10, 0}});
  EXPECT_EQ(CountCampaignDraws(), 3);
  EXPECT_EQ(Cards(), (std::vector<int32_t>{3585, 3586, 3587, 3588}));
}

TEST_F(CampaignLotteryTest, PointsAddOverTheDrawnDrawsAndCardsKeepTheirOrder) {
  // The fifth draw is beyond the table; the fourth, undrawn, ends it.
  Read({{1, 0, 0, 30, 2}, {2, 0, 41, 0, 0}, {3, 0, 0, 0, 0}, {0, 0, 0, 99, 99}, {5, 0, 0, 99, 99}});
  EXPECT_EQ(CountCampaignDraws(), 3);
  int32_t packets = 0, blocks = 0;
  SumCampaignPoints(&packets, &blocks);
  EXPECT_EQ(packets, 30);
  EXPECT_EQ(blocks, 2);
  // Card 41 comes from the second draw but takes the first place: draws without a card leave no
  // gap.
  EXPECT_EQ(Cards(), (std::vector<int32_t>{41, 0, 0, 0}));
  Read({{1, 0, 0, 30, 2}, {2, 0, 0, 12, 0}, {3, 0, 0, 0, 8}, {4, 0, 0, 0, 0}});
  // The variables still hold 30 and 2; the sums replace them, 30 + 12 = 42 and 2 + 8 = 10.
  SumCampaignPoints(&packets, &blocks);
  EXPECT_EQ(packets, 42);
  EXPECT_EQ(blocks, 10);
}

TEST_F(CampaignLotteryTest, AnotherAnswerReplacesTheTable) {
  Read({{1, 0, 0, 30, 2}, {2, 0, 0, 30, 2}});
  Read({{1, 0, 0, 0, 0}});
  EXPECT_EQ(CountCampaignDraws(), 1);
  EXPECT_EQ(GetCampaignLotteryTable()->draws[1].lot_id, 0);
}

}  // namespace
