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

namespace gamedata_test {

class StoryTest : public StoreTest {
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
  // The player changes: the player objects reset, then the answer read.
  static void LoadAnswer(const std::string &document) {
    ResetPlayerGameData();
    std::vector<uint64_t> memory((1u << 20) / 8);
    property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(prop, nullptr);
    property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
    ASSERT_TRUE(OvmServ::OnLoadAnswer(top));
    property_destroy(prop);
  }
  // A load answer of a full profile with the groups given.
  static std::string Answer(const std::string &groups) {
    return "<qn5_load><result __type=\"u8\">0</result><name __type=\"str\">T</name>" + groups +
           "</qn5_load>";
  }
  static std::string Item(int type, int id, int param) {
    return "<info><type __type=\"u8\">" + std::to_string(type) + "</type><id __type=\"u32\">" +
           std::to_string(id) + "</id><param __type=\"u32\">" + std::to_string(param) +
           "</param></info>";
  }
  static std::string Info(int story, int progress, int param, int clears, unsigned route) {
    auto s32 = [](const char *name, int v) {
      return std::string("<") + name + " __type=\"s32\">" + std::to_string(v) + "</" + name + ">";
    };
    return "<info>" + s32("story_id", story) + s32("progress_id", progress) +
           s32("progress_param", param) + s32("clear_cnt", clears) + "<route_flg __type=\"u32\">" +
           std::to_string(route) + "</route_flg></info>";
  }
  static CStoryGameData *Story() { return GetStoryGameData(); }
  static CBattleMemberGameData *Battle() { return GetBattleMemberGameData(); }
  static CWHoleDataMan *Holes() { return GetWHoleDataMan(); }
};

}  // namespace gamedata_test

#endif
