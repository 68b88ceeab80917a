// Hard limiter on a stereo pair: gain drops at once to keep |x| <= limit on
// both sides alike and climbs back to 1 over 50 ms.
#ifndef TLSOUND_LIMITER_H
#define TLSOUND_LIMITER_H

#include <cstdint>

namespace TLSoundLib2017 {

class Limiter {
 public:
  void Process(float *stereo, uint32_t frames, float limit);
  // What Process does to the gain over frames of silence, which it leaves
  // silent.
  void Rest(uint32_t frames);

 private:
  float gain_ = 1.0f;
};

}  // namespace TLSoundLib2017

#endif
