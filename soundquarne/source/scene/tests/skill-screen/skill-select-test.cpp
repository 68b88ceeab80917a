// The skill level select over the card entry's fixture: the content's
// skill, music select and menu frame packages on the recording device,
// the board's script and the recording sound. The start level, the left
// knob's steps without wrap or sound at the ends, START with a knob turn,
// the decision's hand-over and what it stores, and the countdown on an
// empty level.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart-play-record.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "scene-skill-select.h"
#include "skill-model/skill-courses-fixture.h"
#include "support/entry-fixture.h"
#include "ui-menu-frame.h"

namespace {

using skill_test::CourseRow;

constexpr int32_t kLevelVoice = 28, kCourseVoice = 129;

// A button held from one frame until another.
std::string Hold(int from, int button, int until) {
  return std::to_string(from) + " button " + std::to_string(button) + " down\n" + std::to_string(until) +
         " button " + std::to_string(button) + " up\n";
}

std::string Press(int frame, int button) { return Hold(frame, button, frame + 1); }

class SkillSelectTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    skill_test::AddSkillTestMusics();
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
    app_component_test::WriteCachedPackages(root, "skill", [](std::vector<layoutgen::Package> *out) {
      const layoutgen::Table table = entry_test::ContentTable();
      for (const char *manifest : {"skill-select.xml", "music-select.xml"}) {
        std::vector<layoutgen::Package> packages;
        std::string error;
        ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &packages, &error))
            << error;
        for (layoutgen::Package &package : packages) {
          if (package.id >= 0) package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
          out->push_back(package);
        }
      }
    });
  }
  void TearDown() override {
    if (attached_) scene_.OnDetachScene();
    SetKnobStepReader(nullptr);
    SetGameRuleHooks(nullptr);
    DestroyAllGameData();
    EntryTest::TearDown();
  }

  // The select with the courses, from the stored level, on the board's
  // script; true once it selects.
  bool Start(const std::vector<CourseRow> &courses, int32_t stored, const std::string &board = "") {
    skill_test::AddSkillTestCourses(courses);
    SetPlayerMainParam(49, stored);
    ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + board);
    EXPECT_TRUE(LoadEntryPackages());
    EXPECT_TRUE(scene_.OnAttachScene(0));
    attached_ = true;
    scene_.LoadInThread();
    scene_.OnLoaded();
    return RunUntil([this] { return scene_.IsSelecting() && scene_.GetList()->IsIdle(); }, 600);
  }
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  void Frames(int count) {
    for (int n = 0; n < count; ++n) {
      scene_.MoveMain(false);
      scene_.OnRender();
      Frame();
      ++frame_;
    }
  }
  static int CountVoice(int32_t voice) {
    const std::vector<int32_t> voices = Voices();
    return (int)std::count(voices.begin(), voices.end(), voice);
  }
  // A knob turn of the given steps at frame (20 units a step).
  static std::string Turn(int frame, int knob, int steps) {
    return std::to_string(frame) + " knob " + std::to_string(knob) + " " + std::to_string(512 + 20 * steps) + "\n";
  }

  CSkillLevelSelectScene scene_;
  bool attached_ = false;
  int frame_ = 0;
};

TEST_F(SkillSelectTest, StartsOnTheStoredLevelOrTheNextOneBelow) {
  ASSERT_TRUE(Start({{0, 4, 3}, {0, 5, 12}}, 9));
  EXPECT_EQ(scene_.GetList()->GetCurrentLevel(), 3);
  EXPECT_EQ(scene_.GetSelection().music_id, 101) << "the shown course's first track";
}

TEST_F(SkillSelectTest, AnEmptyStartShowsNothingAndTheKnobDownGoesToTheHighest) {
  ASSERT_TRUE(Start({{0, 5, 12}}, 2));
  EXPECT_FALSE(scene_.GetList()->HasSelectedCourse());
  EXPECT_EQ(scene_.GetLevels().count(scene_.GetList()->GetCurrentLevel()), 0u) << "no dot lit";
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + Turn(2, 0, -1));
  ASSERT_TRUE(RunUntil([this] { return scene_.GetList()->GetCurrentLevel() == 12 && scene_.GetList()->IsIdle(); },
                       300));
  EXPECT_EQ(CountVoice(kLevelVoice), 1);
}

TEST_F(SkillSelectTest, TheLeftKnobStopsAtTheEndsSilently) {
  ASSERT_TRUE(Start({{0, 4, 3}, {0, 5, 12}}, 12));
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + Turn(2, 0, 1) + Turn(10, 0, 2));
  Frames(30);
  EXPECT_EQ(scene_.GetList()->GetCurrentLevel(), 12);
  EXPECT_EQ(CountVoice(kLevelVoice), 0);
}

// The board's movement stands for the steps here: a turn of a step moves
// the cursor by its delta, as far as the level's ends.
TEST_F(SkillSelectTest, TheRightKnobMovesTheCourseWithItsSoundAndStopsAtTheEnds) {
  ASSERT_TRUE(Start({{0, 4, 5}, {0, 6, 5}, {0, 7, 5}}, 5));
  EXPECT_EQ(scene_.GetList()->GetSelectedCourseId(), 7) << "each level starts on its last course";
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + Turn(2, 1, -1) + Turn(60, 1, 0));
  ASSERT_TRUE(RunUntil([this] { return scene_.GetList()->GetSelectedCourseId() == 4; }, 60));
  Frames(120);
  EXPECT_EQ(scene_.GetList()->GetSelectedCourseId(), 7) << "and back on the turn the other way";
  EXPECT_EQ(CountVoice(kCourseVoice), 2);
  EXPECT_EQ(scene_.GetPreviewTrack(), 103) << "the shown course's last track";
}

TEST_F(SkillSelectTest, StartWithAKnobTurnDecidesWithoutMovingAndHandsTheFirstTrackOver) {
  ASSERT_TRUE(Start({{0, 4, 5}, {1, 6, 5}, {0, 7, 5}}, 5));
  const int32_t shown = scene_.GetList()->GetSelectedCourseId();
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + Turn(2, 1, -1) + Press(2, 3));
  ASSERT_TRUE(RunUntil([this] { return scene_.HasHandedOver(); }, 120));
  EXPECT_EQ(CountVoice(kCourseVoice), 0);
  EXPECT_EQ(scene_.GetList()->GetSelectedCourseId(), shown);
  const auto *request = reinterpret_cast<const PlayMusicRecord *>(scene_.GetHandedRequest());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->musicId, 101);
  EXPECT_EQ(GetSelectedSkillCourseId(), shown);
  EXPECT_EQ(GetSelectedSkillSeason(), scene_.GetList()->GetSelectedSeasonId());
  EXPECT_EQ(GetPlayerMainParam(49), 5);
}

// The FX pair opens the options; there FX-R let go moves a row on and
// FX-L let go alone a row back, while FX-L held and FX-R pressed closes
// the panel and neither moves a row.
TEST_F(SkillSelectTest, TheFxPairClosesTheOptionsAndFxLLetGoAloneMovesARowBack) {
  ASSERT_TRUE(Start({{0, 4, 5}}, 5));
  const auto options = [this] { return scene_.GetOptions(); };
  ScriptButtons(Hold(2, 8, 6) + Hold(3, 9, 6));
  ASSERT_TRUE(RunUntil([&] { return scene_.IsInOption() && options()->IsOpen(); }, 300));
  const int32_t first = options()->GetCurrentItem();
  ScriptButtons(Hold(2, 9, 4));
  ASSERT_TRUE(RunUntil([&] { return options()->GetCurrentItem() != first; }, 30));
  const int32_t second = options()->GetCurrentItem();
  ScriptButtons(Hold(2, 8, 4));
  ASSERT_TRUE(RunUntil([&] { return options()->GetCurrentItem() != second; }, 30));
  EXPECT_EQ(options()->GetCurrentItem(), first);
  ScriptButtons(Hold(2, 8, 8) + Hold(5, 9, 8));
  ASSERT_TRUE(RunUntil([this] { return scene_.IsSelecting(); }, 120));
  EXPECT_TRUE(options()->IsClosed());
  EXPECT_EQ(options()->GetCurrentItem(), first) << "the pair moved a row";
}

TEST_F(SkillSelectTest, StartOnAnEmptyLevelIsIgnoredAndTheCountdownHandsOverNothing) {
  ASSERT_TRUE(Start({{0, 5, 12}}, 2, ""));
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + Press(2, 3));
  Frames(20);
  EXPECT_TRUE(scene_.IsSelecting()) << "START with no course";
  ASSERT_NE(GetMenuFrame(), nullptr);
  GetMenuFrame()->SetRemaining(0);
  ASSERT_TRUE(RunUntil([this] { return scene_.HasHandedOver(); }, 600));
  EXPECT_EQ(scene_.GetHandedRequest(), 0);
}

}  // namespace
