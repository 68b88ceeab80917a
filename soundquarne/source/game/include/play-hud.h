// The play HUD as the play frame drives it. Until the HUD itself is built
// this is a stand-in that records every call it receives (in order, with
// its arguments) and plays the smallest HUD: ready to start at once, the
// chain and clear marks done at once, and after a mark the finish states
// 1 (deciding the clear), 3 (end display) and 5 (finished) on successive
// frames. It draws nothing. Main thread only.
#ifndef PLAY_HUD_H
#define PLAY_HUD_H

#include <cstdint>
#include <string>
#include <vector>

#include "play-objects.h"

class cGameSceneWork;

enum {
  kHudFinishPlaying = 0,
  kHudFinishDeciding = 1,
  kHudFinishEndDisplay = 3,
  kHudFinishDone = 5
};
enum { kClearMarkComplete = 4, kClearMarkSaved = 5, kClearMarkCrash = 6 };
enum { kChainMarkPerfect = 0, kChainMarkUltimate = 2, kChainMarkNone = 7 };

struct HudCall {
  std::string op;
  std::vector<double> args;
};

class cPlayHud : public cPlayFramePart {
 public:
  explicit cPlayHud(cGameSceneWork *) {}

  bool IsReadyToStart() const { return state > 4; }
  void StartGame() { Record("StartGame", {}); }

  void SetLaneSpeed(int32_t laneSpeed) { Record("SetLaneSpeed", {(double)laneSpeed}); }
  void ClearSpeedMode() { Record("ClearSpeedMode", {}); }
  void SetTempo(double tempo) { Record("SetTempo", {tempo}); }
  void SetButtonHeld(int32_t lane, bool held) {
    Record("SetButtonHeld", {(double)lane, (double)held});
  }
  void ClearLaneState(int32_t lane) { Record("ClearLaneState", {(double)lane}); }
  void SetLaneState(int32_t lane, int32_t s) { Record("SetLaneState", {(double)lane, (double)s}); }
  void PlaceFrame(double shake, int32_t offset, double angle, double scale) {
    Record("PlaceFrame", {shake, (double)offset, angle, scale});
  }
  void SetLaneDisplacement(double x, double y, double angle, double lineSize) {
    Record("SetLaneDisplacement", {x, y, angle, lineSize});
  }
  void SetActiveGauge(int32_t gauge) { Record("SetActiveGauge", {(double)gauge}); }
  void SetLaserSideState(int32_t side, int32_t s) {
    Record("SetLaserSideState", {(double)side, (double)s});
  }
  void PlaySlamEffect(int32_t side) { Record("PlaySlamEffect", {(double)side}); }
  void ShowJudgement(int32_t judgement, int32_t chain, int32_t kind, bool noErrorYet) {
    Record("ShowJudgement", {(double)judgement, (double)chain, (double)kind, (double)noErrorYet});
  }
  void SetLastTimingOffset(int32_t offset) { Record("SetLastTimingOffset", {(double)offset}); }
  // Shows the player's adjustments: the draw adjustment in steps, the judge
  // adjustment.
  void ShowDrawAdjust(int32_t steps) { Record("ShowDrawAdjust", {(double)steps}); }
  void ShowJudgeAdjust(int32_t value) { Record("ShowJudgeAdjust", {(double)value}); }
  void SetEndTime(int32_t ms) { Record("SetEndTime", {(double)ms}); }

  // The per-frame values.
  void SetPlayValues(int32_t score, int32_t gauge, int32_t playMs, double scrollTempo, double hi,
                     int32_t chain) {
    Record("SetPlayValues",
           {(double)score, (double)gauge, (double)playMs, scrollTempo, hi, (double)chain});
  }

  // The frame of a background: its number and its row's frame columns.
  void Init(int32_t background, int32_t package, const char *layerText, int32_t secondPackage,
            const float colours[4][4], int32_t variant, uint8_t style) {
    Record("Init", {(double)background, (double)package, (double)secondPackage, colours[0][0],
                    colours[0][1], colours[0][2], (double)variant, (double)style});
    this->layerText = layerText ? layerText : "";
  }
  // The gauge (0..10000) from which the backdrop shows its clear picture.
  int32_t GetClearThreshold() const { return clearThreshold; }

  void UpdateFrame(int32_t tick);
  void Draw() {}

  int32_t GetFinishState() const { return finishState_; }
  bool IsChainMarkDone() const { return true; }
  void ShowClearMark(int32_t mark);
  void ShowChainMark(int32_t mark);
  void CutEndDisplay() { Record("CutEndDisplay", {}); }
  void ShowArsSwitch() { Record("ShowArsSwitch", {}); }

  // Chart events: an operation by its chart kind with its values.
  void ChartOperation(int32_t kind, int32_t a, int32_t b, int32_t c) {
    Record("ChartOperation", {(double)kind, (double)a, (double)b, (double)c});
  }
  // The HUD values of chart parameters 20 and 34..37.
  float GetValue(int32_t number) const;
  void SetValue(int32_t number, float value);

  // The calls named op, and the last one (null when none).
  int32_t CountCalls(const std::string &op) const;
  const HudCall *LastCall(const std::string &op) const;

  int32_t state = 5;
  int32_t clearThreshold = 7000;
  std::string layerText;
  int32_t layout = 0;
  bool speedMode = false;
  bool flag = false;
  int32_t clearMark = -1, chainMark = -1;
  std::vector<HudCall> calls;

 private:
  void Record(const char *op, std::vector<double> args) { calls.push_back({op, std::move(args)}); }

  int32_t finishState_ = kHudFinishPlaying;
  int32_t nextFinishState_ = kHudFinishPlaying;
  float values_[5] = {};
};

#endif
