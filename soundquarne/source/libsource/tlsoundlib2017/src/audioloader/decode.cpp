// Decoding by content: RIFF WAVE or Ogg Vorbis, whatever the file is called.
#include <atomic>

#include "decoded-stream.h"
#include "kzm-log.h"

namespace TLSoundLib2017 {

// The extern declaration in decoded-stream.h gives this const array external linkage, so the
// format readers can return the same text.
const char kTooLong[] = "longer than the voice length limit";

namespace {
// Atomic because the limit may be changed on one thread while another decodes; 1200 seconds is 20
// minutes.
std::atomic<uint32_t> g_max_voice_seconds{1200};
}

void SetMaxVoiceSeconds(uint32_t seconds) { g_max_voice_seconds.store(seconds); }
uint32_t GetMaxVoiceSeconds() { return g_max_voice_seconds.load(); }

std::shared_ptr<DecodedPCMData> DecodeAudioFromMemory(const void *bytes, size_t size) {
  const uint8_t *p = static_cast<const uint8_t *>(bytes);
  DecodedStream stream;
  // Read once, so a change during decoding cannot give one sound two limits.
  uint32_t limit = GetMaxVoiceSeconds();
  const char *reason = !p                     ? "no data"
                       : IsWaveImage(p, size)   ? ReadWaveImage(p, size, limit, &stream)
                       : IsVorbisImage(p, size) ? ReadVorbisImage(p, size, limit, &stream)
                                                : "neither RIFF WAVE nor Ogg Vorbis";
  if (!reason && stream.Frames() == 0) reason = "no samples";
  std::shared_ptr<DecodedPCMData> pcm = reason ? nullptr : ImageAt44100(stream);
  // Also reached when the converter fails or the image would outgrow its 32-bit sizes, since
  // ImageAt44100 answers null for those too.
  if (!reason && !pcm) reason = "no samples at 44,100 Hz";
  if (reason) {
    log_warning("Sound", "sound data refused (%zu bytes): %s", size, reason);
    return nullptr;
  }
  return pcm;
}

}  // namespace TLSoundLib2017
