// Arbitrary bytes as a sound file loaded through LoadSoundFileVoices from a
// host folder: every voice it gives is 16-bit stereo, or it gives none.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kzm-vfs.h"
#include "sound-support.h"
#include "tlsound-voice.h"

namespace {

char g_folder[] = "/tmp/fuzz-sound-bank-XXXXXX";

void remove_folder() {
  std::string file = std::string(g_folder) + "/bank.q7w";
  unlink(file.c_str());
  rmdir(g_folder);
}

std::string mount_folder() {
  static bool mounted = [] {
    check(mkdtemp(g_folder) != nullptr);
    std::atexit(remove_folder);
    return kzm_fs_mount("/fz", g_folder, "fs", nullptr) > 0;
  }();
  check(mounted);
  return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sound_fuzz_boot();
  std::string host = mount_folder() + "/bank.q7w";
  FILE *out = std::fopen(host.c_str(), "wb");
  check(out && std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0);
  auto voices = TLSoundLib2017::LoadSoundFileVoices("/fz/bank.q7w", 0);
  for (const auto &voice : voices) {
    if (!voice) continue;
    auto pcm = voice->GetSource();
    check_decoded(*pcm, 2);
    check(pcm->format->channels == 2);
    for (float v : voice->GetChannelVolumes()) check(v >= 0.0f && v <= 4.0f);
  }
  return 0;
}
