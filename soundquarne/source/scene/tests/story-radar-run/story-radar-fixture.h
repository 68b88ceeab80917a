// What the story radar's tests share: the card entry's fixture (the 2D
// engine on the recording device, the board's script, the sounds recorded)
// with the story rewards' and the pop-ups' packages from the content's
// manifests, the game data with the demo files and the helpers' rules, a
// load answer, and the radar made, refreshed with a stage's reward text
// and opened, stepped one Update and Draw a frame.
#ifndef SCENE_TESTS_STORY_RADAR_FIXTURE_H
#define SCENE_TESTS_STORY_RADAR_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "result-unlock-popup.h"
#include "scene-appeal-card-window.h"
#include "scene-story-radar.h"
#include "story/story-answers.h"
#include "support/entry-fixture.h"

namespace story_radar_test {

using State = void (CStoryRadarComponent::*)();

class StoryRadarTest : public entry_test::EntryTest, public gamedata_test::StoryAnswers {
 protected:
  void SetUp() override {
    textureBudget = 256ull << 20;
    EntryTest::SetUp();
    app_component_test::WriteCachedPackages(root, "story-radar", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"story-rewards.xml", "connect.xml"}, out);
    });
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root + "/others", &error), 0) << error;
    InstallGameHelperRules();
    CreateAllGameData();
    LoadAnswer(Answer(""));
  }
  void TearDown() override {
    radar_.reset();
    unlock_.reset();
    ReleaseMusicFontSet();
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    EntryTest::TearDown();
  }
  static bool LoadRadarPackages() {
    const int32_t ids[] = {CStoryRadarComponent::kPackage, kMusicGetPopupPackage, kUniversalPackage};
    return GraphicUtility::LoadPackages(ids, 3);
  }
  // The board's script, the packages, the radar of stage 1 with the text
  // at the mission index, created and opened.
  void Start(const char *definition, int32_t index, const std::string &board = "") {
    ScriptButtons(board);
    ASSERT_TRUE(LoadRadarPackages());
    unlock_ = std::make_unique<CTotalResultUnlockWindow>();
    // No manifest dresses the music-get pop-up: the window stays without
    // layers, and no case here opens it.
    unlock_->Create(60);
    radar_ = std::make_unique<CStoryRadarComponent>(unlock_.get());
    ASSERT_TRUE(radar_->Create(50));
    StoryRadarProgress progress;
    progress.stage = 1;
    progress.mission_index = index;
    std::snprintf(progress.definition, sizeof progress.definition, "%s", definition);
    ASSERT_TRUE(radar_->Refresh(progress));
    radar_->Open();
  }
  // One frame: the radar and the unlock window, then the engine and board.
  void Step() {
    radar_->Update();
    unlock_->Update();
    radar_->Draw();
    unlock_->Draw();
    Frame();
  }
  // Frames until the radar is in the state (bounded); -1 when it never is.
  int StepUntil(State state, int limit = 1500) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (radar_->IsState(state)) return frame;
    }
    return -1;
  }
  // Frames until the radar is inactive again, counting the frames on
  // which a window opened.
  struct Opened {
    int cards = 0, unlocks = 0, tickets = 0;
    int frames = -1;
  };
  Opened RunToEnd(int limit = 3000) {
    Opened opened;
    bool card = false, unlock = false, ticket = false;
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      const bool card_now = !radar_->GetCardWindow()->IsDone();
      const bool unlock_now = !unlock_->IsIdle();
      const bool ticket_now = radar_->GetTicketWindow().IsActive();
      opened.cards += card_now && !card;
      opened.unlocks += unlock_now && !unlock;
      opened.tickets += ticket_now && !ticket;
      card = card_now, unlock = unlock_now, ticket = ticket_now;
      if (!radar_->IsActive()) {
        opened.frames = frame;
        break;
      }
    }
    return opened;
  }
  bool StampVisible(const char *clip) const {
    TL2D::CMovieClip c;
    return c.Init(radar_->GetSheetLayer()->GetLayerId(), clip) && c.IsVisible();
  }

  std::unique_ptr<CTotalResultUnlockWindow> unlock_;
  std::unique_ptr<CStoryRadarComponent> radar_;
};

}  // namespace story_radar_test

#endif
