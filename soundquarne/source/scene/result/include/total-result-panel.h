// The total result's main panel: the play's tracks, the player with the
// skill badge, and four rolling counters (blocks in all, blocks of this
// play, the live energy and the festival gain). The scene starts its
// intro, count-ups, booster show and way out, and waits for it to be idle
// between them. A movie the packages lack leaves its layer empty and the
// step that would wait for it passes.
#ifndef TOTAL_RESULT_PANEL_H
#define TOTAL_RESULT_PANEL_H

#include <cstdint>
#include <memory>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-fontset.h"
#include "ui-scroll-number.h"

enum { kTotalPanelLayers = 9, kTotalPanelPriority = 70, kTotalPanelTracks = 4, kTotalPanelRollFrames = 60 };
// The panel's texts: the shop, the player's title, the festival's days and
// one title per track slot.
// The rating's value in two texts (whole and hundredths) follows them.
enum { kTotalLocationText = 0, kTotalSubNameText, kTotalFestivalDayText, kTotalTitleText,
       kTotalForceText = kTotalTitleText + kTotalPanelTracks, kTotalPanelTexts = kTotalForceText + 2 };
enum { kTotalSkillFrameFadeTop = 100 };

class CULKazariFont;

// What one track slot of the panel shows.
struct TotalTrackSlot {
  bool present;
  bool hasMusic;
  const char *title;  // the music's, the stage's own or the dashes
  const char *monitor;  // "moni_non" without a music record
  uint32_t score;
  int32_t grade, clearMark;
  bool saved;  // a failed stage that counts as cleared
  int32_t difficultyKind, level;  // of the music record; -1 and 0 without one
};
TotalTrackSlot DescribeTotalTrack(int32_t stage);
// The region's name, a blank and the shop's name (the region is empty
// while the online service cannot tell it).
std::string ComposeTotalLocationText();
// The slot's title in its style: half size without a music record.
std::string ComposeTotalTrackTitle(const TotalTrackSlot &slot);
// The slot's clear-mark icon; null for no mark.
const char *TotalClearMarkIcon(int32_t clearMark, bool saved);
// The skill frame's and the skill badge's fade (0..100) one frame on: the
// frame fades out while a badge is shown or no skill level is recorded,
// the badge's frame fades in while a badge is shown for a level won on a
// course.
struct TotalSkillFades {
  int32_t frame, badge;
};
TotalSkillFades StepTotalSkillFades(TotalSkillFades fades, int32_t badgeMode, bool levelRecorded, bool levelOnCourse);

class CTotalResultComponent : public CMenuComponentBase {
 public:
  CTotalResultComponent() = default;
  ~CTotalResultComponent() override { Release(); }

  bool Setup(int32_t blockBoosters, int32_t packetBoosters);
  void Release() override;
  bool Update() override;
  void Draw() override;

  void StartIntro();
  bool StartBooster();
  bool StartCountUp();
  void StartOut();
  bool IsIdle() const { return states_.IsState(&CTotalResultComponent::StateFuncIdle); }
  bool IsHidden() const { return states_.IsState(&CTotalResultComponent::StateFuncHidden); }
  int32_t GetBlockBoosters() const { return blockBoosters_; }
  int32_t GetPacketBoosters() const { return packetBoosters_; }
  // The alpha the live energy's digits are drawn with (a quarter at 0).
  float GetLiveEnergyAlpha() const;
  // The skill course's marks on the player's badge: the frame of the
  // player's skill medal, the badge kind shown (0 the current badge, 2 the
  // new skill name, 3 the course result) and where the frame stands.
  void UpdateSkillFrame();
  void SetSkillBadgeMode(int32_t mode) { skillBadgeMode_ = mode; }
  int32_t GetSkillBadgeMode() const { return skillBadgeMode_; }
  void SetSkillFramePosition(int32_t x, int32_t y);
  // One of the panel's texts as it is drawn; null before Setup.
  const CULKazariFont *GetText(int32_t which) const;
  TotalSkillFades GetSkillFades() const { return skillFades_; }
  // One of the nine layers; null for an empty slot.
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

  void StateFuncHidden() {}
  void StateFuncIntro();
  void StateFuncIdle() {}
  void StateFuncBooster();
  void StateFuncCountUp();
  void StateFuncOut();

 private:
  void RollCounters();
  bool CountersStopped() const;
  bool AnyBoosterLayerAt(const char *label) const;
  bool ShowsBoosterLayer() const;
  void DrawCounters();
  void DrawBoosterCounts();
  void HideUnusedBoosters();
  void BuildPlayerArea();
  void DrawPlayer();
  void DrawAppealCard();
  void DrawSkillBadge();
  void DrawForce();
  void DrawTracks();
  void DrawTrackFigures(TL2D::CLayer *frame, const char *slotClip, const TotalTrackSlot &slot);
  void CreateTexts();
  void SetFestivalStatus();
  void RefreshTexts();
  void DrawTexts();
  void ReleaseTexts();

  CStateFuncHolder<CTotalResultComponent> states_;
  GraphicUtility::CLayerSet layers_;
  CScrollNumber counters_[4];
  int32_t blockBoosters_ = 0, packetBoosters_ = 0;
  int32_t festivalGain_ = 0;
  bool festivalOpen_ = false;
  int32_t skillBadgeMode_ = 0;
  TotalSkillFades skillFades_ = {};
  std::unique_ptr<FontSetHandle> forceFont_;
  const char *forceEmblem_ = nullptr;  // the emblem movie attached last
  bool titleIconShown_ = false;
  CULKazariFont *texts_[kTotalPanelTexts] = {};
};

#endif
