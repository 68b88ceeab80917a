// Sound files as voices: a bank gives one voice per slot, a WAVE or Vorbis
// file one voice; every voice is 16-bit stereo.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bank-reader.h"
#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "tlsound-voice.h"

namespace TLSoundLib2017 {

namespace {

// One GiB, which also keeps each request and its returned count within the 32-bit types of
// kzm_fs_read.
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
  // The size is taken again from the open descriptor, because the path may have come to name
  // another file since the first look.
  bool ok = fd > 0 && kzm_fs_fstat(fd, &st) == 1 && (size = st.st_size) <= kMaxFileBytes;
  if (ok) {
    bytes->resize(size);
    // A read may return less than asked, so it goes on from where it stopped; a return of 0 before
    // the full size counts as failure. An empty file skips the loop and succeeds with no bytes.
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

// Null and stereo pass through unchanged; mono is copied into a new image with each sample on both
// sides.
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

// A sound file's slots as decoded, in stereo, with each slot's settings
// where the file is a bank.
struct DecodedSoundFile {
  std::vector<BankEntry> entries;
  bool bank = false;
};

// On failure the entries are left empty, which LoadSoundFileVoices relies on because it ignores
// the result.
bool decode_file(const char *path, DecodedSoundFile *file) {
  std::vector<uint8_t> bytes;
  if (!path || !read_file(path, &bytes)) return false;
  if (!IsBankImage(bytes.data(), bytes.size())) {
    auto pcm = as_stereo(DecodeAudioFromMemory(bytes.data(), bytes.size()));
    if (!pcm) log_warning("Sound", "%s: not a sound file this library plays", path);
    else file->entries.push_back({BankSlot{}, pcm});
    return pcm != nullptr;
  }
  BankError error;
  if (!ReadBankImage(bytes.data(), bytes.size(), &file->entries, &error)) {
    if (error.slot < 0) log_warning("Sound", "%s: bank refused: %s", path, error.reason.c_str());
    else log_warning("Sound", "%s: bank refused at slot %d: %s", path, error.slot, error.reason.c_str());
    file->entries.clear();
    return false;
  }
  // Empty slots stay in the list with null sound, so an entry's index remains its slot number.
  for (BankEntry &entry : file->entries) entry.pcm = as_stereo(entry.pcm);
  file->bank = true;
  return true;
}

// Null for an entry without sound. Slot settings are applied only for banks; a plain file's voice
// keeps the settings it was constructed with.
std::shared_ptr<CVoice> voice_of(const BankEntry &entry, bool bank) {
  if (!entry.pcm) return nullptr;
  auto voice = std::make_shared<CVoice>(entry.pcm);
  if (!bank) return voice;
  const BankSlot &s = entry.slot;
  voice->SetChannelVolumes(s.volumes[0], s.volumes[1], s.volumes[2]);
  voice->SetPan(s.pan);
  voice->SetLoopPoints(s.loopStart, s.loopEnd);
  return voice;
}

// Each call makes new voices with their own state, while the decoded samples are shared with the
// entries.
std::vector<std::shared_ptr<CVoice>> voices_of(const DecodedSoundFile &file) {
  std::vector<std::shared_ptr<CVoice>> voices;
  voices.reserve(file.entries.size());
  for (const BankEntry &entry : file.entries) voices.push_back(voice_of(entry, file.bank));
  return voices;
}

// A decoded file with the time stamp and size it had just before decoding; a difference in either
// makes Voices decode again.
struct KeptSoundFile {
  int64_t modified = 0;
  uint64_t size = 0;
  DecodedSoundFile file;
};

}  // namespace

struct CKeptSoundFiles::Files {
  std::mutex lock;
  std::map<std::string, KeptSoundFile> by_path;
};

std::vector<std::shared_ptr<CVoice>> LoadSoundFileVoices(const char *path, uint32_t) {
  DecodedSoundFile file;
  decode_file(path, &file);
  return voices_of(file);
}

CKeptSoundFiles::CKeptSoundFiles() : files_(std::make_unique<Files>()) {}
// Defined here, where Files is complete, because unique_ptr needs the full type to delete it.
CKeptSoundFiles::~CKeptSoundFiles() = default;

std::vector<std::shared_ptr<CVoice>> CKeptSoundFiles::Voices(const char *path) {
  kzm_stat st;
  // A path that cannot be examined takes the uncached way, which logs the missing file and gives
  // an empty list; a null path gives the empty list without a log line.
  if (!path || kzm_fs_lstat(path, &st) != 1) return LoadSoundFileVoices(path, 0);
  const int64_t modified = st.st_mtime;
  const uint64_t size = st.st_size;
  // Held through decoding as well, so two threads asking for the same new file decode it once;
  // requests for other files wait meanwhile.
  std::lock_guard<std::mutex> guard(files_->lock);
  auto kept = files_->by_path.find(path);
  if (kept != files_->by_path.end() && kept->second.modified == modified && kept->second.size == size)
    return voices_of(kept->second.file);
  KeptSoundFile fresh{modified, size, {}};
  // A refused file is not kept, so the next call tries it again.
  if (!decode_file(path, &fresh.file)) return {};
  // Must come before the move below, which empties fresh.
  auto voices = voices_of(fresh.file);
  files_->by_path[path] = std::move(fresh);
  return voices;
}

// Voices already handed out go on working, since they share ownership of their samples.
void CKeptSoundFiles::Clear() {
  std::lock_guard<std::mutex> guard(files_->lock);
  files_->by_path.clear();
}

}  // namespace TLSoundLib2017
