// What the sound fuzz targets share: the platform core booted once with its
// log thrown away, short voice limits, and the checks every decoded sound
// must pass.
#ifndef KZM_FUZZ_SOUND_SUPPORT_H
#define KZM_FUZZ_SOUND_SUPPORT_H

#include <cstdint>
#include <cstdlib>

#include "fuzz-support.h"
#include "kzm-boot.h"
#include "tlsound-pcm.h"

inline void sound_fuzz_boot() {
  static bool booted = [] {
    static char heap[16u << 20];
    kzm_boot_mini(nullptr, heap, (int32_t)sizeof heap, nullptr,
                  [](const void *, uint32_t, void *) {}, nullptr);
    // A few bytes of Vorbis can claim hours of silence.
    TLSoundLib2017::SetMaxVoiceSeconds(30);
    return true;
  }();
  check(booted);
}

inline void check_decoded(const TLSoundLib2017::DecodedPCMData &pcm, uint16_t channels_max) {
  using namespace TLSoundLib2017;
  check(pcm.format->formatTag == 1 && pcm.format->bitsPerSample == 16);
  check(pcm.format->channels >= 1 && pcm.format->channels <= channels_max);
  check(pcm.format->samplesPerSec == kSampleRate);
  check(pcm.dataSize == pcm.Frames() * pcm.format->blockAlign && pcm.Frames() > 0);
  check(pcm.imageSize == pcm.dataSize + kPcmImageHeaderBytes);
  check(pcm.samples == pcm.image + kPcmImageHeaderBytes);
}

#endif
