// What the total result's files share: the sound banks it plays from and
// the small helpers over them.
#ifndef RESULT_TOTAL_COMMON_H
#define RESULT_TOTAL_COMMON_H

#include <algorithm>
#include <cstdint>

#include "tlsound-ctrl.h"

namespace total {

constexpr int32_t kSystemBank = 3, kResultBank = 8, kMusic = 3;
const char kModule[] = "CTotalResultScene";

inline TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }
inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

}  // namespace total

#endif
