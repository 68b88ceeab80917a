// Arbitrary bytes as an Ogg Vorbis stream: a decoded sound is whole, a
// damaged or cut stream is refused.
#include "sound-support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sound_fuzz_boot();
  if (size < 4 || std::memcmp(data, "OggS", 4)) return 0;
  auto pcm = TLSoundLib2017::DecodeAudioFromMemory(data, size);
  if (pcm) check_decoded(*pcm, 2);
  return 0;
}
