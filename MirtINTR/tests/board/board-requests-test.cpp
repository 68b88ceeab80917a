#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "device-fixture.h"

namespace mirt_test {
namespace {

std::vector<std::string> g_calls;

template <typename... Args>
void Record(const char *name, Args... args) {
  std::ostringstream text;
  text << name << '(';
  const char *separator = "";
  ((text << separator << args, separator = ","), ...);
  text << ')';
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
  Record("other", a, b, extra ? "extra" : "null", length);
}
void OnPlayer(int index, unsigned a, unsigned b, unsigned char *extra, int length) {
  Record("player", index, a, b, extra ? std::string(extra, extra + length) : "null", length);
}

using Setup = std::function<void(mirt::DeviceDataStore &)>;

struct RequestCase {
  const char *name;
  Setup setup;
  std::vector<Bytes> requests;
  std::vector<Bytes> replies;
  std::vector<std::string> calls;
};

void PrintTo(const RequestCase &c, std::ostream *out) { *out << c.name; }

class BoardRequests : public DeviceTest, public ::testing::WithParamInterface<RequestCase> {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    g_calls.clear();
    auto &callbacks = device->store.callbacks;
    callbacks.addCoin.store(OnAddCoin);
    callbacks.printTicket.store(OnTicket);
    callbacks.machineMode.store(OnMode);
    callbacks.gameSwitch.store(OnSwitch);
    callbacks.countdown.store(OnCountdown);
    callbacks.rankingResult.store(OnRanking);
    callbacks.machineEffects.store(OnEffects);
    callbacks.otherInfo.store(OnOther);
    callbacks.playerInfo.store(OnPlayer);
  }
};

TEST_P(BoardRequests, RepliesAndCallbacks) {
  const RequestCase &c = GetParam();
  if (c.setup) c.setup(device->store);
  for (const Bytes &request : c.requests) FromBoard(request);
  EXPECT_EQ(Written(), c.replies);
  EXPECT_EQ(g_calls, c.calls);
}

Bytes W(uint8_t position, uint8_t id, Bytes payload) { return Frame(0x40, position, id, payload); }
Bytes Q(uint8_t position, uint8_t id) { return Frame(0x00, position, id, {}); }
Bytes Ack(uint8_t position, uint8_t id, Bytes payload = {}) { return Frame(0xC0, position, id, payload); }
Bytes Data(uint8_t position, uint8_t id, Bytes payload) { return Frame(0x80, position, id, payload); }
Bytes Refusal(uint8_t position, uint8_t id, uint8_t flags = 0x40) {
  return Frame((uint8_t)(flags + 0x83), position, id, {0xFF});
}

Setup Players(int count, std::function<void(mirt::DeviceDataStore &)> more = nullptr) {
  return [count, more](mirt::DeviceDataStore &store) {
    store.SetPlayerCount(count);
    if (more) more(store);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BoardRequests,
    ::testing::Values(
        RequestCase{"CoinsCountedOncePerSequence",
                    [](auto &store) { store.playerCoins.Set(0, 5); },
                    {W(1, 6, {9, 3}), W(1, 6, {9, 3}), W(1, 6, {0, 2})},
                    {Ack(1, 6, {9, 8}), Ack(1, 6, {9, 5}), Ack(1, 6, {0, 7})},
                    {"coin(0,3)", "coin(0,2)"}},
        RequestCase{"CoinsToForbiddenPositionRecordTheSequence",
                    [](auto &store) { store.forbid.Set(0, 1); },
                    {W(1, 6, {4, 3}), W(1, 8, {0}), W(1, 6, {4, 3})},
                    {Refusal(1, 6), Ack(1, 8), Ack(1, 6, {4, 0})},
                    {}},
        RequestCase{"CoinsReplyClampsAt255",
                    [](auto &store) { store.playerCoins.Set(0, 254); },
                    {W(1, 6, {1, 3})},
                    {Ack(1, 6, {1, 255})},
                    {"coin(0,3)"}},
        RequestCase{"CoinsForAllPositionsDoNothing", nullptr, {W(0, 6, {1, 3})}, {}, {}},
        RequestCase{"StateQuery",
                    Players(2, [](auto &store) {
                      store.forbid.Set(0, 1);
                      store.playerState.Set(1, 3);
                    }),
                    {Q(0, 2)},
                    {Data(0, 2, {4, 3})},
                    {}},
        RequestCase{"ScoreQueryLow16", [](auto &store) { store.playerScore.Set(0, 70000); },
                    {Q(1, 4)}, {Data(1, 4, {0x70, 0x11})}, {}},
        RequestCase{"HighestScoreAndCoinsQueries",
                    Players(2, [](auto &store) {
                      store.playerHighestScore.Set(1, 0x1234);
                      store.playerCoins.Set(0, 300);
                      store.playerCoins.Set(1, 7);
                    }),
                    {Q(0, 3), Q(2, 5)},
                    {Data(0, 3, {0, 0, 0x34, 0x12}), Data(2, 5, {255, 7})},
                    {}},
        RequestCase{"MachineParametersQuery",
                    [](auto &store) {
                      store.setUp1.store(1);
                      store.setUp2.store(2);
                      store.setUp3.store(3);
                      store.version1.store(4);
                      store.version2.store(0x105);
                    },
                    {Q(0, 1)},
                    {Data(0, 1, {2, 3, 1, 1, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                    {}},
        RequestCase{"LevelGameFaultAndModelQueries",
                    [](auto &store) {
                      store.SetLevelCount(2);
                      store.levelTime.Set(1, 0x10203);
                      store.levelPassScore.Set(0, 9);
                      store.gamePlayTimes.Set(0, 0x01020304);
                      const uint8_t fault[] = {'E', '7'};
                      store.ReplaceFaultCode(fault, 2);
                      const uint8_t model[] = {'K', 'F'};
                      store.SetModelCode(model, 2);
                    },
                    {Q(0, 11), Q(0, 12), Q(0, 13), Q(0, 9), Q(0, 19)},
                    {Data(0, 11, {0, 0, 3, 2}), Data(0, 12, {9, 0, 0, 0}), Data(0, 13, {4, 3, 2, 1}),
                     Data(0, 9, {'E', '7'}), Data(0, 19, {'K', 'F', 0, 0, 0, 0})},
                    {}},
        RequestCase{"GameStartForAllSkipsForbidden",
                    Players(3, [](auto &store) { store.forbid.Set(1, 1); }),
                    {W(0, 7, {})},
                    {Ack(0, 7)},
                    {"switch(0,1,0)", "switch(2,1,0)"}},
        RequestCase{"GameStartAllForbiddenIsRefused",
                    Players(2, [](auto &store) {
                      store.forbid.Set(0, 1);
                      store.forbid.Set(1, 1);
                    }),
                    {W(0, 7, {5}), W(2, 7, {5})},
                    {Refusal(0, 7), Refusal(2, 7)},
                    {}},
        RequestCase{"GameStartOnePositionWithParameter", Players(2), {W(2, 7, {6})}, {Ack(2, 7)},
                    {"switch(1,1,6)"}},
        RequestCase{"TicketsTopBitAndRepeat", nullptr,
                    {W(1, 28, {3, 0, 0, 0, 0x80}), W(1, 28, {4, 5, 0, 0, 0}), W(1, 28, {4, 5, 0, 0, 0}),
                     W(0, 28, {5, 5, 0, 0, 0})},
                    {Ack(1, 28, {3}), Ack(1, 28, {4}), Ack(1, 28, {4}), Ack(0, 28, {5})},
                    {"ticket(0,5)"}},
        RequestCase{"PlayerRankExtraBytes", nullptr,
                    {W(1, 23, {1, 0, 0, 0, 2, 0, 0, 0}), W(0, 23, {1, 0, 0, 0, 2, 0, 0, 0}),
                     W(1, 23, {1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'})},
                    {Ack(1, 23), Ack(0, 23), Ack(1, 23)},
                    {"player(0,1,2,null,0)", "player(0,1,2,ab,2)"}},
        RequestCase{"OtherRankAndModes", nullptr,
                    {W(0, 24, {7, 0, 0, 0, 8, 0, 0, 0, 1}), W(0, 21, {0x78, 0x56, 0x34, 0x12}), W(0, 27, {})},
                    {Ack(0, 24), Ack(0, 21), Ack(0, 27)},
                    {"other(7,8,extra,1)", "mode(1,305419896)", "mode(0,0)"}},
        RequestCase{"IndexedEventsForAllPositions", Players(2),
                    {W(0, 10, {1, 0, 2, 0, 3, 1}), W(1, 14, {4, 5, 6}), W(0, 17, {}), W(2, 18, {9, 0x34, 0x12})},
                    {Ack(0, 10), Ack(1, 14), Ack(0, 17), Ack(2, 18)},
                    {"ranking(2,1,2,259)", "effects(0,4,5,6)", "switch(2,0,0)", "countdown(1,9,4660)"}},
        RequestCase{"PositionBeyondCountGetsNoReply", Players(2), {Q(3, 2), W(3, 6, {1, 1})}, {}, {}},
        RequestCase{"QueryWithoutReplyAndWriteToQueryOnly", nullptr, {Q(1, 6), Q(0, 20), W(0, 1, {1, 2})},
                    {Ack(0, 1)}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

class BoardWrites : public DeviceTest {};

TEST_F(BoardWrites, StoredFiguresAndShortPayloadsReadAsZero) {
  device->store.SetPlayerCount(2);
  FromBoard(W(0, 8, {1}));
  EXPECT_EQ(device->store.forbid.Get(0) + device->store.forbid.Get(1), 2);
  FromBoard(W(2, 8, {2}));
  EXPECT_EQ(device->store.forbid.Get(1), 0);
  FromBoard(W(0, 20, {0x10, 0x27}));
  FromBoard(W(0, 25, {1, 2, 3, 4}));
  // One byte only: the rest of the 32-bit value is zero, not what follows.
  FromBoard(W(0, 26, {0x2A}));
  EXPECT_EQ(device->store.scoreRecord.load(), 10000);
  EXPECT_EQ(device->store.addUpCredit.load(), 0x04030201);
  EXPECT_EQ(device->store.fixedCredit.load(), 0x2A);

  Bytes id(20);
  for (int i = 0; i < 20; ++i) id[i] = (uint8_t)('A' + i);
  FromBoard(W(0, 22, id));
  EXPECT_EQ(device->store.PlayerIdCopy(1), id);
  FromBoard(W(1, 22, {'x', 'y'}));
  Bytes shortId(20, 0);
  shortId[0] = 'x';
  shortId[1] = 'y';
  EXPECT_EQ(device->store.PlayerIdCopy(0), shortId);
  EXPECT_EQ(device->store.PlayerIdCopy(1), id);
}

}  // namespace
}  // namespace mirt_test
