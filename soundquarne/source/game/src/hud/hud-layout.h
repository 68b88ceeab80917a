// What the HUD's files share: the packages its layers come from, its base
// priority, the rows of its layer set the other files step, and the
// cabinet's default lamp colours.
#ifndef HUD_LAYOUT_H
#define HUD_LAYOUT_H

#include <cstdint>

#include "gamehelper-jacket.h"

namespace TL2D {
class CLayer;
}

enum {
  kHudBasePriority = 40,
  kHudCommonPackage = 8,
  kHudPackage = 13,
  kHudFramePackage = 15,
  kHudMarkPackage = 18,
  kHudIntroPackage = 31,
  kHudMonitorPackage = 161
};
enum {
  kHudRowTopFrame = 1,
  kHudRowHiSpeed = 2,
  kHudRowBackground = 3,
  kHudRowMatchingMessage = 4,
  kHudRowSideMonitor = 5,
  kHudRowPart0 = 6,
  kHudRowUpperPanel = 7,
  kHudRowCrew = 8,
  kHudRowPart1 = 9,
  kHudRowPart2 = 10
};
// The HUD's voices: the system bank's, and the waiting room's music in the
// background music bank.
enum {
  kHudSystemBank = 3,
  kHudMessageVoice = 39,
  kHudSkipVoice = 40,
  kHudWaitingVoice = 43,
  kHudStageLoadingVoice = 44,
  kHudMusicBank = 8,
  kHudWaitingMusic = 5,
  kHudWaitingMusicOther = 8
};
// Through the game's sound control; a bank or voice it lacks plays nothing.
void PlayHudVoice(int32_t bank, int32_t voice, bool loop);
void FadeOutHudVoice(int32_t bank, int32_t voice);
// A jacket on a layer's clip, centred on it; nothing without the clip or
// a loaded jacket.
void PutJacketOnClip(TL2D::CLayer *layer, const char *clip, const JacketHandle &jacket);

inline constexpr int32_t kHudDefaultLamps[6] = {50, 200, 20, 40, 30, 60};
// The module the HUD's log lines name.
inline constexpr char kHudLogModule[] = "HUD";

#endif
