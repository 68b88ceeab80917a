// The partners' selection items over the fixture database: the five bytes
// both ways, taking items only from the group's current partners, and
// what a partner's choice opens and where the scene goes on with it.
#include "model/grid-fixture.h"
#include "musicselect-peer-selection.h"
#include "peer-packet.h"
#include "recv-data.h"

namespace musicselect_test {
namespace {

class PeerSelectionTest : public GridTest {
 protected:
  // Music 40 has charts 0..2; only those in open are playable here.
  static void AddMusic40(std::initializer_list<int32_t> open) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = 40;
    r.inf_ver = 4;
    snprintf(r.title_name, sizeof r.title_name, "T40");
    for (int32_t d = 0; d < 5; ++d) r.level[d] = d < 3 ? d + 3 : -1;
    for (int32_t d : open) r.limited[d] = 3;
    GetMusicInfo()->AddMusic(r);
    GetMusicRecordGameData()->Reset();
    GetMusicRecordGameData()->UpdateAllStatusWords();
  }
  static MusicSelectItem Item(int16_t state, int16_t music, int32_t difficulty, uint8_t free_bits = 0) {
    MusicSelectItem item;
    item.senderState = state;
    item.musicId = music;
    item.chart = static_cast<uint8_t>(difficulty | free_bits << 3);
    return item;
  }
};

TEST_F(PeerSelectionTest, TheItemsFiveBytesCarryStateMusicDifficultyAndTheFreeCharts) {
  AddMusic40({0, 2});
  MusicSelectItem item;
  item.Set(MakeSelection(40, 2), -2);
  EXPECT_EQ(item.GetDifficulty(), 2);
  // Chart 1 exists but is not open here; 3 and 4 do not exist.
  EXPECT_TRUE(item.IsFree(0));
  EXPECT_FALSE(item.IsFree(1));
  EXPECT_TRUE(item.IsFree(2));
  EXPECT_FALSE(item.IsFree(3));
  uint8_t bytes[kMusicSelectItemBytes];
  item.Write(bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{0xfe, 0xff, 40, 0, 0x2a}));
  MusicSelectItem back = MusicSelectItem::Read(bytes);
  EXPECT_EQ(back.senderState, -2);
  EXPECT_EQ(back.musicId, 40);
  EXPECT_EQ(back.chart, 0x2a);
}

// Items of anyone but a current partner are dropped on the way to the
// first partner's; none is left afterwards.
TEST_F(PeerSelectionTest, OnlyACurrentPartnersItemIsTaken) {
  CRecvDataManager store;
  uint8_t bytes[kMusicSelectItemBytes];
  for (int32_t sender : {3, int32_t{kNoPosition}, 1, 2}) {
    Item(6, static_cast<int16_t>(10 + sender), 0).Write(bytes);
    store.Push(kMusicSelectItemType, bytes, sender);
  }
  PeerMemberTest partners = [](int32_t position) { return position == 1 || position == 2; };
  ASSERT_TRUE(HasPeerSelection(store));
  std::optional<MusicSelectItem> first = TakePeerSelection(&store, partners);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->musicId, 11);
  std::optional<MusicSelectItem> second = TakePeerSelection(&store, partners);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->musicId, 12);
  EXPECT_FALSE(TakePeerSelection(&store, partners).has_value());
  // Outside a matching group nobody is a partner.
  Item(6, 10, 0).Write(bytes);
  store.Push(kMusicSelectItemType, bytes, 1);
  EXPECT_FALSE(TakePeerSelection(&store, MatchingGroupMembers(nullptr)).has_value());
  EXPECT_FALSE(HasPeerSelection(store));
}

TEST_F(PeerSelectionTest, APartnersChoiceIsConfirmedOnThePanelTheOwnComesBackToDecide) {
  AddMusic40({0, 1, 2});
  struct Case {
    const char *name;
    int16_t sender;
    bool time_up, peer_flag;
    PeerNext next;
    bool forward;
  } cases[] = {
      {"a partner's", 5, false, false, PeerNext::kOption, true},
      {"a partner's after the countdown", 5, true, true, PeerNext::kOption, true},
      {"the own", 6, false, false, PeerNext::kDecide, false},
      {"the own at time-up", 6, true, false, PeerNext::kOption, false},
      {"the own at time-up, already following", 6, true, true, PeerNext::kDecide, false},
  };
  for (const Case &c : cases) {
    PeerOutcome outcome = ApplyPeerSelection(Item(c.sender, 40, 1), 6, c.time_up, c.peer_flag);
    EXPECT_EQ(outcome.next, c.next) << c.name;
    EXPECT_EQ(outcome.forward, c.forward) << c.name;
    EXPECT_TRUE(outcome.peerFlag) << c.name;
    EXPECT_EQ(outcome.selection, MakeSelection(40, 1)) << c.name;
  }
}

// The free bits open those charts for this play; a chart still not open
// gives way to the highest open one; a music with none gives no state.
TEST_F(PeerSelectionTest, FreeChartsOpenAndAClosedChoiceFallsToTheHighestOpen) {
  AddMusic40({0});
  PeerOutcome closed = ApplyPeerSelection(Item(5, 40, 2), 6, false, false);
  EXPECT_EQ(closed.selection, MakeSelection(40, 0));
  PeerOutcome freed = ApplyPeerSelection(Item(5, 40, 2, 0x4), 6, false, false);
  EXPECT_TRUE(IsMusicDifficultyPlayableById(40, 2));
  EXPECT_FALSE(IsMusicDifficultyPlayableById(40, 1));
  EXPECT_EQ(freed.selection, MakeSelection(40, 2));
  // A difficulty past the five reads as one not open.
  EXPECT_EQ(ApplyPeerSelection(Item(5, 40, 7), 6, false, false).selection, MakeSelection(40, 2));
  for (int16_t music : {int16_t{99}, int16_t{-7}})
    EXPECT_EQ(ApplyPeerSelection(Item(5, music, 0, 0x1f), 6, false, false).next, PeerNext::kNone) << music;
}

}  // namespace
}  // namespace musicselect_test
