// What the card tests share: the extend fixture (booted core, object table,
// common answers from entries), the data tool's demo files, a genesis
// catalogue and an appeal-card list written from rows given here, today's
// date through the developer configuration, and the player's items.
#ifndef GAMEHELPER_TESTS_CARDS_FIXTURE_H
#define GAMEHELPER_TESTS_CARDS_FIXTURE_H

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "app-debug-config.h"
#include "app-numbers.h"
#include "extend/extend-fixture.h"
#include "demo-files.h"
#include "gamehelper-appeal.h"
#include "gamehelper-genesis.h"
#include "network-answers.h"

namespace gamedata_test {

struct TestGenesisCard {
  int32_t id, rarity, valid;
};

struct TestAppealCard {
  int32_t id;
  uint32_t date;
  int32_t rarity, generators;
};

class CardsTest : public ExtendTest {
 protected:
  void SetUp() override {
    ExtendTest::SetUp();
    SeedRandom(20261219);
  }
  void TearDown() override {
    UnloadGenesisCardCatalog();
    UseDebugConfig("[DEBUG]\n0\n");
    ExtendTest::TearDown();
  }
  // The data tool's file of that name (below its output folder).
  static std::string Demo(const std::string &name) { return ReadDemoFile(name); }
  bool PutOthersFile(const char *name, const std::string &bytes) {
    std::filesystem::create_directories(root_ + "/data/others");
    return PutFile((std::string("/data/others/") + name).c_str(), bytes);
  }
  void LoadDemoCatalog() {
    ASSERT_TRUE(PutOthersFile("genesis_card.xml", Demo("others/genesis_card.xml")));
    ASSERT_TRUE(LoadGenesisCardCatalog());
  }
  void LoadCatalog(std::initializer_list<TestGenesisCard> cards) {
    std::string x = "<genesis_card_data>";
    for (const TestGenesisCard &c : cards)
      x += "<card id=\"" + std::to_string(c.id) + "\"><info><rarity __type=\"u8\">" +
           std::to_string(c.rarity) + "</rarity><valid __type=\"u8\">" + std::to_string(c.valid) +
           "</valid></info></card>";
    ASSERT_TRUE(PutOthersFile("genesis_card.xml", x + "</genesis_card_data>"));
    ASSERT_TRUE(LoadGenesisCardCatalog());
  }
  // The appeal-card list of those rows, with the player's items rebuilt
  // over it.
  void LoadAppealCards(std::initializer_list<TestAppealCard> cards) {
    std::string x = "<appeal_card_data>";
    for (const TestAppealCard &c : cards)
      x += "<card id=\"" + std::to_string(c.id) + "\"><info><distribution_date __type=\"u32\">" +
           std::to_string(c.date) + "</distribution_date><rarity __type=\"u8\">" + std::to_string(c.rarity) +
           "</rarity><generator_no __type=\"u8\">" + std::to_string(c.generators) +
           "</generator_no></info></card>";
    ASSERT_TRUE(PutOthersFile("appeal_card.xml", x + "</appeal_card_data>"));
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
    GetPlayerItemGameData()->Initialize();
  }
  // A common answer of the groups through the common data's load flow, so
  // that the data counts as loaded and its events are asked.
  static void Common(const std::string &groups) {
    network_testing::DeliverCommonAnswer("<qn5_common>" + groups + "</qn5_common>");
  }
  void Today(int32_t date) { UseDebugConfig("[TESTDATE]\n" + std::to_string(date) + "\n"); }
  void UseDebugConfig(const std::string &text) {
    std::string path = root_ + "/debug-config.txt";
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(LoadDebugConfig(path.c_str()), 1);
  }
  static void Own(int32_t type, int32_t id, int32_t count = 1) {
    PlayerItemData *item = GetPlayerItemGameData()->FindItem(type, id);
    ASSERT_NE(item, nullptr) << type << " " << id;
    item->state = kItemStateOwned;
    item->param = count;
  }
};

}  // namespace gamedata_test

#endif
