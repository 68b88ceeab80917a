// The play work's life: the single instance, the music, the play request,
// the per-frame step and the release at the end of a play.
#include "play-work.h"

#include <cstdint>
#include <cstdlib>

#include "app-debug-trace.h"
#include "chart-play-record.h"
#include "device-input.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-tutorial-music.h"
#include "play-clock.h"
#include "play-note-data.h"
#include "work/chart-counts.h"

namespace {

constexpr int32_t kFallbackMusicId = 1;
// The frame delay of each monitor type: every type shows the frame at once.
constexpr int32_t kMonitorDrawDelay[kMonitorTypeCount] = {};

int32_t g_carriedHardGauge = kGaugeMax;

}  // namespace

cGameSceneWork::cGameSceneWork() = default;

cGameSceneWork::~cGameSceneWork() { Release(); }

cGameSceneWork *GetGameSceneWork() {
  static cGameSceneWork work;
  return &work;
}

int32_t cGameSceneWork::GetCarriedHardGauge() { return g_carriedHardGauge; }
void cGameSceneWork::SetCarriedHardGauge(int32_t value) { g_carriedHardGauge = value; }

bool cGameSceneWork::IsLoaded() { return noteData && noteData->IsLoaded(); }

bool cGameSceneWork::Unload() {
  if (noteData) noteData->Clear();
  return true;
}

const MusicInfoData *cGameSceneWork::SetMusic(int32_t id) {
  musicId = id;
  CMusicInfoGameData *db = GetMusicInfoGameData();
  if (id == kTutorialMusicId)
    musicRecord = GetTutorialMusicRecord();
  else
    musicRecord = db ? db->FindMusic(id) : nullptr;
  if (!musicRecord) {
    musicId = kFallbackMusicId;
    musicRecord = db ? db->FindMusic(kFallbackMusicId) : nullptr;
  }
  // The music's tempo rule applies to the chart loaded next.
  if (noteData) noteData->musicId = musicId;
  return musicRecord;
}

namespace {

// The gauge a request asks for; the rule is the play record's own.
void ApplyGaugeRequest(cGameSceneWork *work, const PlayMusicRecord &request) {
  work->gaugeOption = request.playMode;
  PlayGauge gauge = ResolvePlayGauge(request);
  if (!gauge.hard) return;
  work->activeGauge = kGaugeHard;
  work->gaugeKind = gauge.mode;
  if (gauge.mode == kGaugeKindCarried) work->matchingGaugeBonus = gauge.level != 0;
}

}  // namespace

bool cGameSceneWork::Init(const void *param) {
  const PlayMusicRecord *request = (const PlayMusicRecord *)param;
  if (!noteData) {
    noteData = new cNoteData;
    noteData->musicId = musicId;
  }
  CMonitorDevice *monitor = GetMonitorDevice();
  int32_t monitorType = monitor ? monitor->GetMonitorType() : 0;
  if (monitorType < 0 || monitorType >= kMonitorTypeCount) monitorType = 0;
  SetDrawDelay(kMonitorDrawDelay[monitorType]);
  gaugeOption = 0;
  activeGauge = kGaugeNormal;
  matchingGaugeBonus = false;
  gaugeKind = 0;
  arsAllowed = false;
  arsSwitched = false;
  if (request) {
    ApplyGaugeRequest(this, *request);
    blasterValue = request->blaster;
  }
  gaugeKindAtStart = gaugeKind;
  TracePrintf("gswi%x%c%d", (unsigned)(uintptr_t)request, 'A' + monitorType, activeGauge);
  frozen = false;
  forcedFailure = false;
  eventCallback = nullptr;
  skipRequested = false;
  lastNearValue = 0;
  cameraSwitch = false;
  laneRotationTotal = 0;
  playTick = -1;
  finalTick = -1;
  laneAngle = 0.0f;
  return true;
}

bool cGameSceneWork::Release() {
  delete noteData;
  noteData = nullptr;
  g_carriedHardGauge = gauges[kGaugeHard];
  return true;
}

namespace {

// (2 x criticals + nears) out of 2 x objects of the maximum; a chart
// without objects scores 0.
int64_t ComputeScore(int64_t criticals, int64_t nears, int64_t objects) {
  if (objects <= 0) return 0;
  return (2 * criticals + nears) * kScoreMax / (2 * objects);
}

}  // namespace

int32_t cGameSceneWork::Update() {
  knobTravel += std::abs(GetKnobMovement(0)) + std::abs(GetKnobMovement(1));
  lastJudgement = -1;
  int64_t computed = ComputeScore(criticalCount, nearCount, ReadChartCounts(noteData).objects);
  score = computed > kScoreMax ? kScoreMax : (int32_t)computed;
  if (computed > kScoreMax) {
    if (!noScoreReport) {
      DebugTraceLabel();
      TracePrintf("ir Score%d:%d:%d", score, playTick, previousTick);
    }
  }
  previousTick = playTick;
  StepPlayTick();
  return 0;
}
