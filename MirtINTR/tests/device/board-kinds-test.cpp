// Every kind of request the board starts, sent by the board on its port:
// the queries come back with the cabinet's figures, the writes reach the
// game's callbacks and the store and are acknowledged, and the ids without
// a handler get no reply.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "MirtINTR.h"
#include "board-sim-client.h"

namespace mirt_test {
namespace {

using Bytes = std::vector<uint8_t>;

std::mutex g_lock;
std::vector<std::string> g_calls;

template <typename... Args>
void Record(const char *name, Args... args) {
  std::ostringstream text;
  text << name << '(';
  const char *separator = "";
  ((text << separator << args, separator = ","), ...);
  text << ')';
  std::lock_guard<std::mutex> hold(g_lock);
  g_calls.push_back(text.str());
}

void OnAddCoin(int index, int count) { Record("coin", index, count); }
void OnTicket(int index, int count) { Record("ticket", index, count); }
void OnMode(int mode, int value) { Record("mode", mode, value); }
void OnSwitch(int index, int on, int parameter) { Record("switch", index, on, parameter); }
void OnCountdown(int index, int kind, int value) { Record("countdown", index, kind, value); }
void OnRanking(int index, int a, int b, int c) { Record("ranking", index, a, b, c); }
void OnEffects(int index, int a, int b, int c) { Record("effects", index, a, b, c); }
void OnOther(unsigned a, unsigned b, unsigned char *extra, int length) {
  Record("other", a, b, extra ? std::string(extra, extra + length) : "null", length);
}
void OnPlayer(int index, unsigned a, unsigned b, unsigned char *extra, int length) {
  Record("player", index, a, b, extra ? std::string(extra, extra + length) : "null", length);
}

struct Kind {
  const char *request;  // flags (hex), position, id, payload (hex)
  int id;
  int flags;            // of the reply; -1 for none
  Bytes payload;
};

const Kind kKinds[] = {
    {"00 0 1", 1, 0x80, {2, 3, 1, 2, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"00 0 2", 2, 0x80, {2, 3}},
    {"00 0 3", 3, 0x80, {0, 0, 0x34, 0x12}},
    {"00 0 4", 4, 0x80, {0x70, 0x11, 0, 0}},
    {"00 0 5", 5, 0x80, {5, 0}},
    {"40 1 6 0903", 6, 0xC0, {9, 8}},
    {"40 1 7 06", 7, 0xC0, {}},
    {"00 0 9", 9, 0x80, {}},
    {"40 0 10 010002000301", 10, 0xC0, {}},
    {"00 0 11", 11, 0x80, {0, 0, 3, 2}},
    {"00 0 12", 12, 0x80, {9, 0, 0, 0}},
    {"00 0 13", 13, 0x80, {4, 3, 2, 1}},
    {"40 1 14 040506", 14, 0xC0, {}},
    {"00 0 15", 15, -1, {}},
    {"40 0 16 01", 16, -1, {}},
    {"40 0 17", 17, 0xC0, {}},
    {"40 1 18 093412", 18, 0xC0, {}},
    {"00 0 19", 19, 0x80, {'K', 'F', 0, 0, 0, 0}},
    {"40 0 20 1027", 20, 0xC0, {}},
    {"40 0 21 78563412", 21, 0xC0, {}},
    {"40 1 22 4142434445464748494A4B4C4D4E4F5051525354", 22, 0xC0, {}},
    {"40 1 23 01000000020000006162", 23, 0xC0, {}},
    {"40 0 24 070000000800000001", 24, 0xC0, {}},
    {"40 0 25 2A000000", 25, 0xC0, {}},
    {"40 0 26 07000000", 26, 0xC0, {}},
    {"40 0 27", 27, 0xC0, {}},
    {"40 2 8 01", 8, 0xC0, {}},
    {"40 1 28 0405000000", 28, 0xC0, {4}},
};

std::string Script() {
  std::string script = "ports 1\nboard 1\nanswer 105 00\ntime 1000\n";
  int at = 2500;  // well after the board was found, as the other port tests do
  for (const Kind &kind : kKinds) script += "at " + std::to_string(at += 20) + " frame " + kind.request + "\n";
  return script;
}

// The library's replies the board received, by id (ids of the board's
// requests only).
std::vector<Bytes> RepliesTo(const std::vector<SimEvent> &events, int id) {
  std::vector<Bytes> found;
  for (const SimEvent &event : events)
    if (event.what == "frame" && event.frame.size() >= 7 && event.frame[3] == id) found.push_back(event.frame);
  return found;
}

TEST(BoardKinds, EveryRequestKindThroughThePort) {
  BoardSim sim(Script());
  ASSERT_TRUE(CreateInstance());
  RcfAddCoin(OnAddCoin);
  RcfPrintTicket(OnTicket);
  RcfMachineMode(OnMode);
  RcfGameSwitch(OnSwitch);
  RcfCountdown(OnCountdown);
  RcfRankingResult(OnRanking);
  RcfMachineEffects(OnEffects);
  RcfOtherInfo(OnOther);
  RcfPlayerInfo(OnPlayer);
  InitPlayerCount(2);
  InitLevelCount(2);
  InitGameCount(1);
  InitVersion(4, 5);
  unsigned char model[] = {'K', 'F'};
  InitModel(model, 2);
  RefreshSetUp(1, 2, 3);
  RefreshPlayerCoin(0, 5);
  RefreshPlayerState(0, 2);
  RefreshPlayerState(1, 3);
  RefreshPlayerScore(0, 70000);
  RefreshPlayerHighestScore(1, 0x1234);
  RefreshLevelTime(1, 0x10203);
  RefreshLevelPassScore(0, 9);
  RefreshGamePlayTimes(0, 0x01020304);
  StartDevice();
  ASSERT_TRUE(WaitFor([&] { return !RepliesTo(sim.Events(), 28).empty(); }));
  EXPECT_EQ(GetScoreRecord(), 10000);
  EXPECT_EQ(GetAddUpCredit(), 42);
  EXPECT_EQ(GetFixedCredit(), 7);
  EXPECT_TRUE(IsPlayerForbidState(1));
  EXPECT_FALSE(IsPlayerForbidState(0));
  ReleaseInstance();

  std::vector<SimEvent> events = sim.Stop();
  for (const Kind &kind : kKinds) {
    SCOPED_TRACE(kind.request);
    std::vector<Bytes> replies = RepliesTo(events, kind.id);
    if (kind.flags < 0) {
      EXPECT_TRUE(replies.empty());
      continue;
    }
    ASSERT_EQ(replies.size(), 1u);
    const Bytes &reply = replies[0];
    EXPECT_EQ(reply[1], kind.flags);
    EXPECT_EQ(Bytes(reply.begin() + 5, reply.end() - 2), kind.payload);
  }
  std::lock_guard<std::mutex> hold(g_lock);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"coin(0,3)", "switch(0,1,6)", "ranking(2,1,2,259)",
                                               "effects(0,4,5,6)", "switch(2,0,0)", "countdown(0,9,4660)",
                                               "mode(1,305419896)", "player(0,1,2,ab,2)", "other(7,8,\x01,1)",
                                               "mode(0,0)", "ticket(0,5)"}));
}

}  // namespace
}  // namespace mirt_test
