/*
 * Tests the messages the device sends by itself, from queuing through sending, resending and
 * answering to the retry queue. A test queues a message, runs cycles of 10 ms, picks the written
 * frames by id and answers them, mostly with the sequence number read from the frame. Timing is
 * checked as exact cycle counts. A message that is refused or never answered leaves the in-flight
 * list, and the kinds that are kept wait in a retry queue until the link and the server are both
 * up.
 */
#include <gtest/gtest.h>

#include <set>

#include "device-fixture.h"

namespace mirt_test {
namespace {

// Payload byte k of a written frame (not of id 255).
uint8_t P(const Bytes &frame, int k) { return frame[5 + k]; }

constexpr int kCoinCount = 21;  // sequence, 20 id bytes, then the count

class Senders : public DeviceTest {
 protected:
  // Cycles until a frame of `id` is written, at most `limit`; the number
  // of cycles it took, or -1.
  int CyclesUntil(uint8_t id, int limit, std::vector<Bytes> *frames = nullptr) {
    // Counting starts at 1, so a result of 300 means the frame left in the 300th cycle, three
    // seconds on. The frames vector is filled only on success and keeps its old content when the
    // result is -1.
    for (int i = 1; i <= limit; ++i) {
      Cycle();
      std::vector<Bytes> written = Written(id);
      if (!written.empty()) {
        if (frames) *frames = written;
        return i;
      }
    }
    return -1;
  }
};

TEST_F(Senders, CoinsWithinThreeSecondsTravelAsOneMessage) {
  device->addCoin.QueueCoins(1, 3, 1);
  Cycle(100);
  // Joining the waiting message also restarts its three seconds. Counted from the first coins, the
  // frame would leave after 200 more cycles, not the 300 expected below.
  device->addCoin.QueueCoins(1, 2, 1);
  // A different kind is a message of its own.
  device->addCoin.QueueCoins(1, 1, 2);
  std::vector<Bytes> frames;
  EXPECT_EQ(CyclesUntil(104, 400, &frames), 300);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(P(frames[0], kCoinCount), 5);
  EXPECT_EQ(P(frames[0], kCoinCount + 2), 1);
  EXPECT_EQ(P(frames[1], kCoinCount), 1);
  EXPECT_EQ(P(frames[1], kCoinCount + 2), 2);
}

struct ChunkCase {
  int count;
  std::vector<int> frames;
};

void PrintTo(const ChunkCase &c, std::ostream *out) { *out << c.count << " coins"; }

class CoinChunks : public Senders, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(CoinChunks, LargeCountsGoInFramesOf255WithTheirOwnNumbers) {
  // The store counts positions from 0 and the queue calls from 1, so both lines mean the same
  // player. 300 does not fit the one-byte field, which is why 255 is expected.
  device->store.playerCoins.Set(0, 300);
  device->addCoin.QueueCoins(1, GetParam().count, 7);
  std::vector<Bytes> frames;
  ASSERT_GT(CyclesUntil(104, 400, &frames), 0);
  std::vector<int> counts;
  std::set<int> sequences;
  for (const Bytes &frame : frames) {
    ASSERT_EQ(frame.size(), 24u + 7u);
    counts.push_back(P(frame, kCoinCount));
    sequences.insert(P(frame, 0));
    EXPECT_EQ(P(frame, kCoinCount + 1), 255) << "the position's coins, clamped";
  }
  EXPECT_EQ(counts, GetParam().frames);
  EXPECT_EQ(sequences.size(), frames.size());
}

// 510 and 255 divide evenly and must not be followed by a frame of zero coins; 256 needs a second
// frame for a single coin.
INSTANTIATE_TEST_SUITE_P(Coins, CoinChunks,
                         ::testing::Values(ChunkCase{600, {255, 255, 90}}, ChunkCase{510, {255, 255}},
                                           ChunkCase{255, {255}}, ChunkCase{256, {255, 1}}));

TEST_F(Senders, GiftsAndTicketsAboveOneFrameAreNotLost) {
  device->awardGift.QueueGift(1, 300);
  device->printTicket.QueueTickets(1, 70000, 1);
  Cycle();
  std::vector<Bytes> gifts = Written(109);
  ASSERT_EQ(gifts.size(), 2u);
  EXPECT_EQ(P(gifts[0], 21), 255);
  EXPECT_EQ(P(gifts[1], 21), 45);
  EXPECT_NE(P(gifts[0], 0), P(gifts[1], 0));
  std::vector<Bytes> tickets;
  ASSERT_GT(CyclesUntil(108, 600, &tickets), 0);
  ASSERT_EQ(tickets.size(), 2u);
  // The ticket count has two bytes, low byte first, so a frame carries at most 65535 and the
  // second one takes the remaining 4465.
  EXPECT_EQ(P(tickets[0], 22) | P(tickets[0], 23) << 8, 65535);
  EXPECT_EQ(P(tickets[1], 22) | P(tickets[1], 23) << 8, 70000 - 65535);
  EXPECT_EQ(P(tickets[1], 21), 1);
}

TEST_F(Senders, WrongSequenceIsResentThenKeptForRetry) {
  device->addCoin.QueueCoins(1, 4, 1);
  std::vector<Bytes> frames;
  ASSERT_EQ(CyclesUntil(104, 400, &frames), 300);
  uint8_t seq = P(frames[0], 0);
  Answer(104, 1, {(uint8_t)(seq + 1)});
  EXPECT_EQ(device->addCoin.InFlightCount(), 1u);
  // The cycle that sends also counts its first 10 ms.
  EXPECT_EQ(CyclesUntil(104, 600, &frames), 499);
  EXPECT_EQ(P(frames[0], 0), seq) << "a resend keeps its number";
  EXPECT_EQ(CyclesUntil(104, 600), 500);
  // The message has now been sent three times. The 600 cycles cover the last wait of 500, after
  // which it is not sent again but moves from the in-flight list to the retry queue.
  EXPECT_EQ(CyclesUntil(104, 600), -1);
  EXPECT_EQ(device->addCoin.InFlightCount(), 0u);
  ASSERT_EQ(device->addCoin.RetryCount(), 1u);
  // More coins given up for the same player merge into the retry entry.
  device->addCoin.QueueCoins(1, 2, 1);
  ASSERT_EQ(CyclesUntil(104, 400, &frames), 300);
  Answer(104, 1, {P(frames[0], 0)}, 0x01);
  ASSERT_EQ(device->addCoin.RetryCount(), 1u);
  // The 4 coins given up earlier and the 2 refused now form one entry.
  EXPECT_EQ(device->addCoin.Retry()[0]->value, 6);

  // Once the board and the server are there, the retry queue goes out with
  // new numbers, and the right answer ends it.
  uint8_t refused = P(frames[0], 0);
  LinkUp();
  Cycle();
  std::vector<Bytes> again = Written(104);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(P(again[0], kCoinCount), 6);
  EXPECT_NE(P(again[0], 0), refused);
  EXPECT_EQ(device->addCoin.RetryCount(), 0u);
  Answer(104, 1, {P(again[0], 0)});
  EXPECT_EQ(device->addCoin.InFlightCount(), 0u);
}

TEST_F(Senders, RetryQueueGoesOutOnlyWhileInCommunicationAndServerConnected) {
  device->awardGift.QueueGift(1, 2);
  Cycle();
  std::vector<Bytes> first = Written(109);
  ASSERT_EQ(first.size(), 1u);
  Answer(109, 1, {}, 0x02);
  ASSERT_EQ(device->awardGift.RetryCount(), 1u);
  LinkUp(1);
  EXPECT_TRUE(device->zlb.InComm());
  EXPECT_FALSE(device->zlb.ServerConnected());
  Cycle(10);
  EXPECT_TRUE(Written(109).empty());
  Answer(105, 0, {0});  // no link message in flight: changes nothing
  EXPECT_FALSE(device->zlb.ServerConnected());
  std::vector<Bytes> links;
  // With the server not connected the link message keeps going out; its answer with payload byte 0
  // sets the flag, and the next cycle releases the gift.
  ASSERT_GT(CyclesUntil(105, 300, &links), 0);
  Answer(105, 0, {0});
  EXPECT_TRUE(device->zlb.ServerConnected());
  Cycle();
  std::vector<Bytes> again = Written(109);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(P(again[0], 0), P(first[0], 0));
  EXPECT_EQ(P(again[0], 21), 2);
  Answer(109, 1, {P(again[0], 0)});
  EXPECT_EQ(device->awardGift.InFlightCount(), 0u);
}

TEST_F(Senders, LatestFaultCodeIsKept) {
  const uint8_t first[] = {'E', '1'}, second[] = {'E', '2', '2'};
  device->store.ReplaceFaultCode(first, 2);
  device->fault.QueueFault();
  Cycle(1500);
  // The sends fall in cycles 1, 500 and 1000, and in cycle 1500 the message is given up. The retry
  // queue therefore already holds the first code when the second is queued.
  EXPECT_EQ(Written(103).size(), 3u);
  device->store.ReplaceFaultCode(second, 3);
  device->fault.QueueFault();
  Cycle(1500);
  EXPECT_EQ(Written(103).size(), 3u);
  // The second code replaces the first instead of joining it, so one entry is left.
  ASSERT_EQ(device->fault.RetryCount(), 1u);
  EXPECT_EQ(device->fault.Retry()[0]->data, Bytes(second, second + 3));
}

TEST_F(Senders, LinkFlagsDropWhenTheLinkMessageGoesUnanswered) {
  device->zlb.Enable();
  EXPECT_EQ(CyclesUntil(105, 300), 200);
  Answer(105, 0, {0});
  EXPECT_TRUE(device->zlb.InComm());
  EXPECT_TRUE(device->zlb.ServerConnected());
  EXPECT_EQ(CyclesUntil(105, 300), 200) << "2 s after the answer";
  EXPECT_EQ(CyclesUntil(105, 300), 99) << "the sending cycle counts too";
  EXPECT_EQ(CyclesUntil(105, 300), 100);
  EXPECT_TRUE(device->zlb.InComm());
  // Counting the first unanswered send as cycle 1, the repeats came in cycles 100 and 200. This
  // reaches cycle 299, the last one in which the flags still hold.
  Cycle(99);
  EXPECT_TRUE(device->zlb.InComm());
  Cycle();
  EXPECT_FALSE(device->zlb.InComm()) << "300 cycles after the first send";
  EXPECT_FALSE(device->zlb.ServerConnected());
  EXPECT_EQ(CyclesUntil(105, 300), 200);
}

TEST_F(Senders, ScoreOnAClosedLinkIsGivenUpAfterFiveSeconds) {
  device->link.Close();
  device->score.QueueScore(1, 1234);
  Cycle();
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(device->score.InFlightCount(), 1u);
  // Together with the cycle above this makes 500 cycles, the five seconds. The message counts as
  // in flight although the closed link let nothing out.
  Cycle(499);
  EXPECT_EQ(device->score.InFlightCount(), 0u);
  EXPECT_TRUE(Written().empty());
}

TEST_F(Senders, FrameLayoutsOfTheKinds) {
  const uint8_t id[20] = {'P', 'L', 'A', 'Y', 'E', 'R'};
  device->store.SetPlayerId(1, id);
  device->gameOver.QueueResult(1, 2, 0x12345);
  device->levelOver.QueueResult(1, 0, 7);
  device->gameMode.QueueMode(1, 2);
  device->applyAward.QueueApply(1);
  device->machState.QueueState();
  device->machParams.QueueParams();
  Cycle();
  // The order on the wire is not the order of queuing: the state was queued before the parameters,
  // yet its id 117 leaves after their 113.
  std::vector<Bytes> frames = Written();
  ASSERT_EQ(frames.size(), 6u);
  Bytes idBytes(id, id + 20);
  auto at = [](const Bytes &f, int from, int n) { return Bytes(f.begin() + 5 + from, f.begin() + 5 + from + n); };
  EXPECT_EQ(frames[0][3], 101);
  EXPECT_EQ(frames[0][1], 0x40);
  EXPECT_EQ(at(frames[0], 1, 20), idBytes);
  // The queued 2 travels as 3, one higher, and of 0x12345 only the low 16 bits fit, low byte
  // first. In the next frame the same fields start at byte 20 instead of 21, because it carries no
  // sequence number.
  EXPECT_EQ(at(frames[0], 21, 3), (Bytes{3, 0x45, 0x23}));
  EXPECT_EQ(frames[1][3], 106);
  EXPECT_EQ(at(frames[1], 20, 3), (Bytes{1, 7, 0}));
  EXPECT_EQ(frames[2][3], 107);
  EXPECT_EQ(frames[2][4], 21);
  EXPECT_EQ(frames[3][3], 111);
  EXPECT_EQ(frames[3][1], 0x00);
  EXPECT_EQ(frames[3][4], 20);
  EXPECT_EQ(frames[4][3], 113);
  EXPECT_EQ(frames[4][4], 24);
  EXPECT_EQ(frames[5][3], 117);
  EXPECT_EQ(at(frames[5], 0, 1), Bytes{1});

  // The game-over answer must name its sequence number; the others go by
  // position.
  Answer(101, 1, {(uint8_t)(P(frames[0], 0) + 1)});
  EXPECT_EQ(device->gameOver.InFlightCount(), 1u);
  Answer(101, 1, {P(frames[0], 0)});
  EXPECT_EQ(device->gameOver.InFlightCount(), 0u);
  Answer(106, 1, {}, 0x01);
  Answer(117, 0);
  EXPECT_EQ(device->levelOver.InFlightCount() + device->machState.InFlightCount(), 0u);
  Answer(113, 0, {}, 0x03);
  EXPECT_EQ(device->machParams.RetryCount(), 1u);
}

// The callback has no context argument, so its values reach the test through this global.
int64_t g_prize[3];
void OnPrize(int index, int result, int value) {
  g_prize[0] = index;
  g_prize[1] = result;
  g_prize[2] = value;
}

TEST_F(Senders, WinPrizeAnswerReachesTheGame) {
  device->applyAward.winPrize.store(OnPrize);
  device->applyAward.QueueApply(1);
  Cycle();
  // The first byte is the result; 0x10 and 0x27 are the value 0x2710, low byte first, which is
  // 10000. Position 1 arrives in the game as index 0.
  Answer(111, 1, {2, 0x10, 0x27});
  EXPECT_EQ(g_prize[0], 0);
  EXPECT_EQ(g_prize[1], 2);
  EXPECT_EQ(g_prize[2], 10000);
  EXPECT_EQ(device->applyAward.InFlightCount(), 0u);
}

TEST(Sequence, NumbersRunFromZeroThenOneTo255) {
  mirt::DeviceDataStore store;
  EXPECT_EQ(store.NextSequence(), 0);
  for (int n = 1; n <= 255; ++n) ASSERT_EQ(store.NextSequence(), n);
  // After 255 the count goes on with 1, as 0 tells the other side to forget its history.
  EXPECT_EQ(store.NextSequence(), 1);
}

TEST(Sequence, BoardHistoryForgetsOnZeroAndKeepsFifty) {
  mirt::DeviceDataStore store;
  for (int n = 1; n <= 50; ++n) ASSERT_TRUE(store.IsNewBoardSeq(n));
  EXPECT_FALSE(store.IsNewBoardSeq(7));
  // The history is full with 1 to 50, so 51 pushes out 1, which then counts as new again.
  EXPECT_TRUE(store.IsNewBoardSeq(51));
  EXPECT_TRUE(store.IsNewBoardSeq(1)) << "the oldest was dropped";
  EXPECT_TRUE(store.IsNewBoardSeq(0));
  // 7 was still among the last fifty numbers; it passes as new only because the 0 before it
  // cleared the history.
  EXPECT_TRUE(store.IsNewBoardSeq(7));
}

}  // namespace
}  // namespace mirt_test
