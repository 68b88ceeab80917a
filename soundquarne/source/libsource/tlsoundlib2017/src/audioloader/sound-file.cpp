// Sound files as voices: a bank gives one voice per slot, a WAVE or Vorbis
// file one voice; every voice is 16-bit stereo.
#include <cstring>
#include <vector>

#include "bank-reader.h"
#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "tlsound-voice.h"

namespace TLSoundLib2017 {

namespace {

constexpr uint64_t kMaxFileBytes = 1ull << 30;

// False after a log line.
bool read_file(const char *path, std::vector<uint8_t> *bytes) {
  kzm_stat st;
  if (kzm_fs_lstat(path, &st) != 1) {
    log_warning("Sound", "ファイルがない: %s", path);
    return false;
  }
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0);
  uint64_t size = 0;
  bool ok = fd > 0 && kzm_fs_fstat(fd, &st) == 1 && (size = st.st_size) <= kMaxFileBytes;
  if (ok) {
    bytes->resize(size);
    for (uint64_t done = 0; ok && done < size;) {
      int32_t n = kzm_fs_read(fd, bytes->data() + done, (uint32_t)(size - done));
      ok = n > 0;
      done += ok ? (uint64_t)n : 0;
    }
  }
  if (fd > 0) kzm_fs_close(fd);
  if (!ok) log_warning("Sound", "cannot read sound file %s (%08x)", path, (unsigned)fd);
  return ok;
}

std::shared_ptr<DecodedPCMData> as_stereo(std::shared_ptr<DecodedPCMData> pcm) {
  if (!pcm || pcm->format->channels == 2) return pcm;
  uint32_t frames = pcm->Frames();
  auto stereo = CreatePcmWaveImage(kSampleRate, 16, 2, frames);
  if (!stereo) return nullptr;
  const int16_t *in = pcm->Samples16();
  int16_t *out = stereo->Samples16();
  for (uint32_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = in[i];
  return stereo;
}

std::shared_ptr<CVoice> bank_voice(const BankEntry &entry) {
  auto pcm = as_stereo(entry.pcm);
  if (!pcm) return nullptr;
  auto voice = std::make_shared<CVoice>(pcm);
  const BankSlot &s = entry.slot;
  voice->SetChannelVolumes(s.volumes[0], s.volumes[1], s.volumes[2]);
  voice->SetPan(s.pan);
  voice->SetLoopPoints(s.loopStart, s.loopEnd);
  return voice;
}

}  // namespace

std::vector<std::shared_ptr<CVoice>> LoadSoundFileVoices(const char *path, uint32_t) {
  std::vector<std::shared_ptr<CVoice>> voices;
  std::vector<uint8_t> bytes;
  if (!path || !read_file(path, &bytes)) return voices;
  if (!IsBankImage(bytes.data(), bytes.size())) {
    auto pcm = as_stereo(DecodeAudioFromMemory(bytes.data(), bytes.size()));
    if (pcm) voices.push_back(std::make_shared<CVoice>(pcm));
    else log_warning("Sound", "%s: not a sound file this library plays", path);
    return voices;
  }
  std::vector<BankEntry> entries;
  BankError error;
  if (!ReadBankImage(bytes.data(), bytes.size(), &entries, &error)) {
    if (error.slot < 0) log_warning("Sound", "%s: bank refused: %s", path, error.reason.c_str());
    else log_warning("Sound", "%s: bank refused at slot %d: %s", path, error.slot, error.reason.c_str());
    return voices;
  }
  voices.reserve(entries.size());
  for (const BankEntry &entry : entries) voices.push_back(entry.pcm ? bank_voice(entry) : nullptr);
  return voices;
}

}  // namespace TLSoundLib2017
