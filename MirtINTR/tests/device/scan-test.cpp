#include <gtest/gtest.h>

#include <atomic>

#include "MirtINTR.h"
#include "board-sim-client.h"

namespace mirt_test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr long kSimSlack = 150;
const Bytes kHello = {0x53, 0x00, 0x00, 0x69, 0x00, 0x69, 0x59};

std::vector<SimEvent> On(const std::vector<SimEvent> &events, int port, const std::string &what) {
  std::vector<SimEvent> found;
  for (const SimEvent &event : events)
    if (event.port == port && event.what == what) found.push_back(event);
  return found;
}

TEST(Scan, FindsTheBoardOnTheThirdPortAndFollowsItsAnswers) {
  BoardSim sim(
      "ports 3\nboard 3\nanswer 105 01\ntime 1700000000000\n"
      "qr 1 https://example.test/1\nqr 2 https://example.test/2\n");
  ASSERT_TRUE(CreateInstance());
  InitPlayerCount(2);
  StartDevice();
  InitPlayerCount(5);  // too late: the threads read the tables now
  EXPECT_TRUE(IsPlayerForbidState(4));

  ASSERT_TRUE(WaitFor([] { return IsInComm(); }));
  EXPECT_FALSE(IsConnectServer()) << "the board answers without its server";
  ASSERT_TRUE(WaitFor([] { return GetQRcodeLen(1) > 0 && GetGMT() >= 1700000000; }));
  EXPECT_EQ(GetQRcodeLen(0), 22);
  EXPECT_GE(GetQRcodeWidth(1), 21);
  EXPECT_EQ(SendTransp((unsigned char *)"x", 1) >= 1700000000000, true);
  sim.Silence();
  ASSERT_TRUE(WaitFor([] { return !IsInComm(); })) << "the board fell silent";
  EXPECT_FALSE(IsConnectServer());
  ReleaseInstance();

  std::vector<SimEvent> events = sim.Stop();
  std::vector<SimEvent> board = On(events, 3, "frame");
  ASSERT_FALSE(board.empty());
  long found = board.front().ms;
  for (int port : {1, 2}) {
    std::vector<SimEvent> frames = On(events, port, "frame"), closes = On(events, port, "close");
    int before = 0;
    for (const SimEvent &frame : frames) {
      EXPECT_EQ(frame.frame, kHello);
      before += frame.ms <= found;
    }
    EXPECT_EQ(before, 1) << "port " << port;
    // The simulator sees the hello and the close a little after they
    // happen; the slack only absorbs how late it looked.
    ASSERT_FALSE(closes.empty()) << "port " << port;
    EXPECT_GE(closes.front().ms, frames.front().ms + 300 - kSimSlack) << "port " << port;
  }
  // After the hello: the machine parameters, the fault code, a QR request
  // per position and the time request, in that order.
  std::vector<Bytes> sent;
  for (const SimEvent &event : board)
    if (event.frame[3] != 105 && sent.size() < 5) sent.push_back(event.frame);
  std::vector<int> ids;
  for (const Bytes &frame : sent) ids.push_back(frame[3]);
  ASSERT_EQ(ids, (std::vector<int>{113, 103, 112, 112, 255}));
  EXPECT_EQ(sent[2][2] + sent[3][2], 3);
  ASSERT_GE(sent[4].size(), 9u);
  std::string request(sent[4].begin() + 6, sent[4].end() - 3);
  EXPECT_NE(request.find("\"GetSeq\""), std::string::npos) << request;
}

TEST(Scan, ReleaseWhileScanningEndsCleanly) {
  BoardSim sim("ports 2\nboard 2\nignore 105\n");
  ASSERT_TRUE(CreateInstance());
  StartDevice();
  StartDevice();
  ASSERT_TRUE(WaitFor([&] { return On(sim.Events(), 2, "frame").size() >= 1; }));
  ReleaseInstance();
  EXPECT_FALSE(IsInComm());
  std::vector<SimEvent> events = sim.Stop();
  // Both ports were tried and given up, and nothing is left open.
  for (int port : {1, 2}) {
    EXPECT_FALSE(On(events, port, "frame").empty()) << port;
    EXPECT_EQ(On(events, port, "open").size(), On(events, port, "close").size()) << port;
  }
}

std::atomic<int> g_boardCoins{0}, g_received{0}, g_succeeded{0};
std::atomic<int64_t> g_succeededSeq{-1};
void OnBoardCoins(int index, int count) { g_boardCoins += index == 0 ? count : 1000; }
void OnReceived(unsigned char *data, int length) { g_received += length == 2 && data[0] == 0xC0 && data[1] == 0xDE; }
void OnSucceeded(int64_t seq, unsigned char *, int length) {
  g_succeededSeq = seq;
  g_succeeded += length == 0;
}

// The whole way through real ports: the board's coins reach the game once,
// a server message arrives and is confirmed, the game's coins and message
// reach the board and its answers come back.
TEST(Scan, TrafficBothWaysThroughThePort) {
  BoardSim sim(
      "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp answer\n"
      "at 2500 frame 40 1 6 0703\nat 2600 split 534001060207035359\n"
      "at 2700 envelope {\"seq\":5,\"code\":\"Game\",\"message\":\"c0de\"}\n");
  ASSERT_TRUE(CreateInstance());
  RcfAddCoin(OnBoardCoins);
  RcfRecvTransp(OnReceived);
  RcfTranspSucceed(OnSucceeded);
  RefreshPlayerCoin(0, 10);
  StartDevice();
  ASSERT_TRUE(WaitFor([] { return IsConnectServer() && GetGMT() >= 1; }));
  SendCoinSignal(0, 4, 2);
  int64_t seq = SendTransp((unsigned char *)"\x01\x02", 2);
  EXPECT_GE(seq, 1000);
  ASSERT_TRUE(WaitFor([] { return g_boardCoins >= 3 && g_received >= 1 && g_succeeded >= 1; }));
  EXPECT_EQ(g_succeededSeq.load(), seq);
  ASSERT_TRUE(WaitFor([&] {
    for (const SimEvent &event : sim.Events())
      if (event.frame.size() > 3 && event.frame[3] == 104) return true;
    return false;
  }));
  ReleaseInstance();
  EXPECT_EQ(g_boardCoins.load(), 3) << "the repeated sequence number counts once";
  EXPECT_EQ(g_received.load(), 1);

  std::vector<SimEvent> events = sim.Stop();
  std::vector<Bytes> coinReplies, coinMessages;
  bool confirmed = false;
  for (const SimEvent &event : On(events, 1, "frame")) {
    const Bytes &frame = event.frame;
    if (frame[3] == 6) coinReplies.push_back(Bytes(frame.begin() + 5, frame.end() - 2));
    if (frame[3] == 104) coinMessages.push_back(frame);
    std::string text(frame.begin(), frame.end());
    confirmed |= frame[3] == 255 && text.find("\"retCode\" : 0") != std::string::npos &&
                 text.find("\"seq\" : 5.0") != std::string::npos;
  }
  EXPECT_EQ(coinReplies, (std::vector<Bytes>{{7, 13}, {7, 10}}));
  ASSERT_EQ(coinMessages.size(), 1u);
  EXPECT_EQ(coinMessages[0][5 + 21], 4);
  EXPECT_EQ(coinMessages[0][5 + 22], 10);
  EXPECT_EQ(coinMessages[0][5 + 23], 2);
  EXPECT_TRUE(confirmed);
}

std::atomic<int> g_logged{0}, g_coins{0};
void CountLog(const char *, int) { g_logged++; }
void CountCoins(int, int count) { g_coins += count; }

// Create, start and release again and again against a busy board: the
// threads must come and go without leaks, races or hangs.
TEST(Scan, RepeatedLifecyclesAgainstABusyBoard) {
  BoardSim sim(
      "ports 1\nboard 1\nanswer 105 00\ntime 5000\ntransp answer\nqr 1 QR\n"
      "at 100 frame 40 1 6 0105\nat 150 envelope {\"seq\":9,\"code\":\"Game\",\"message\":\"01\"}\n"
      "at 200 raw 0053FF53\nat 250 split 534001060202035459\n");
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(CreateInstance());
    RcfDebugLog(CountLog);
    RcfAddCoin(CountCoins);
    StartDevice();
    if (round % 2) {
      ASSERT_TRUE(WaitFor([] { return IsInComm() && IsConnectServer(); }));
      SendCoinSignal(0, 3, 1);
      SendTransp((unsigned char *)"ab", 2);
      RefreshPlayerScore(0, round);
    }
    ReleaseInstance();
  }
  EXPECT_GT(g_logged.load(), 0);
}

}  // namespace
}  // namespace mirt_test
