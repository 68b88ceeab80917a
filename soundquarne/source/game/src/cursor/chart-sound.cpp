// Chart sounds by kind: the chart's own bank for 1..1000, the system bank
// for 1001..1999, the chip bank from 2000.
#include "play-clock.h"
#include "play-cursor.h"
#include "tlsound-ctrl.h"

namespace {

enum { kChipBank = 4, kChartSoundsLast = 1000, kSystemSoundsFirst = 1001, kChipSoundsFirst = 2000 };
constexpr int32_t kSilentKind = 255;

}  // namespace

bool PlayChartSound(int32_t kind) {
  using TLSoundLib2017::CtrlSound;
  if (kind <= 0 || kind == kSilentKind) return false;
  if (kind <= kChartSoundsLast)
    return CtrlSound::Get().PlayVoice(TLSoundLib2017::kMusicBank, kind - 1, false);
  if (kind < kChipSoundsFirst)
    return CtrlSound::Get().PlayVoice(TLSoundLib2017::kSystemBank, kind - kSystemSoundsFirst, false);
  return CtrlSound::Get().PlayVoice(kChipBank, kind - kChipSoundsFirst, false);
}

void StopChartVoice(int32_t kind) {
  if (kind > 0) TLSoundLib2017::CtrlSound::Get().StopVoice(TLSoundLib2017::kMusicBank, kind - 1);
}

void ResetTargetTick() { SetTargetTick(0); }
