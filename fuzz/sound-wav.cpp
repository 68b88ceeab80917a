// Arbitrary bytes as a RIFF WAVE image (the magic is put in front when
// missing, so the chunk walker sees nearly every input): a decoded sound is
// whole, anything else is refused without reading outside the input.
#include <vector>

#include "sound-support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sound_fuzz_boot();
  std::vector<uint8_t> bytes(data, data + size);
  if (size < 12 || std::memcmp(data, "RIFF", 4)) {
    const uint8_t head[12] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    bytes.insert(bytes.begin(), head, head + 12);
  }
  auto pcm = TLSoundLib2017::DecodeAudioFromMemory(bytes.data(), bytes.size());
  if (pcm) check_decoded(*pcm, 2);
  return 0;
}
