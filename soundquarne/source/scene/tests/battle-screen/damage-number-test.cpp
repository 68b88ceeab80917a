// The story battle's damage numbers over their package from the content's
// manifest on the 2D engine's recording device: the delay, the flight to
// "end_number_anime", the digits without leading zeros, the critical mark,
// one report of the hit, the fast way, and the end with the layer's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene-battle-damage-number.h"
#include "support/entry-fixture.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"

namespace {

bool ClipVisible(TL2D::CLayer *layer, const std::string &path) {
  const TL2D::CMovieClip *clip = layer != nullptr ? TL2D::CreateMovieClip(layer, path.c_str()) : nullptr;
  return clip != nullptr && clip->IsVisible();
}

class DamageNumberTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    app_component_test::WriteCachedPackages(root, "battle", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"battle.xml"}, out);
    });
    const int32_t packages[] = {kBattleDamagePackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 1));
  }
  // Frames until the number lands (its hits gathered); -1 when it does not
  // within the limit.
  int StepsToLanding(CBattleDamageNumber *number, std::vector<BattleHit> *hits, int limit = 200) {
    for (int frame = 0; frame < limit; ++frame) {
      BattleHit hit;
      EXPECT_TRUE(number->Step(&hit));
      Frame();
      if (hit.landed) {
        hits->push_back(hit);
        return frame;
      }
    }
    return -1;
  }
  // The digit places shown, most significant first.
  static std::vector<bool> ShownPlaces(TL2D::CLayer *layer, const char *prefix) {
    std::vector<bool> shown;
    for (const char *place : {"1000", "0100", "0010", "0001"})
      shown.push_back(ClipVisible(layer, std::string(prefix) + "_" + place + "_usr"));
    return shown;
  }
};

TEST_F(DamageNumberTest, ItWaitsItsDelayFliesAndReportsItsHitOnceWhenLanded) {
  CBattleDamageNumber number(1, true, 345, 540, 400, 30, 5);
  BattleHit hit;
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(number.Step(&hit));
    EXPECT_EQ(number.GetLayer(), nullptr) << "still in its delay, frame " << frame;
  }
  ASSERT_TRUE(number.Step(&hit));
  ASSERT_NE(number.GetLayer(), nullptr) << "flying";
  EXPECT_TRUE(ClipVisible(number.GetLayer(), "critical_usr"));
  EXPECT_FALSE(hit.landed);
  std::vector<BattleHit> hits;
  EXPECT_GE(StepsToLanding(&number, &hits), 10) << "lands once its flight has passed the label";
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].side, 1);
  EXPECT_EQ(hits[0].damage, 345);
  EXPECT_EQ(ShownPlaces(number.GetLayer(), "attack_mini"), (std::vector<bool>{false, true, true, true}));
  // Shown until its layer ends, reporting nothing more.
  int frames = 0;
  for (; frames < 200 && number.Step(&hit); ++frames) {
    EXPECT_FALSE(hit.landed);
    Frame();
  }
  EXPECT_LT(frames, 200) << "ends with its layer";
}

TEST_F(DamageNumberTest, DigitsWithoutLeadingZerosTheMarkOnlyWhenCriticalAndTheFastWay) {
  struct Case {
    int32_t side, damage;
    bool critical;
    const char *prefix;
    std::vector<bool> places;
  } cases[] = {
      {0, 0, false, "damage_mini", {false, false, false, true}},
      {0, 12345, false, "damage_mini", {true, true, true, true}},
      {1, 70, true, "attack_mini", {false, false, true, true}},
  };
  for (const Case &c : cases) {
    CBattleDamageNumber number(c.side, c.critical, c.damage, 540, 800, 30, 60);
    number.SetFast();
    BattleHit hit;
    ASSERT_TRUE(number.Step(&hit));
    ASSERT_NE(number.GetLayer(), nullptr) << c.damage << ": no delay when fast";
    EXPECT_EQ(ClipVisible(number.GetLayer(), "critical_usr"), c.critical) << c.damage;
    ASSERT_TRUE(number.Step(&hit));
    EXPECT_TRUE(hit.landed) << c.damage << ": no flight when fast";
    EXPECT_EQ(hit.damage, c.damage) << "the damage as dealt";
    EXPECT_EQ(ShownPlaces(number.GetLayer(), c.prefix), c.places) << c.damage;
    number.Release();
    EXPECT_EQ(number.GetLayer(), nullptr);
  }
}

}  // namespace
