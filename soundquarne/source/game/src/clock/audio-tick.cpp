// The audio tick: the music position as a 60 Hz tick, 3.5 ticks ahead, with
// the judge adjustment (4.1666 ms a step). Small jitter of the position
// never makes it stand still or step by two: within one tick of where it
// is expected, it simply advances. A position that went back to its start
// after tick 60 (a stopped or restarted voice) is not followed.
#include <cstdlib>

#include "clock/clock.h"
#include "gamedata-manager.h"
#include "gamedata-player-params.h"
#include "play-clock.h"
#include "tlsound-ctrl.h"

namespace {

// The music lies ahead of what is heard by the output's own lead; the
// charts are timed to that.
constexpr int32_t kChartLeadMs = 28;
constexpr int32_t kPlayerParamType = 2, kJudgeAdjustList = 1, kJudgeAdjustIndex = 50, kJudgeAdjustMax = 16;
constexpr int32_t kRestartTick = 60, kRestartValue = 61000;

int32_t g_audioPosition = 0;
int32_t g_audioTick = -1;

int32_t JudgeAdjust() {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  if (!params) return 0;
  int32_t a = params->GetList(kPlayerParamType, kJudgeAdjustList)->GetValue(kJudgeAdjustIndex);
  if (a < -kJudgeAdjustMax) return -kJudgeAdjustMax;
  return a > kJudgeAdjustMax ? kJudgeAdjustMax : a;
}

}  // namespace

void SetAudioPosition(int32_t ms) { g_audioPosition = ms; }
int32_t GetAudioPosition() { return g_audioPosition; }

void ReadMusicChannelPosition() {
  uint32_t ms = TLSoundLib2017::CtrlSound::Get().GetVoicePositionMs(TLSoundLib2017::kMusicBank, 0);
  g_audioPosition = (int32_t)ms - kChartLeadMs;
}

void UpdateAudioTick() {
  if (g_audioTick < 0) return;
  float shift = (float)JudgeAdjust() * 4.1666665f;
  int32_t v = (g_audioPosition + (int32_t)shift) * 60 + 3500;
  if (g_audioTick > kRestartTick && v < kRestartValue) {
    ++g_audioTick;
    return;
  }
  int32_t t = v / 1000;
  if (t < 0) t = 0;
  if (std::abs(t - (g_audioTick + 1)) < 2)
    ++g_audioTick;
  else
    g_audioTick = t;
}

int32_t GetTargetTick() { return g_audioTick; }
void SetTargetTick(int32_t tick) { g_audioTick = tick; }
