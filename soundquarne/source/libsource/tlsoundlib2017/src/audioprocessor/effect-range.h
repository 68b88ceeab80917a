// The effects' parameter check: NaN is outside every range.
#ifndef TLSOUND_EFFECT_RANGE_H
#define TLSOUND_EFFECT_RANGE_H

namespace TLSoundLib2017 {

inline bool WithinRange(float v, float low, float high) { return v >= low && v <= high; }

}  // namespace TLSoundLib2017

#endif
