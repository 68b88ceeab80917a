// What the crew, battle and story tests share: the object table over the
// booted core with the demo's character parameters, story graph and genesis
// cards in "/data/others", the helpers' rules installed, and load answers
// given as text through the request stand-in's handler. The genesis card
// catalogue is loaded only by the tests that ask for it.
#ifndef GAMEHELPER_TESTS_STORY_FIXTURE_H
#define GAMEHELPER_TESTS_STORY_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamedata-story-rules.h"
#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-genesis.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"
#include "story/story-answers.h"

namespace gamedata_test {

class StoryTest : public StoreTest, public StoryAnswers {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/data/others", &error), 0) << error;
    InstallGameHelperRules();
    CreateAllGameData();
    ResetPlayerGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    UnloadGenesisCardCatalog();
    SetGameRuleHooks(nullptr);
    SetStoryRuleHooks(nullptr);
    SetCrewVoiceHooks(nullptr);
    StoreTest::TearDown();
  }
  // The card members follow the catalogue from the next load answer on.
  static void LoadDemoCatalogue() { ASSERT_TRUE(LoadGenesisCardCatalog()); }
  // A catalogue of the cards given, each with the battle values
  // (hp, atk, spd, crt) = (100, 40, 20, 10) and naming no crew.
  struct Card {
    int32_t id, valid;
  };
  void LoadCatalogueOf(std::initializer_list<Card> cards) {
    std::string x = "<genesis_card_data>";
    for (const Card &c : cards)
      x += "<card id=\"" + std::to_string(c.id) + "\"><info><valid __type=\"u8\">" + std::to_string(c.valid) +
           "</valid><hp __type=\"s32\">100</hp><atk __type=\"s32\">40</atk><spd __type=\"s32\">20</spd>"
           "<crt __type=\"s32\">10</crt></info></card>";
    ASSERT_TRUE(PutFile("/data/others/genesis_card.xml", x + "</genesis_card_data>"));
    ASSERT_TRUE(LoadGenesisCardCatalog());
  }
  static CStoryGameData *Story() { return GetStoryGameData(); }
  static CBattleMemberGameData *Battle() { return GetBattleMemberGameData(); }
  static CWHoleDataMan *Holes() { return GetWHoleDataMan(); }
};

}  // namespace gamedata_test

#endif
