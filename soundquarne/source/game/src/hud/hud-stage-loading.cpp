// The track loading screen the chart was chosen behind stays up while the
// play loads; the HUD lifts it above its own layers as the intro starts,
// takes it off screen once the play goes on to the game-in and frees it
// when the game-in is over.
#include "app-stage-loading.h"
#include "hud/hud-layout.h"
#include "play-hud.h"

namespace {

enum { kStageLoadingAboveHud = kHudBasePriority + 22 };

CStageLoading *SetUpStageLoading() {
  CStageLoading *loading = GetStageLoading();
  return loading && loading->IsReady() ? loading : nullptr;
}

}  // namespace

void cPlayHud::RaiseStageLoading() {
  CStageLoading *loading = SetUpStageLoading();
  if (!loading) return;
  loading->SetPriority(kStageLoadingAboveHud);
  PlayHudVoice(kHudSystemBank, kHudStageLoadingVoice, false);
}

void cPlayHud::FinishStageLoading() {
  if (CStageLoading *loading = SetUpStageLoading()) loading->Finish();
}

void cPlayHud::ReleaseStageLoading() {
  if (CStageLoading *loading = SetUpStageLoading()) loading->Release();
}
