// The play frame's construction and teardown: the pads, both lanes, the
// hi-speed the play starts with, the player's draw adjustment and the
// chart cursor; torn down in the reverse order.
#include <cmath>

#include "app-debug-trace.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-player.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-cursor.h"
#include "play-effects.h"
#include "play-frame.h"
#include "play-gauge-history.h"
#include "play-timing.h"
#include "play-hud.h"
#include "play-lane-spin.h"
#include "play-lane-tilt.h"
#include "play-laser-lane.h"
#include "play-pads.h"
#include "play-work.h"

namespace {

enum { kKnobScale = 2, kMarkedDifficulties = 5 };

// The lane speed of the play settings, cleared when outside its range.
uint32_t CheckedLaneSpeed(PlayerSettingData *settings) {
  if (!settings) return 0;
  uint32_t v = settings->lanespeed;
  if (v != 0 && (v < kLaneSpeedMin || v >= kLaneSpeedLimit)) settings->lanespeed = 0;
  return settings->lanespeed;
}

// The music database's list of marked music holds this music with the bit
// of this difficulty (ids packed as music x 100 + difficulty bits).
bool IsMarkedDifficulty(int32_t musicId, int32_t difficulty) {
  CMusicInfoGameData *db = GetMusicInfoGameData();
  if (!db || musicId < 0 || difficulty < 0 || difficulty >= kMarkedDifficulties) return false;
  return db->IsChartMarked(musicId * 100 + (1 << difficulty));
}

double ClampHiSpeed(double hi) {
  if (hi < kHiSpeedMin) return kHiSpeedMin;
  return hi > kHiSpeedMax ? kHiSpeedMax : hi;
}

// With a lane speed the chart's first tempo gives the hi-speed; otherwise
// the stored one, 1.0 when it is outside the range.
double StartingHiSpeed(const PlayerSettingData *settings, uint32_t laneSpeed, double tempo) {
  if (laneSpeed != 0 && tempo > 0.0) return ClampHiSpeed((laneSpeed + 0.01) / tempo);
  double hi = settings ? settings->hispeed / 1e8 : 1.0;
  if (hi < kHiSpeedMin || hi > kHiSpeedMax) hi = 1.0;
  return ClampHiSpeed(hi);
}

}  // namespace

cSGame2::cSGame2(cPlayHud *hud)
    : cSGameBack(hud),
      work_(GetGameSceneWork()),
      leftKnob_(new cPadVol(0, 0, kLaserPlaceMax, kKnobScale, false)),
      rightKnob_(new cPadVol(1, 0, kLaserPlaceMax, kKnobScale, false)),
      buttons_(new cPadButton),
      buttonLane_(nullptr),
      laserLane_(nullptr),
      cursor_(nullptr),
      spin_(new LaneSpin(hud ? hud->layout : 0)),
      tilt_(new LaneTiltState),
      gaugeHistory_(new GaugeHistory(work_)),
      effects_(new PlayEffects) {
  TracePrintf("new g2");
  rightKnob_->SetPosition(kLaserPlaceMax);
  cNoteData *nd = work_->noteData;
  buttonLane_ = new cGameGeoTex(nd && nd->fxSwapped);
  buttonLane_->Init(work_);
  buttonLane_->judgeOffset = GetButtonJudgeOffset();
  if (nd)
    for (ParamControllerRecord &c : nd->params)
      c.scrollPosition = buttonLane_->TickToPosition(c.startTick);
  laserLane_ = new cGameAirTex(leftKnob_, rightKnob_);
  laserLane_->Init(work_);
  laserLane_->judgeOffset = GetLaserJudgeOffset();

  PlayerSettingData *settings = GetPlayerSettingRecord();
  uint32_t laneSpeed = CheckedLaneSpeed(settings);
  GetHud()->SetSpeedTarget((int32_t)laneSpeed);
  double firstTempo = nd && nd->segmentCount > 0 ? nd->segments[0].timingTempo : 0.0;
  work_->SetupGaugeRates(StartingHiSpeed(settings, laneSpeed, firstTempo));

  SetPlayerDrawAdjust(settings ? settings->draw_adjust : 0);
  GetHud()->ShowDrawAdjust((settings ? settings->draw_adjust : 0) / -kDrawAdjustStep);
  GetHud()->ShowJudgeAdjust(GetPlayerParam(kJudgeAdjustParamList, kJudgeAdjustParamIndex));

  cursor_ = new cNoteCursor(this, buttonLane_, laserLane_);
  work_->cursor = cursor_;
  work_->musicFlag = IsMarkedDifficulty(work_->musicId, work_->difficulty);
  if (nd) GetHud()->SetEndTime((int32_t)((int64_t)nd->endTick * 1000 / 60));
  GetHud()->SetBpm(cursor_->GetCurrentTempo());
  BuildField();
  work_->frame = this;
  startCountdown_ = 0;
  startMask_ = kStartPadBit;
}

cSGame2::~cSGame2() {
  TracePrintf("ONC,%d %c", work_->musicId, "NAES"[work_->difficulty & 3]);
  if (work_->cursor == cursor_) work_->cursor = nullptr;
  if (work_->frame == this) work_->frame = nullptr;
  FreeField();
  delete effects_;
  delete gaugeHistory_;
  delete tilt_;
  delete spin_;
  delete cursor_;
  delete buttons_;
  delete rightKnob_;
  delete leftKnob_;
  delete laserLane_;
  delete buttonLane_;
}

cPlayHud *cSGame2::GetHud() const { return static_cast<cPlayHud *>(hud_); }
