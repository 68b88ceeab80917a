// CTutorialScene: the tutorial play (process 36). It plays the built-in
// tutorial music 9001 on its first difficulty with the player's hi-speed
// and second play setting put aside, while the tutorial chart's events put
// explanation movies of package 79 over the lanes, switch the auto-play
// and move the guide character; each frame the play's judgements coach
// the player. Holding both FX buttons and START skips it: the movies fade
// out over ten frames and later events change nothing. At most one exists.
// Main thread only.
#ifndef SCENE_TUTORIAL_H
#define SCENE_TUTORIAL_H

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart-play-record.h"
#include "play-scene.h"
#include "play-tutorial.h"
#include "tl2d-layer-set.h"

enum { kTutorialSceneProcessId = 36, kTutorialSlots = 6, kTutorialEvents = 12 };

class CTutorialScene : public CGameScene {
 public:
  CTutorialScene();
  ~CTutorialScene() override;

  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;

  // An event of the tutorial chart; nothing once a skip was asked for.
  void OnTutorialEvent(int32_t code);

  TL2D::CLayer *GetSlot(int32_t slot) const { return slots_.GetLayer(slot); }
  int32_t GetSkipAlpha() const { return skipAlpha_; }
  int32_t GetGuideStep(int32_t guide) const { return guideSteps_[guide & 1]; }
  bool IsSkipping() const;

 private:
  class MarkLayers;
  std::unique_ptr<MarkLayers> markLayers_;
  void ShowMovie(int32_t event);
  void StepSkip();
  void CheckInput();
  void ReleaseMovies();

  GraphicUtility::CLayerSet slots_;
  GraphicUtility::CLayerSet marks_;
  PlayMusicRecord playRequest_ = {};
  std::array<int32_t, 2> guideSteps_ = {4, 21};
  int32_t skipAlpha_ = 100;
  // The player's settings as they were, restored as they were.
  int32_t savedLaneSpeed_ = 0;
  int32_t savedHiSpeed_ = 0;
  bool settingsSaved_ = false;
  TutorialPlayState coaching_;
  // The chart's own events, read on the load thread, added to the play's
  // events once loaded.
  std::vector<TutorialEventRecord> chartEvents_;
};

CProcess *CreateTutorialScene();

// The frame of the label "loop" in the movie of a movie event, where its
// explanation stands past its way in (package 79 loaded): the chart's
// event is put that many frames earlier so the explanation stands on the
// event's time. 0 for an event without a movie or a movie without it.
int32_t GetTutorialCueFrame(int32_t event);

#endif
