// The my room over the card entry's work on the 2D engine's recording
// device, with the content's packages and the board's script: the panel
// row with and without the festival shop, the cursor's wrap, the first
// play's question with its countdown, the menu's time-out, the tournament
// mode, the first visit of a day, and what a visit gives a guest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-appeal-card.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal-message-font.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "scene-appeal-cards.h"
#include "kzm-time.h"
#include "scene-myroom.h"
#include "support/entry-fixture.h"

namespace {

std::string Press(int frame) {
  return std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
}

class MyRoomMenuTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    // The shell's reader turns the play engine's pads; here the board's
    // movement stands for them.
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
    app_component_test::WriteCachedPackages(root, "myroom", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages(
          {"my-room.xml", "crew-select.xml", "live-station.xml", "appeal-select.xml", "total-result.xml"}, out);
    });
  }
  void TearDown() override {
    if (attached_) scene_.OnDetachScene();
    work_.Term();
    ReleaseAcmFont();
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    EntryTest::TearDown();
  }

  void Start(const std::string &board) {
    ScriptButtons("0 knob 0 512\n" + board);
    ASSERT_TRUE(LoadEntryPackages());
    ASSERT_TRUE(work_.Setup());
    // A visit earlier that day: the menu comes first, not the card select.
    SetPlayerMainParam(3, static_cast<int32_t>(kzm_time_clock_get(1) / 1000));
    ASSERT_TRUE(scene_.OnAttachScene(reinterpret_cast<intptr_t>(&work_)));
    attached_ = true;
    scene_.LoadInThread();
    scene_.OnLoaded();
  }
  // Frames until the scene hands over; false at the limit.
  bool RunToTheEnd(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      Frames(1);
      if (scene_.HasEnded()) return true;
    }
    return false;
  }
  void Frames(int count) {
    for (int n = 0; n < count; ++n) {
      scene_.MoveMain(false);
      scene_.OnRender();
      Frame();
    }
  }

  CCardEntryWork work_;
  CMyRoomScene scene_;
  bool attached_ = false;
};

TEST_F(MyRoomMenuTest, WithoutTheShopThreePanelsWrapBothWays) {
  Start("20 knob 0 532\n40 knob 0 552\n60 knob 0 572\n80 knob 0 552\n100 knob 0 532\n");
  Frames(10);
  ASSERT_TRUE(scene_.IsInMenu());
  EXPECT_EQ(scene_.GetPanelCount(), 3);
  EXPECT_STREQ(scene_.GetExplanation(), GetMyRoomPanelText(kPanelPlay));
  std::vector<int32_t> cursors;
  for (int turn = 0; turn < 5; ++turn) {
    Frames(20);
    cursors.push_back(scene_.GetCursor());
  }
  EXPECT_EQ(cursors, (std::vector<int32_t>{1, 2, 0, 2, 1}));
  EXPECT_STREQ(scene_.GetExplanation(), GetMyRoomPanelText(kPanelCrew));
}

TEST_F(MyRoomMenuTest, TheFestivalShopAddsItsPanelWithItsDays) {
  setenv("TZ", "UTC", 1);
  tzset();
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  ASSERT_NE(festival, nullptr);
  festival->is_shop = true;
  festival->shop_start = 1803859200;  // 2027-03-01 00:00
  festival->shop_end = 1803859200 + 7 * 86400;
  festival->catalog = {{1, 1, 100, 15, 301, 1, 1}};
  Start("");
  Frames(10);
  EXPECT_EQ(scene_.GetPanelCount(), 4);
  EXPECT_STREQ(scene_.GetEventDaysText(), "[f:0][sz:20][c:f4ea62]03.01\x81\x60" "03.07");  // "～"
  EXPECT_EQ(scene_.GetPanelState(3), kPanelSelectable) << "the shop has an item to buy";
  EXPECT_STREQ(scene_.GetNotAvailableText(3), "");
}

// Once everything of the catalog is bought the shop's panel reads sold out.
TEST_F(MyRoomMenuTest, TheShopWithNothingLeftToBuyIsSoldOut) {
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  ASSERT_NE(festival, nullptr);
  festival->is_shop = true;
  festival->catalog = {{1, 1, 100, 15, 301, 1, 1}};
  GetPlayerItemGameData()->MarkItemObtained(15, 301);
  Start("");
  Frames(10);
  ASSERT_EQ(scene_.GetPanelCount(), 4);
  EXPECT_EQ(scene_.GetPanelState(3), kPanelSoldOut);
  EXPECT_STREQ(scene_.GetNotAvailableText(3), "[f:0][sz:34][c:ffffff]SOLD OUT");
}

// Leaving on a first play asks the question; the answer turned to "no"
// becomes "yes" when the countdown runs out, and the request is stored.
TEST_F(MyRoomMenuTest, AFirstPlayIsAskedAndATimeOutTurnsNoIntoYes) {
  Start(Press(20) + "200 knob 0 552\n");
  int asked = -1;
  for (int frame = 0; frame < 1400 && !work_.entryResult; ++frame) {
    Frames(1);
    if (asked < 0 && scene_.IsAsking()) asked = frame;
  }
  ASSERT_GE(asked, 0) << "the question was asked";
  ASSERT_LT(asked, 200) << "the turn comes while the question is up";
  EXPECT_TRUE(work_.entryResult) << "the tutorial is asked for";
  EXPECT_EQ(scene_.GetAnswer(), 1);
}

// Once the countdown has run out the cursor glides back to the play panel
// and, once there, leaves through it.
TEST_F(MyRoomMenuTest, AMenuTimeOutLeavesThroughThePlayPanelOnceTheCursorArrived) {
  Start("20 knob 0 532\n40 knob 0 552\n");
  bool leftFromPlay = false;
  for (int frame = 0; frame < 8000 && !scene_.IsAsking(); ++frame) {
    Frames(1);
    leftFromPlay = scene_.GetCursor() == 0;
  }
  ASSERT_TRUE(scene_.IsAsking()) << "the play panel was left";
  EXPECT_TRUE(leftFromPlay);
  ASSERT_TRUE(RunToTheEnd(1000));
  EXPECT_TRUE(work_.entryResult) << "the question's countdown answers yes";
}

// The crew panel runs the crew select and comes back to the menu; the
// shop panel runs the live station, whose one item is bought, and the
// menu that follows shows the shop sold out.
TEST_F(MyRoomMenuTest, TheCrewAndShopPanelsRunTheirActivitiesAndComeBack) {
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  ASSERT_NE(festival, nullptr);
  festival->is_shop = true;
  festival->catalog = {{1, 1, 100, 15, 301, 1, 1}};
  GetPlayerInfoRecord()->live_energy = 250;
  // The menu comes back on the play panel: three turns to the shop.
  Start("20 knob 0 532\n" + Press(40) + Press(120) + "150 knob 0 552\n165 knob 0 572\n180 knob 0 592\n" +
        Press(200) + "260 knob 0 612\n" + Press(280) + "300 knob 0 592\n" + Press(320) + Press(400) +
        "430 knob 0 572\n" + Press(450));
  Frames(100);
  EXPECT_FALSE(scene_.IsInMenu()) << "in the crew select";
  Frames(50);
  ASSERT_TRUE(scene_.IsInMenu()) << "back from the crew select";
  Frames(150);
  EXPECT_FALSE(scene_.IsInMenu()) << "in the live station";
  Frames(220);
  ASSERT_TRUE(scene_.IsInMenu()) << "back from the live station";
  EXPECT_EQ(GetPlayerLiveEnergy(), 150);
  EXPECT_TRUE(GetPlayerItemGameData()->FindItem(15, 301)->IsHeld(false));
  EXPECT_EQ(scene_.GetPanelState(3), kPanelSoldOut) << "the next visit finds it sold out";
}

TEST_F(MyRoomMenuTest, TheTournamentModeNeverAsks) {
  GetCabinetSettingGameData()->SetOperationMode(2);
  Start(Press(20));
  ASSERT_TRUE(RunToTheEnd(600));
  EXPECT_FALSE(work_.entryResult);
  EXPECT_EQ(scene_.GetAnswer(), 0);
}

TEST_F(MyRoomMenuTest, TheFirstVisitOfADayOpensTheAppealCardSelectFirst) {
  // START now and then: it confirms the card of the select.
  std::string presses;
  for (int frame = 30; frame < 1200; frame += 30) presses += Press(frame);
  Start(presses);
  const int32_t now = static_cast<int32_t>(kzm_time_clock_get(1) / 1000);
  struct VisitCase {
    const char *name;
    int32_t previous;
    bool cardFirst;
  };
  for (const VisitCase &c : {VisitCase{"a second visit that day", now, false},
                             VisitCase{"the first visit two days later", now - 2 * 86400, true}}) {
    SetPlayerMainParam(3, c.previous);
    CMyRoomScene scene;
    ASSERT_TRUE(scene.OnAttachScene(reinterpret_cast<intptr_t>(&work_)));
    scene.LoadInThread();
    scene.OnLoaded();
    bool cardSeen = false, menuSeen = false;
    for (int frame = 0; frame < 400 && !menuSeen; ++frame) {
      scene.MoveMain(false);
      scene.OnRender();
      Frame();
      cardSeen = cardSeen || (scene.IsInAppealCardSelect() && !menuSeen);
      menuSeen = menuSeen || scene.IsInMenu();
    }
    EXPECT_EQ(cardSeen, c.cardFirst) << c.name;
    EXPECT_TRUE(menuSeen) << c.name;
    scene.OnDetachScene();
  }
}

// A printed card the player holds brings its appeal card and its crew's
// first form with the visit; a card none are left of brings nothing.
TEST_F(MyRoomMenuTest, AVisitGrantsWhatThePrintedCardsHeldAreLinkedTo) {
  std::filesystem::create_directories(root + "/others");
  std::ofstream(root + "/others/appeal_card.xml", std::ios::binary)
      << "<appeal_card_data><card id=\"1001\"><info><distribution_date __type=\"u32\">20000101</distribution_date>"
         "</info></card><card id=\"1002\"><info><distribution_date __type=\"u32\">20000101</distribution_date>"
         "</info></card></appeal_card_data>";
  std::ofstream(root + "/others/genesis_card.xml", std::ios::binary)
      << "<genesis_card_data><card id=\"1\"><info><valid __type=\"u8\">1</valid><appeal_card_id __type=\"s32\">1001"
         "</appeal_card_id><character_id __type=\"s32\">2</character_id></info></card><card id=\"2\"><info>"
         "<valid __type=\"u8\">1</valid><appeal_card_id __type=\"s32\">1002</appeal_card_id><character_id "
         "__type=\"s32\">3</character_id></info></card></genesis_card_data>";
  ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  ASSERT_TRUE(LoadGenesisCardCatalog());
  GetPlayerItemGameData()->Initialize();
  struct Held {
    int32_t card, left;
  };
  for (const Held &held : {Held{1, 1}, Held{2, 0}}) {
    PlayerItemData *item = GetPlayerItemGameData()->FindItem(4, held.card);
    ASSERT_NE(item, nullptr) << held.card;
    item->state = kItemStateOwned;
    item->param = held.left;
  }
  Start("");
  EXPECT_TRUE(IsAppealCardOwned(1001, false));
  EXPECT_FALSE(IsAppealCardOwned(1002, true)) << "no printed card of it is left";
  EXPECT_TRUE(GetPlayerItemGameData()->FindItem(11, 2)->GetParam(true) & 1);
  EXPECT_FALSE(GetPlayerItemGameData()->FindItem(11, 3)->GetParam(true) & 1);
}

TEST_F(MyRoomMenuTest, AGuestIsGivenPacketsAndBlocksAtEveryVisit) {
  Start("");
  const uint32_t packets = GetPlayerPackets(), blocks = GetPlayerBlocks();
  const int32_t guests = GetGuestPlayCount(), entered = GetEnteredPlayCount();
  scene_.LoadInThread();
  EXPECT_EQ(GetPlayerPackets(), packets + 2500);
  EXPECT_EQ(GetPlayerBlocks(), blocks + 5000);
  EXPECT_EQ(GetGuestPlayCount(), guests + 1);
  GetPlayerInfoRecord()->entered = 1;
  scene_.LoadInThread();
  EXPECT_EQ(GetPlayerPackets(), packets + 2500) << "a card player is given nothing";
  EXPECT_EQ(GetEnteredPlayCount(), entered + 1);
  GetPlayerInfoRecord()->entered = 0;
}

}  // namespace
