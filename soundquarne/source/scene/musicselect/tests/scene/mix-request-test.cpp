// The MIX request over the fixture database: the random tracks that fill
// the picks up to the mode's count within the difficulty's level window,
// the planning that gives up instead of trying for ever, the hand-over of
// a MIX that was never built, and the names a new MIX is saved under.
#include <algorithm>
#include <set>

#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "genmusic-system.h"
#include "model/grid-fixture.h"
#include "musicselect-mix-request.h"
#include "musicselect-start-data.h"

namespace musicselect_test {
namespace {

class MixRequestTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // Both its fourth and maximum charts lie in the window 15..19.
    AddMusic({30, "\xB1", "\xB1", {1, 5, 9, 16, 18}, 20200101, 3, 1});
  }
  static MixRequest Request(int32_t mode, std::vector<SourcePart> picks) {
    MixRequest request;
    request.mode = mode;
    request.params.musics = std::move(picks);
    return request;
  }
  // Music 13 is not open; 99 is not in the database; 11 is picked.
  static MixSources Sources() {
    return {{30, 12, 10, 99, 13, 11}, [](int32_t id) { return id != 13; }};
  }
  static std::set<std::pair<int32_t, int32_t>> Tail(const std::vector<SourcePart> &tracks, size_t from) {
    std::set<std::pair<int32_t, int32_t>> tail;
    for (size_t i = from; i < tracks.size(); ++i) tail.insert({tracks[i].musicId, tracks[i].grade});
    return tail;
  }
};

TEST_F(MixRequestTest, RandomTracksFillThePicksWithinTheLevelWindow) {
  using Charts = std::set<std::pair<int32_t, int32_t>>;
  struct Case {
    int32_t difficulty;
    Charts expected;
  };
  // The fourth and maximum difficulties share 15..19, where music 30 gives
  // its maximum chart though its fourth fits too; exhaust is 13..15,
  // novice 2..6.
  const Case cases[] = {{3, {{30, 4}, {12, 3}}}, {4, {{30, 4}, {12, 3}}}, {2, {{10, 4}}}, {0, {{30, 1}, {12, 1}, {10, 1}}}};
  for (const Case &c : cases) {
    std::vector<SourcePart> tracks = ChooseMixTracks(Request(kMixModeFour, {{11, 4}}), c.difficulty, Sources());
    ASSERT_FALSE(tracks.empty()) << c.difficulty;
    EXPECT_EQ(tracks[0].musicId, 11) << c.difficulty;
    EXPECT_EQ(Tail(tracks, 1), c.expected) << c.difficulty;
  }
}

TEST_F(MixRequestTest, TheModeCountsThePicksAndTheRandomTracks) {
  MixSources every = {{10, 12, 14, 16, 18, 19, 20, 21, 30}, nullptr};
  // Two picks of a four-track MIX get two random tracks.
  std::vector<SourcePart> four = ChooseMixTracks(Request(kMixModeFour, {{11, 4}, {12, 3}}), 3, every);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[0].musicId, 11);
  EXPECT_EQ(four[1].musicId, 12);
  EXPECT_NE(four[2].musicId, 12);
  EXPECT_NE(four[3].musicId, four[2].musicId);
  // Three picks of a three-track MIX stay as they are; so do picks with
  // no difficulty to take a window from.
  std::vector<SourcePart> picks = {{10, 2}, {11, 4}, {12, 3}};
  std::vector<SourcePart> three = ChooseMixTracks(Request(kMixModeThree, picks), 3, every);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(Tail(three, 0), Tail(picks, 0));
  EXPECT_EQ(ChooseMixTracks(Request(kMixModeFour, {{11, 4}}), 6, every).size(), 1u);
  EXPECT_EQ(MixTrackLimit(kMixModeTwenty), 20);
  EXPECT_EQ(MixTrackLimit(7), 3);
}

// The pick folder's picks: a pick past the mode's count takes the last
// one's place, START on a picked music takes all its picks back, a BT
// the last one.
TEST_F(MixRequestTest, PicksStayWithinTheModesCount) {
  MixRequest three = Request(kMixModeThree, {});
  for (int32_t music : {10, 11, 12, 30}) AppendMixPick(&three, {music, 2});
  EXPECT_EQ(MixPickMusicIds(three), (std::vector<int32_t>{10, 11, 30}));
  EXPECT_TRUE(AreMixPicksFull(three));
  MixRequest four = Request(kMixModeFour, {{10, 2}, {11, 1}, {10, 4}});
  EXPECT_FALSE(AreMixPicksFull(four));
  EXPECT_TRUE(IsMixPicked(four, 10));
  EXPECT_TRUE(RemoveMixPicksOf(&four, 10));
  EXPECT_FALSE(RemoveMixPicksOf(&four, 10));
  EXPECT_EQ(MixPickMusicIds(four), std::vector<int32_t>{11});
  EXPECT_TRUE(RemoveLastMixPick(&four));
  EXPECT_FALSE(RemoveLastMixPick(&four));
  // Picks made for four tracks and then cut to three keep room for none.
  MixRequest shrunk = Request(kMixModeThree, {{10, 2}, {11, 2}, {12, 2}, {30, 2}});
  AppendMixPick(&shrunk, {14, 0});
  EXPECT_EQ(MixPickMusicIds(shrunk), (std::vector<int32_t>{10, 11, 14}));
}

// Without any source the planning ends after its tries, and the MIX that
// was never built hands over an empty play instead of a stale record.
TEST_F(MixRequestTest, AMixThatCannotBePlannedEndsTheTriesAndIsNeverHandedOver) {
  MixRequest request = Request(kMixModeThree, {});
  EXPECT_FALSE(PlanMix(&request, 2, false));
  EXPECT_EQ(VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic(), nullptr);
  const GameStartData *record = BuildGeneratedGameStartData(MakeSelection(kGeneratedMusicId, 2, MixId{5}));
  EXPECT_EQ(record->musicId, kNoMusic);
  EXPECT_FALSE(record->generatedMusic);
  EXPECT_FALSE(record->extraValue.present);
  EXPECT_STREQ(record->chartPath, "");
}

TEST_F(MixRequestTest, NewMixesAreNamedByThePlayerAndTheirKind) {
  struct Case {
    bool entered;
    const char *player;
    bool picked;
    int32_t number;
    const char *name;
  };
  const Case cases[] = {{false, "", false, 0, "GUEST RANDOM MIX"},
                        {false, "PLAYER", true, 4, "GUEST SELECTION MIX"},
                        {true, "PLAYER", false, 1, "PLAYER RANDOM MIX No.1"},
                        {true, "", true, 3, "GUEST SELECTION MIX No.3"},
                        {true, nullptr, false, 2, "GUEST RANDOM MIX No.2"}};
  for (const Case &c : cases) EXPECT_EQ(MixName(c.entered, c.player, c.picked, c.number), c.name) << c.name;
}

// A card player's first RANDOM MIX is number 1; a guest's MIX has none.
TEST_F(MixRequestTest, TheFirstRandomMixOfACardPlayerIsNumberOne) {
  EXPECT_EQ(CountAndNameMix(false), "GUEST RANDOM MIX");
  PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
  profile->entered = 1;
  std::snprintf(profile->name, sizeof profile->name, "%s", "CARD");
  SetPlayerParamType5(86, 0);
  SetPlayerParamType5(87, 0);
  EXPECT_EQ(CountAndNameMix(false), "CARD RANDOM MIX No.1");
  EXPECT_EQ(CountAndNameMix(true), "CARD SELECTION MIX No.2");
}

}  // namespace
}  // namespace musicselect_test
