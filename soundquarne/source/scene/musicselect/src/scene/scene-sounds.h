// The banks and voices the music select's states play.
#ifndef MUSICSELECT_SCENE_SOUNDS_H
#define MUSICSELECT_SCENE_SOUNDS_H

#include <cstdint>

#include "tlsound-ctrl.h"

namespace music_select_sounds {

// Banks and voices are separate number spaces but both are int32_t, so a swapped pair of arguments
// still compiles: 11 is kFolderOpenBank as a bank and kFavouriteVoice as a voice.
constexpr int32_t kSystemBank = 3, kFolderOpenBank = 11, kFolderCloseBank = 12, kPreviewBank = 5;
constexpr int32_t kMusicBank = 8, kBrowsingMusicVoice = 1;
constexpr int32_t kIntroVoice = 26, kCursorVoice = 27, kDifficultyVoice = 28, kDecideVoice = 29;
constexpr int32_t kLoadingVoice = 31, kSortVoice = 32, kPurchaseVoice = 33, kFolderVoice = 38;
constexpr int32_t kRefusedVoice = 70, kYesVoice = 72, kNoVoice = 73, kFavouriteVoice = 11;
constexpr int32_t kOptionVoice = 202, kOptionCloseVoice = 204, kEventDecideVoice = 186;

inline TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }
// Bank comes first, then voice; the bank has to be one that holds the voice.
inline void Voice(int32_t bank, int32_t voice) { Sound().PlayVoice(bank, voice, false); }

}  // namespace music_select_sounds

#endif
