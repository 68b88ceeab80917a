// The effect kinds of the play's effected music, on spans of interleaved
// float stereo. Lengths follow the music's tempo: a beat is a quarter note.
#ifndef TLSOUND_EFFECT_KINDS_H
#define TLSOUND_EFFECT_KINDS_H

#include <cstdint>

namespace TLSoundLib2017 {

// Kinds 1..6 and, a step slower or deeper, 7..12: retrigger (1/16, 1/8
// note), gate (1/16, 1/8), echo (3/16, 1/4; feedback 0.5), low-pass (800,
// 400 Hz), high-pass (1.5, 3 kHz), bit-crush (6, 4 bits). Other kinds leave
// the span alone.
void ApplyEffectKind(int kind, float *stereo, uint32_t frames, double tempo);

// The laser sweep's tab effects, the value moving from fromValue to toValue
// over the span: 1 low-pass and 2 high-pass at the bank filter's cut-off of
// the value, 3 bit-crush from 16 bits at value 0 down to 4 at 127. Value 0
// leaves the sound alone.
void ApplyTabEffect(int kind, float *stereo, uint32_t frames, float fromValue, float toValue);

}  // namespace TLSoundLib2017

#endif
