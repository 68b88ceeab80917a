// The developer's pool preview on the 2D engine's recording device with
// the keypad held through the card unit: no grid before a generator is
// chosen, the grid given back when hidden and made anew when shown, the
// keys' generators, and ten cards drawn on every frame a key is held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "component/component-fixture.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal-draw.h"
#include "scene-station-debug-draw.h"

namespace {

class StationDebugDrawTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    CreateAllGameData();
    ASSERT_NE(C2DComponent::FindPackage(app_component_test::kTestPackage, 5), nullptr);
    // Generator 2's three cards and one of generator 5, pictured by the
    // test package's two bitmaps.
    std::filesystem::create_directories(root + "/others");
    std::string cards = "<appeal_card_data>";
    for (const auto &[id, generators] : {std::pair{4006, 2}, {4012, 2}, {4013, 2}, {4020, 16}})
      cards += "<card id=\"" + std::to_string(id) + "\"><info><texture __type=\"str\">" +
               (id % 2 == 0 ? "swatch" : "spare") +
               "</texture><distribution_date __type=\"u32\">20190101</distribution_date>"
               "<rarity __type=\"u8\">5</rarity><generator_no __type=\"u8\">" +
               std::to_string(generators) + "</generator_no></info></card>";
    std::ofstream(root + "/others/appeal_card.xml") << cards << "</appeal_card_data>";
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
    GetPlayerItemGameData()->Initialize();
    UpdateAppealDrawStats();
    ScriptButtons("");
  }
  void TearDown() override {
    DestroyAllGameData();
    ComponentTest::TearDown();
  }
  // The keypad's keys held from now on, found bit by bit through the unit.
  static void HoldKeys(std::initializer_list<int32_t> keys) {
    CCardUnitDevice *unit = GetCardUnitDevice();
    ASSERT_NE(unit, nullptr);
    uint16_t word = 0;
    for (int32_t key : keys)
      for (int32_t bit = 0; bit < 16; ++bit) {
        unit->ApplyKeyWord(static_cast<uint16_t>(1u << bit));
        if (unit->IsKeyHeld(key)) word = static_cast<uint16_t>(word | 1u << bit);
      }
    unit->ApplyKeyWord(word);
  }
  static int32_t MadeSprites(const CdbgStationAppealCardDraw &preview) {
    int32_t made = 0;
    for (int32_t i = 0; i < kPeekCount; ++i) made += preview.GetSprite(i) != nullptr;
    return made;
  }
};

TEST_F(StationDebugDrawTest, TheGridIsMadeOnlyWhenShownWithAGeneratorAndGivenBackWhenHidden) {
  CdbgStationAppealCardDraw preview;
  ASSERT_TRUE(preview.Create(40));
  preview.SetVisible(true);
  EXPECT_TRUE(preview.IsVisible());
  EXPECT_EQ(MadeSprites(preview), 0) << "no generator chosen";

  preview.SelectGenerator(2);
  EXPECT_EQ(MadeSprites(preview), kPeekCount);
  int32_t next[kPeekCount];
  PeekAppealCards(2, next);
  for (int32_t i = 0; i < kPeekCount; ++i) ASSERT_EQ(preview.GetShownCard(i), next[i]) << i;

  preview.SetVisible(false);
  EXPECT_EQ(MadeSprites(preview), 0) << "every sprite given back";
  preview.SetVisible(true);
  EXPECT_EQ(MadeSprites(preview), kPeekCount) << "made anew";
}

TEST_F(StationDebugDrawTest, AHeldKeyDrawsTenFromItsGeneratorOnEveryFrame) {
  struct Case {
    int32_t key, generator;
  } cases[] = {{2, 2}, {4, 5}};
  for (const Case &c : cases) {
    CdbgStationAppealCardDraw preview;
    ASSERT_TRUE(preview.Create(40));
    HoldKeys({c.key});
    for (int frame = 0; frame < 3; ++frame) {
      DrawAppealCardBatch(1, 0, true);  // the last draw emptied
      preview.Update();
      EXPECT_EQ(GetBatchCount(), 10) << "key " << c.key << " frame " << frame;
      EXPECT_EQ(GetBatchGenerator(), c.generator) << c.key;
    }
    EXPECT_EQ(preview.GetGenerator(), c.generator);
    // Shown from the start: the grid is the walk after the last draw.
    int32_t next[kPeekCount];
    PeekAppealCards(c.generator, next);
    EXPECT_EQ(preview.GetShownCard(0), next[0]) << c.key;
    EXPECT_EQ(MadeSprites(preview), kPeekCount) << c.key;
  }
  // Key 8 hides the grid and, on the next frame it is held, shows it again.
  CdbgStationAppealCardDraw preview;
  ASSERT_TRUE(preview.Create(40));
  preview.SelectGenerator(2);
  HoldKeys({8});
  preview.Update();
  EXPECT_FALSE(preview.IsVisible());
  EXPECT_EQ(MadeSprites(preview), 0);
  preview.Update();
  EXPECT_TRUE(preview.IsVisible());
  EXPECT_EQ(MadeSprites(preview), kPeekCount);
  HoldKeys({});
}

}  // namespace
