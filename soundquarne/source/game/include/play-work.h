// The play work: the single record of one play. It holds the loaded chart,
// the music and difficulty, the 60 Hz play tick, the chain and score, the
// two gauges with their gains and damages, the judgement tallies by object
// kind and the gauge kind. It lives as long as the program; every play
// sets it up again, and its results stay readable until the next play.
//
// Gauges run 0..10000 (hundredths of a percent). Object kinds: 0 chip,
// 1 long-note tick, 2 laser tick, 3 slam, 4 near (only chips are judged
// near). Gauge kinds: 0 effective (the normal gauge), 1 the carried hard
// gauge, 2 excessive, 3..12 blastive levels 1..10.
#ifndef PLAY_WORK_H
#define PLAY_WORK_H

#include <cstddef>
#include <cstdint>

#include "gamedata-music-info.h"
#include "play-objects.h"

class cNoteData;
class cNoteCursor;
struct PlayMusicRecord;

enum { kObjectKinds = 5, kNearKind = 4, kTallyRows = 12, kTallyColumns = 9 };
enum { kGaugeNormal = 0, kGaugeHard = 1, kGaugeMax = 10000 };
enum { kGaugeKindCount = 13, kGaugeKindCarried = 1, kGaugeKindExcessive = 2 };
enum { kScoreMax = 10000000, kTutorialMusicId = kMusicIdExempt, kChartParameterCount = 64 };

class cGameSceneWork : public cUtScene {
 public:
  cGameSceneWork();
  ~cGameSceneWork() override;
  const char *GetClassName() const override { return "cGameSceneWork"; }

  // The chart is loaded; false without note data.
  bool IsLoaded() override;
  // Clears the note data's chart.
  bool Unload() override;
  // Applies a play request (may be null): the gauge options, the blaster.
  bool Init(const void *request) override;
  // Deletes the note data and keeps the hard gauge for the next stage.
  bool Release() override;
  // Once a frame before the screen: knob travel, score, the play tick.
  int32_t Update() override;

  // The music record of an id; 9001 is the tutorial's own music, and an
  // id the music database lacks falls back to music 1. Null when even
  // music 1 is missing.
  const MusicInfoData *SetMusic(int32_t musicId);

  // Start of the play: gains from the chart's object counts, tallies 0.
  bool SetupGaugeRates(double initialHiSpeed);
  void AddCritical(int32_t kind, int32_t column);
  void AddNear(int32_t value, int32_t column);
  void AddError(int32_t kind, int32_t column);
  void DamageGauges(int32_t kind);

  int32_t GetGauge(int32_t index) const { return gauges[index & 1]; }
  int32_t GetCurrentGauge() const { return gauges[activeGauge & 1]; }
  void AddHardGauge(int32_t amount);
  void SetGaugeValue(int32_t index, int32_t value) { gauges[index & 1] = value; }

  // 0..200; 200 for a kind the chart does not hold.
  int32_t GetChipRate() const;
  int32_t GetLongRate() const;
  int32_t GetLaserRate() const;
  // The final tick over the chart's last tick, 0..1.
  float GetProgress() const;
  bool IsTrackEnded() const;

  // The play clock (the tick step is the end of Update).
  bool StartClock();
  void StepPlayTick();
  // The play frame's end step: frames played and frames the tick skipped.
  void CountClockFrame();
  static int32_t GetClockFrameCount();
  static int32_t GetClockSkipCount();

  double StepHiSpeed(int32_t steps);
  // The ARS switch: from the emptied hard gauge to the normal gauge.
  void SwitchToNormalGauge();
  // Developer: a cleared end, with the tallies frozen.
  void ForceClearedEnd();

  // The chart's camera and lane parameters; numbers outside the table
  // read 0 and are not stored.
  float GetChartParameter(int32_t number) const;
  void SetChartParameter(int32_t number, float value);

  // The hard gauge the next stage of a carried-gauge play starts from.
  static int32_t GetCarriedHardGauge();
  static void SetCarriedHardGauge(int32_t value);

  cNoteData *noteData = nullptr;
  cNoteCursor *cursor = nullptr;
  int32_t fxEffectState = 0, previousFxEffectState = 0;
  int32_t laserEffectState = 0, previousLaserEffectState = 0;
  int32_t musicId = -1;
  const MusicInfoData *musicRecord = nullptr;
  int32_t stageIndex = -2;
  int32_t difficulty = 6;
  int32_t score = -1;
  int32_t gauges[2] = {0, 0};
  int32_t chain = -1, maxChain = -1;
  int32_t criticalCount = -1, nearCount = -1, errorCount = -1;
  int32_t criticalByKind[4] = {}, nearByKind[4] = {}, errorByKind[4] = {};
  uint16_t tallies[kTallyRows][kTallyColumns] = {};
  int32_t normalGain[kObjectKinds] = {-1, -1, -1, -1, -1};
  int32_t hardGain[kObjectKinds] = {-1, -1, -1, -1, -1};
  int32_t normalDamage[kObjectKinds] = {};
  int32_t hardDamage[kObjectKinds] = {};
  int32_t hardScaleAt30 = 100, hardScaleAt0 = 100;
  int32_t lastChance = 0;
  double hiSpeed = 0.0;
  bool clockRunning = false;
  bool freeInput = false;
  bool demoMode = false;
  bool noScoreReport = false;
  uint8_t playFlag = 0;
  int32_t lastJudgement = -1;  // 0 critical, 1 near, 2 error; -1 none this frame
  int32_t lastJudgedKind = 4;
  int32_t previousTick = -1, playTick = -1, finalTick = -1;
  int32_t lateFrames = 0;
  int32_t audioTickSeen = 0;
  int64_t clockStamp = 0;
  bool counting = false;
  char shopName[51] = {};
  void *graphicsDevice = nullptr;
  bool frozen = true;
  int32_t gaugeOption = 7;
  int32_t activeGauge = kGaugeNormal;
  bool arsAllowed = false, arsSwitched = false;
  int32_t gaugeKind = 0, gaugeKindAtStart = 0;
  int32_t blasterValue = 0;
  bool matchingGaugeBonus = false;
  bool forcedFailure = false;
  void (*eventCallback)(int32_t value) = nullptr;
  // The tutorial's skip: both FX buttons and START held.
  bool skipRequested = false;
  int32_t lastNearValue = 0;
  void *laneStatistics = nullptr;
  bool cameraSwitch = false, fixedCamera = false;
  int32_t knobTravel = 0;
  int32_t coursePlay = 0;
  bool generatedMusic = false;
  int32_t generatedId = 0;
  bool generatedIdPresent = false;
  int64_t laneRotationTotal = 0;
  void *camera = nullptr, *laserBed = nullptr, *buttonBed = nullptr;
  cSGame2 *frame = nullptr;
  float laneAngle = 0.0f;
  // Chart parameters 15 and 17, and whether 17 was set.
  float parameter15 = 0.0f, parameter17 = 0.0f;
  bool parameter17Set = false;
  bool musicFlag = false;
  int32_t leftCursorColour = 0, rightCursorColour = 1;
  int32_t playKind = 0;

 private:
  float chartParameters_[kChartParameterCount] = {};
};

// The one play work, built on first use.
cGameSceneWork *GetGameSceneWork();

// A player entry's gauge kind (byte 105) and its blastive level: kinds
// 3..12 give 1..10, every other kind 0.
enum { kPlayerEntryBytes = 140, kEntryGaugeKindOffset = 105 };
int32_t GetGaugeOption(const uint8_t entry[kPlayerEntryBytes]);
int32_t GetBlastiveGaugeLevel(const uint8_t entry[kPlayerEntryBytes]);

#endif
