// The play matching state against peer cabinets matched in the shop: a
// cabinet alone, the send slots of every position, which records replace
// the held ones and which final records a member takes, the frozen tick,
// the clear line of a partner, the sync flag, a member that dies, items
// from strangers or naming no member, and a group of the shop that went
// online with the play.
#include <cstring>

#include "match-fixture.h"

namespace {

using match_test::g_nowMs;
using match_test::MatchTest;

class match_State : public MatchTest {};

TEST_F(match_State, AloneSendsNothingAndEndsAtOnce) {
  Alone();
  SetPlayMatchingActive(true);
  InitPlayMatching(0, 0);
  StartPlayMatching(1, Entry());
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(SubState(), 2);
  EXPECT_FALSE(CanStartPlay());
  // No game server answers the online search here: ready at 47 seconds,
  // the waiting room gives up on the search at 57.
  g_nowMs = 47000;
  Frame();
  EXPECT_TRUE(MatchingState().ready);
  EXPECT_EQ(SubState(), 2);
  g_nowMs = 57000;
  for (int32_t i = 0; i < 5 && SubState() == 2; ++i) Frame();
  ASSERT_EQ(SubState(), 3);
  EXPECT_TRUE(IsMatchSyncStarted());
  Frame();
  EXPECT_EQ(SubState(), 4);
  EXPECT_TRUE(CanStartPlay());
  StartEndPhase();
  EXPECT_TRUE(WaitEndSync());
  SendFinalStatus();
  EXPECT_EQ(SubState(), 7);
  EXPECT_TRUE(WaitAllFinished());
  EXPECT_FALSE(AnyMemberCleared());
  Frame();
  EXPECT_EQ(SubState(), 7);  // the search still runs: a host's final records could come
  Own().StopOnlineMatching();
  Frame();
  EXPECT_EQ(SubState(), 8);
  FinishPlayMatching();
  EXPECT_EQ(Frame(), 1);
  EXPECT_FALSE(Own().IsMatchingEnabled());
  EXPECT_FALSE(Own().Tcp().HasAnyLink());
}

TEST_F(match_State, NotActiveStartsAtOnceWithoutNetwork) {
  InitPlayMatching(0, 0);
  StartPlayMatching(1, Entry());
  EXPECT_TRUE(CanStartPlay());
  StepPlayMatching();
  EXPECT_EQ(SubState(), 4);
  EXPECT_EQ(GetOwnMemberIndex(), kMatchNoPosition);
  EXPECT_FALSE(IsMemberActive(0));
  EXPECT_EQ(GetMatchingSucceedNum(), 0);
}

// The sync's exchange itself is the network system's; the play's loop
// ends once the system reports it done, here as the host's link is gone.
TEST_F(match_State, KeepAliveSyncEndsWhenTheNetworkSystemIsDone) {
  EXPECT_FALSE(KeepAliveSync());  // not active
  EnterPlay(1, 2);
  peers_[0].reset();
  EXPECT_TRUE(KeepAliveSync());
  EXPECT_TRUE(Own().IsSyncDone());
  EXPECT_LT(GetKeepAliveElapsed(), 1000);
  EXPECT_EQ(GetKeepAliveElapsed() % 16, 0);
}

TEST_F(match_State, EachPositionSendsInItsSlotAndEveryTenthIsKept) {
  for (int32_t own = 0; own < kMatchPositions; ++own) {
    EnterPlay(own, 4);
    int32_t observer = own == 0 ? 1 : 0;
    int32_t often = own == 0 ? 17 : 16, kept = own == 0 ? 12 : 11;
    CRecvDataManager &store = peers_[observer]->store;
    std::vector<int32_t> frames;
    int32_t keptSeen = 0;
    for (int32_t frame = 0; frame < 100; ++frame) {
      int32_t before = store.Count(often) + store.Count(kept);
      StepPlayMatching();
      Pump();
      if (store.Count(often) + store.Count(kept) > before) frames.push_back(frame);
      keptSeen = store.Count(kept);
    }
    ASSERT_EQ(frames.size(), 10u) << own;
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k], own * 2 + 10 * (int32_t)k) << own;
    EXPECT_EQ(keptSeen, 1) << own;
    EXPECT_EQ(store.Count(often), 9) << own;
    TearDown();
    SetUp();
  }
}

TEST_F(match_State, EqualSequenceKeepsTheRecordUntilTheFinalCollection) {
  EnterPlay(0, 2);
  auto status = [](uint32_t sequence, int32_t score) {
    MatchStatusRecord r;
    r.sequence = sequence;
    r.score = score;
    r.position = 1;
    return r;
  };
  struct Step {
    int32_t kind;
    uint32_t sequence;
    int32_t score, held;
  } steps[] = {{16, 5, 100, 100}, {16, 5, 200, 100}, {11, 4, 250, 100}, {11, 6, 300, 300}};
  for (const Step &step : steps) {
    PeerSendsStatus(1, step.kind, status(step.sequence, step.score));
    MatchingState().frameCounter = 1;  // not the host's slot: only taken
    StepPlayMatching();
    EXPECT_EQ(GetReceivedMatchStatus(1).score, step.held) << step.score;
  }
  MatchingState().mode = kMatchModeEnd;
  MatchingState().subState = 7;
  PeerSendsStatus(1, 11, status(1, 400));
  StepPlayMatching();
  EXPECT_EQ(GetReceivedMatchStatus(1).score, 400);
}

// A member collecting the final records takes the host's final ones: a
// kept item the host sent while it still played, its own record not
// finished, is passed over.
TEST_F(match_State, AMemberTakesTheHostsFinalRecordsNotAKeptItemOfItsPlay) {
  EnterPlay(1, 2);
  auto hostKeeps = [&](int32_t score, uint8_t flags) {
    MatchStatusRecord records[kMatchPositions];
    records[0].sequence = (uint32_t)score;
    records[0].score = score;
    records[0].flags = flags;
    uint8_t item[kMatchHostItemBytes];
    PackMatchHostItem(records, item);
    ASSERT_TRUE(peers_[0]->system->SendAlways(kMatchHostKeptKind, item));
    Pump();
  };
  MatchingState().mode = kMatchModeEnd;
  MatchingState().subState = 7;
  hostKeeps(100, kMatchFlagReady);
  StepPlayMatching();
  EXPECT_EQ(SubState(), 7) << "still collecting";
  hostKeeps(200, kMatchFlagReady);
  hostKeeps(300, kMatchFlagReady | kMatchFlagFinished);
  StepPlayMatching();
  EXPECT_EQ(SubState(), 8);
  EXPECT_EQ(GetReceivedMatchStatus(0).score, 300);
  EXPECT_TRUE(GetReceivedMatchStatus(0).flags & kMatchFlagFinished);
}

TEST_F(match_State, TickFreezesAtTheFinishedBitAndNegativeIsMinusOne) {
  EnterPlay(1, 2);
  struct Row {
    int32_t tick;
    bool finished;
    int32_t sent;
  } rows[] = {{-5, false, -1}, {100, false, 100}, {200, true, 100}, {-3, true, -1}, {300, true, -1}};
  for (const Row &row : rows) {
    work_->playTick = row.tick;
    if (row.finished) MatchingState().own[1].flags |= kMatchFlagFinished;
    UpdateOwnStatus(1);
    EXPECT_EQ(GetOwnMatchStatus(1).playTick, row.sent) << row.tick;
  }
}

TEST_F(match_State, PartnerClearsAtSevenThousand) {
  EnterPlay(0, 2);
  struct Row {
    uint16_t gauge;
    uint8_t flags;
    bool cleared;
  } rows[] = {{6999, 0, false}, {7000, 0, true}, {10000, kMatchFlagArs, true}, {0, kMatchFlagFinished, false}};
  for (const Row &row : rows) {
    MatchingState().received[1] = MatchStatusRecord{};
    MatchingState().received[1].normalGauge = row.gauge;
    MatchingState().received[1].flags = row.flags;
    EXPECT_EQ(AnyMemberCleared(), row.cleared) << row.gauge;
  }
}

TEST_F(match_State, SyncFlagOnlyInTheSecondAfterTheWaitingRoom) {
  struct Row {
    int32_t mode, subState;
    bool started;
  } rows[] = {{0, 3, false}, {1, 1, false}, {1, 2, false}, {1, 3, true}, {1, 4, false},
              {2, 5, true},  {2, 8, true},  {4, 0, true}};
  for (const Row &row : rows) {
    MatchingState().mode = row.mode;
    MatchingState().subState = row.subState;
    EXPECT_EQ(IsMatchSyncStarted(), row.started) << row.mode << " " << row.subState;
  }
}

TEST_F(match_State, DeadMemberIsFlaggedAndTheOthersEnd) {
  EnterPlay(0, 3);
  for (int32_t frame = 0; frame < 900; ++frame) {
    StepPlayMatching();
    Pump();
  }
  EXPECT_TRUE(IsMemberConnected(2));
  peers_[2].reset();
  for (int32_t frame = 0; frame < 80; ++frame) {
    StepPlayMatching();
    Pump();
  }
  EXPECT_FALSE(IsMemberConnected(2));
  EXPECT_TRUE(IsMemberConnected(1));
  StartEndPhase();
  peers_[1]->system->StartSync(450);
  for (int32_t i = 0; i < 20 && !WaitEndSync(); ++i) Pump();
  ASSERT_EQ(SubState(), 6);
  SendFinalStatus();
  MatchStatusRecord last;
  last.sequence = 99999;
  last.position = 1;
  last.flags = kMatchFlagFinished;
  PeerSendsStatus(1, 11, last);
  StepPlayMatching();
  EXPECT_EQ(SubState(), 8);
  EXPECT_TRUE(GetReceivedMatchStatus(2).flags & kMatchFlagFinished);
  Pump();
  // The member that is left gets the final set, the dead one in it finished.
  uint8_t item[kMatchHostItemBytes];
  bool handed = false;
  while (peers_[1]->store.Pop(12, item)) handed = true;
  ASSERT_TRUE(handed);
  MatchStatusRecord records[kMatchPositions];
  ReadMatchHostItem(item, records);
  EXPECT_TRUE(records[1].flags & kMatchFlagFinished);
  EXPECT_TRUE(records[2].flags & kMatchFlagFinished);
}

// A cabinet outside the group claims member 1's position in a datagram
// with the session key: the network system drops it. A member's record
// naming a position without a member is left where it is.
TEST_F(match_State, StrangersAndRecordsOfNoMemberAreDropped) {
  EnterPlay(0, 2);
  switch_net::SwitchTransport stranger(&net_, Address(7));
  ASSERT_EQ(stranger.UdpOpen(0, nullptr), 0);
  MatchStatusRecord r;
  r.sequence = 1;
  r.position = 1;
  uint8_t item[kMatchStatusBytes];
  PackMatchStatus(r, item);
  uint8_t packet[kPeerUdpBuffer];
  uint64_t key = (uint64_t)Own().GetLocalMatchingInfo().GetMatchId();
  int32_t size = BuildPeerPacket(packet, PeerHeader{key, 16, 1, kToHost}, item);
  stranger.UdpSend(packet, size, own_->transport.Address(), own_->transport.UdpPort());
  Pump();
  EXPECT_EQ(Own().Udp().Drops().Get(kDropSender), 1);
  EXPECT_EQ(OwnStore().Count(16), 0);
  r.position = 3;
  r.score = 500;
  PeerSendsStatus(1, 16, r);
  StepPlayMatching();
  EXPECT_EQ(OwnStore().Count(16), 0);
  EXPECT_EQ(GetReceivedMatchStatus(3).score, 0);
  EXPECT_TRUE(IsMemberActive(1));
  EXPECT_FALSE(IsMemberActive(3));
}

// The group closed in the shop goes online with the play: the play reads
// the online session, with the entries the plays started it with rather
// than those the group was formed with, and keeps the partner for the
// result once its end has let the online session go.
TEST_F(match_State, APromotedGroupsPlayReadsTheOnlineSession) {
  Match(0, 2);
  SetPlayMatchingActive(true);
  InitPlayMatching(0, 0);
  StartPlayMatching(1, Entry());
  entries_[1] = Entry(1);  // what the partner's play publishes
  Frame();
  PeersGoOnline();
  for (int32_t f = 0; f < 300 && SubState() < 3; ++f) Frame();
  ASSERT_EQ(SubState(), 3) << "the group went online";
  EXPECT_EQ(GetMatchingSucceedNum(), 2);
  EXPECT_TRUE(IsMemberConnected(1));
  EXPECT_EQ(GetMemberEntry(1).bytes[kEntryGaugeKindOffset], 1);
  EXPECT_EQ(Own().GetLocalMatchingInfo().GetEntry(1).bytes[kEntryGaugeKindOffset], 0) << "the group's own";
  FinishPlayMatching();
  SnapshotMatchResult();
  EXPECT_TRUE(WasMemberConnected(1));
  PlayerEntryRecord kept;
  ASSERT_EQ(GetSnapshotEntry(&kept, 1), 1);
  EXPECT_EQ(kept.bytes[kEntryGaugeKindOffset], 1);
}

}  // namespace
