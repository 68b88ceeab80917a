// The play frame: one per play. It owns the controller pads of the play,
// the button and FX lane, the laser lane and the chart cursor, and runs the
// fixed per-frame pipeline: player keys, chart advance, lasers, buttons,
// chart events, effects, HUD, and the end-of-play decision. It takes the
// play work that is set up for the play (note data loaded, Init done);
// the caller steps the work's Update before the frame's Update each frame.
// Main thread only.
#ifndef PLAY_FRAME_H
#define PLAY_FRAME_H

#include <cstdint>

#include "play-objects.h"

class cBillboardAirBed;
class cBillboardGeoBed;
class cCamera3d;
class cGameAirTex;
class cGameGeoTex;
class cGameSceneWork;
class GaugeHistory;
class PlayEffectLayers;
class PlayEffects;
class cNoteCursor;
class cPadButton;
class cPadVol;
class cPlayHud;
class LaneSpin;
struct LaneTiltState;
struct RenderTargetRecord;

enum {
  kLaneSpeedMin = 15,
  kLaneSpeedLimit = 7992,
  kStartRepeatFrames = 15,
  kStartPadBit = 64,
  kDrawAdjustStep = 2500,
  kJudgeAdjustLimit = 16,
  // The judge adjustment's player parameter: list 1, index 50.
  kJudgeAdjustParamList = 1,
  kJudgeAdjustParamIndex = 50
};
constexpr double kHiSpeedMin = 0.5, kHiSpeedMax = 8.0;

class cSGame2 : public cSGameBack, public cChartEventTarget {
 public:
  // Takes ownership of the HUD.
  explicit cSGame2(cPlayHud *hud);
  ~cSGame2() override;
  const char *GetClassName() const override { return "cSGame2"; }

  // One frame; true once the play is over.
  bool Update() override;
  void Draw() override;

  void OnChartEvent(int32_t kind, int32_t value, int32_t extra) override;
  void OnChartEvent44(int32_t tick, double value, const int32_t words[4]) override;
  // What a stored chart parameter moves: the camera, the beds, the lanes,
  // the background, the HUD and the frame's own values.
  void ApplyChartParameter(int32_t number, float value);

  cPlayHud *GetHud() const;
  cGameGeoTex *GetButtonLane() const { return buttonLane_; }
  cGameAirTex *GetLaserLane() const { return laserLane_; }
  cNoteCursor *GetCursor() const { return cursor_; }
  cCamera3d *GetCamera() const { return camera_; }
  cBillboardAirBed *GetLaserBed() const { return laserBed_; }
  cBillboardGeoBed *GetButtonBed() const { return buttonBed_; }
  // The target the lanes and beds are drawn into (3072 x 1536).
  const RenderTargetRecord *GetLanesTarget() const { return lanesTarget_; }
  // Chart parameters 31..33 and 42.
  float frameValues[4] = {};
  // Chart parameters 18 and 27, scaled for the button lane.
  float laneValues[2] = {};
  int32_t GetFrameCount() const { return frameCount_; }
  // The 150 samples of gauge 0 (normal) or 1 (hard); false, nothing
  // copied, for a null buffer or another gauge.
  bool GetGaugeHistory(int8_t *out, int32_t gauge) const;
  bool IsMusicFinished() const { return finished_; }
  const PlayEffects *GetEffects() const { return effects_; }
  // Null when the play draws nothing.
  const PlayEffectLayers *GetEffectLayers() const { return effectLayers_; }

 private:
  void StepPreStart();
  void StepPlayerKeys();
  void StepHiSpeedKnobs();
  void StepAdjustKeys();
  void StepChart();
  void StepChartEvents();
  void StepLaneMotion();
  void StepSoundMix();
  void StepHud();
  void StepLaserSides();
  bool StepFinish();
  void StepPlaying();
  void StepDeciding();
  void StepEndDisplay();
  void Fail();
  void FadeOutMusic();
  double CursorTempo() const;
  void BuildField();
  void FreeField();
  void StepBackground();
  void DrawLaserCursors();

  cGameSceneWork *work_;
  cPadVol *leftKnob_, *rightKnob_;
  cPadButton *buttons_;
  cGameGeoTex *buttonLane_;
  cGameAirTex *laserLane_;
  cNoteCursor *cursor_;
  LaneSpin *spin_;
  LaneTiltState *tilt_;
  // This frame's lane tilt angle (angle units).
  int32_t tiltAngle_ = 0;
  GaugeHistory *gaugeHistory_;
  PlayEffects *effects_;
  cCamera3d *camera_ = nullptr;
  cBillboardAirBed *laserBed_ = nullptr;
  cBillboardGeoBed *buttonBed_ = nullptr;
  RenderTargetRecord *lanesTarget_ = nullptr;
  PlayEffectLayers *effectLayers_ = nullptr;
  int32_t notedLaserTick_[2] = {-999, -999};
  bool finished_ = false;
  int32_t frameCount_ = 0;
  int32_t idleCount_ = 0;
  int32_t startCountdown_ = 0;
  uint32_t startMask_ = kStartPadBit;
  int32_t previousBeat_ = 0;
  // The HUD's vertical offset factor; no step of the play sets it, so the
  // HUD's frame stays in place.
  double verticalOffsetFactor_ = 0.0;
};

#endif
