// The ticket and point windows over the event save's answer: when they
// open, what they count and show, and how long they stand.
#include <gtest/gtest.h>

#include "events/events-fixture.h"
#include "result-answers.h"
#include "result-goods-windows.h"
#include "tl2d-layer.h"

namespace result_events_test {
namespace {

// Plays an event save's answer and the goods stock into the game data, then opens a ticket or
// point window and steps it frame by frame. The answer gives the amounts held and added, the stock
// and the player's exchanged goods decide which part of the point window shows, and the window's
// step number tells the tests where it stands. Answer and Stock have to run before Open.
class GoodsWindowsTest : public EventWindowTest {
 protected:
  void TearDown() override {
    ReadTotalResultAnswer(nullptr);
    EventWindowTest::TearDown();
  }
  static void Answer(int32_t point, int32_t addPoint, int32_t ticket, int32_t addTicket) {
    // The ticket figures are written twice, under the factory info and under ticket_get. The
    // document dies when this function returns, so the windows work from what the read has taken
    // out of it.
    EventAnswer answer("<a><quarn_factory><info>" + S32("current_point", point) + S32("current_ticket", ticket) +
                       S32("add_point", addPoint) + S32("add_ticket", addTicket) + "</info></quarn_factory><ticket_get>" +
                       S32("current_ticket", ticket) + S32("add_ticket", addTicket) + "</ticket_get></a>");
    ReadTotalResultAnswer(answer.top);
  }
  // Goods ids (1..4) in stock; the others sold out.
  static void Stock(std::initializer_list<int32_t> inStock) {
    // Goods left out of the list get no entry at all and count as sold out. Common resets the
    // common data first, so a second call replaces the stock of the first.
    std::string goods;
    for (int32_t id : inStock)
      goods += "<info>" + S32("goods_id", id) + S32("stock_num", 3) + "</info>";
    Common("<quarn_factory><goods>" + goods + "</goods></quarn_factory>");
  }
};

TEST_F(GoodsWindowsTest, NoTicketsAddedDoesNotOpen) {
  // Five tickets are held but none added, and the added number is what decides.
  Answer(0, 0, 5, 0);
  CTotalResultTicketGetWindow window;
  ASSERT_TRUE(window.Create(60));
  window.Open();
  Frame(window);
  Frame(window);
  EXPECT_TRUE(window.IsClosed());
  EXPECT_FALSE(window.GetLayer()->IsVisible());
}

TEST_F(GoodsWindowsTest, PointsCountUpOverThirtyFrames) {
  Answer(1200, 40, 0, 0);
  Stock({1});
  CTotalResultVpGetWindow window;
  ASSERT_TRUE(window.Create(60));
  window.Open();
  RunUntil(window, [&] { return window.GetStep() == 1; });
  // Until the count begins the counter shows the old total; the 40 added points come on top only
  // in step 2.
  EXPECT_EQ(window.GetCounter(0).GetValue(), 1200);
  RunUntil(window, [&] { return window.GetStep() == 2; });
  int32_t frames = RunUntil(window, [&] { return window.GetCounter(0).IsDone(); });
  // The counter's whole steps: one point a frame over 30 frames' time.
  EXPECT_GE(frames + 1, kGoodsCountFrames);
  // 40 points over 30 frames is 1 a frame in whole numbers, so the count may take up to 40 frames.
  // The + 1 counts the frame that entered step 2.
  EXPECT_LE(frames + 1, 40);
  EXPECT_EQ(window.GetCounter(0).GetValue(), 1240);
  EXPECT_EQ(window.GetCounter(1).GetValue(), 40);
  EXPECT_EQ(window.GetDigits(1)->GetValue(), 40.0f);
}

TEST_F(GoodsWindowsTest, GoodsStatesAndWhichPartShows) {
  struct Case {
    std::initializer_list<int32_t> inStock;
    std::vector<int32_t> exchanged;
    int32_t states[kGoodsCount];
    bool points, tickets, opens;
  } cases[] = {
      {{4}, {}, {kGoodsSoldOut, kGoodsSoldOut, kGoodsSoldOut, kGoodsInStock}, false, true, true},
      {{1, 4}, {1}, {kGoodsExchanged, kGoodsSoldOut, kGoodsSoldOut, kGoodsInStock}, false, true, true},
      {{2}, {}, {kGoodsSoldOut, kGoodsInStock, kGoodsSoldOut, kGoodsSoldOut}, true, false, true},
      {{}, {}, {kGoodsSoldOut, kGoodsSoldOut, kGoodsSoldOut, kGoodsSoldOut}, false, false, false},
  };
  Answer(1200, 40, 3, 1);
  for (const Case &c : cases) {
    Stock(c.inStock);
    // Exchanged goods come from the player's record and not from the stock, so each row sets both.
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->factory_goods = c.exchanged;
    CTotalResultVpGetWindow window;
    ASSERT_TRUE(window.Create(60));
    window.Open();
    Frame(window);
    Frame(window);
    for (int32_t g = 0; g < kGoodsCount; ++g) EXPECT_EQ(window.GetGoodsState(g), c.states[g]) << g;
    EXPECT_EQ(window.IsPointGoodsInStock(), c.points);
    EXPECT_EQ(window.IsTicketGoodsInStock(), c.tickets);
    EXPECT_EQ(window.IsClosed(), !c.opens);
  }
}

// Without input the window stands 600 frames after the count; START in
// that step closes it at once (after its out and pause).
TEST_F(GoodsWindowsTest, StandsSixHundredFramesOrUntilStart) {
  Answer(0, 0, 5, 2);
  // The round without a press comes first, while no script drives the inputs.
  for (bool press : {false, true}) {
    CTotalResultTicketGetWindow window;
    ASSERT_TRUE(window.Create(60));
    window.Open();
    RunUntil(window, [&] { return window.GetStep() == 3; });
    if (press) {
      // The script starts only once step 3 is reached, so its frame 0 is the first frame of the
      // standing.
      Script("0 button 3 down\n1 button 3 up\n");
    }
    int32_t standing = RunUntil(window, [&] { return window.GetStep() != 3; });
    // 5 tickets held and 2 added.
    EXPECT_EQ(window.GetCounter(0).GetValue(), 7);
    if (press) {
      EXPECT_LE(standing, 2);
    } else {
      EXPECT_EQ(standing, kGoodsHoldFrames + 1);
    }
    RunUntil(window, [&] { return window.IsClosed(); });
    EXPECT_TRUE(window.IsClosed());
  }
}

TEST_F(GoodsWindowsTest, AGuestSeesNothingWhateverTheAnswerHeld) {
  // These amounts and this stock would open both windows for an entered player, so it is the guest
  // alone that keeps them closed.
  Answer(1200, 40, 3, 2);
  Stock({1, 4});
  Enter(false);
  CTotalResultTicketGetWindow tickets;
  CTotalResultVpGetWindow points;
  ASSERT_TRUE(tickets.Create(60));
  ASSERT_TRUE(points.Create(60));
  tickets.Open();
  points.Open();
  Frame(tickets);
  Frame(tickets);
  Frame(points);
  Frame(points);
  EXPECT_TRUE(tickets.IsClosed());
  EXPECT_TRUE(points.IsClosed());
}

}  // namespace
}  // namespace result_events_test
