// The sound check's rows: voice names from a bank's C header, and the
// file's and the bank's volumes of every voice.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "devtest-sound-check.h"
#include "kzm-vfs.h"
#include "tlsound-ctrl.h"
#include "tlsound-voice.h"

namespace {

// Builds one row per voice of a sound file, joining names parsed from a text header with two sets
// of volumes on a 0 to 127 scale. LoadSoundCheckBank drives it: it loads the bank, reads the
// file's voices, fetches the names and appends the rows. Missing names or bank voices fall back to
// defaults, so the file's voice count alone decides how many rows appear. The last two functions
// edit a row's volumes and move the cursor.
constexpr uint32_t kSoundNameOpenFlags = 1;
constexpr uint32_t kSoundNameOpenMode = 0644;
// The header is a handful of lines per voice; anything larger is no header.
constexpr uint64_t kSoundNameHeaderMax = 1u << 20;
// The extra 0.001 keeps truncation from losing a step: a volume set as n / 127 may come back a
// hair under n, and would otherwise read as n - 1.
constexpr float kSoundCheckVolumeScale = 127.001f;

int32_t SoundCheckVolume(float volume) { return (int32_t)(volume * kSoundCheckVolumeScale); }

}  // namespace

// Names go by position: the n-th line that matches names voice n, whatever value follows it. Other
// lines are skipped without using up a voice, and a short list is padded to the voice count.
std::vector<std::string> ParseSoundNameHeader(const char *text, size_t size, int32_t voices) {
  std::vector<std::string> names;
  for (size_t at = 0; at < size && (int32_t)names.size() < voices;) {
    const char *end = static_cast<const char *>(std::memchr(text + at, '\n', size - at));
    const size_t length = end ? (size_t)(end - (text + at)) : size - at;
    const std::string line(text + at, length);
    char name[256];
    // "#define ABC 3" yields ABC. The width of 255 leaves room for the terminator, and the skipped
    // part does not count towards the result of 1.
    if (std::sscanf(line.c_str(), " #define %255s%*[^ ]", name) == 1) names.push_back(name);
    at += length + 1;
  }
  while ((int32_t)names.size() < voices) names.push_back(kSoundCheckUnnamed);
  return names;
}

// A failed open, stat or read, or an oversized header, leaves the text empty, and the parser then
// returns the unnamed label for the voices.
std::vector<std::string> ReadSoundNameHeader(const char *path, int32_t voices) {
  std::string text;
  const int32_t fd = kzm_fs_open(path, kSoundNameOpenFlags, kSoundNameOpenMode);
  if (fd > 0) {
    kzm_stat st;
    if (kzm_fs_fstat(fd, &st) > 0 && st.st_size <= kSoundNameHeaderMax) {
      text.resize(st.st_size);
      const int32_t read = kzm_fs_read(fd, text.data(), (uint32_t)text.size());
      // A short read trims the text to what arrived, so the parser sees no padding zeros.
      text.resize(read > 0 ? (size_t)read : 0);
    }
    kzm_fs_close(fd);
  }
  return ParseSoundNameHeader(text.data(), text.size(), voices);
}

void AppendSoundCheckRows(int32_t bank, const std::string &pack, const SoundCheckVoices &file,
                          const SoundCheckVoices &live, const std::vector<std::string> &names,
                          std::vector<SoundCheckRow> *rows) {
  for (size_t i = 0; i < file.size(); ++i) {
    SoundCheckRow row{bank, pack, (int32_t)i, i < names.size() ? names[i] : kSoundCheckUnnamed, {}, {}};
    const std::array<float, 3> from_file = file[i]->GetChannelVolumes();
    // A voice absent from the bank borrows the file's volumes, so its row shows as unchanged.
    const std::array<float, 3> from_bank = i < live.size() && live[i] ? live[i]->GetChannelVolumes() : from_file;
    for (int32_t c = 0; c < 3; ++c) {
      row.file_volumes[c] = SoundCheckVolume(from_file[c]);
      row.live_volumes[c] = SoundCheckVolume(from_bank[c]);
    }
    rows->push_back(row);
  }
}

void LoadSoundCheckBank(int32_t bank, const char *stem, const char *extension, std::vector<SoundCheckRow> *rows) {
  char path[300], header[300];
  std::snprintf(path, sizeof path, "/data/sound/%s.%s", stem, extension);
  std::snprintf(header, sizeof header, "/data/sound/%s.def", stem);
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.LoadBank(bank, path, 0);
  const SoundCheckVoices file = TLSoundLib2017::LoadSoundFileVoices(path, 0);
  if (file.empty()) return;
  AppendSoundCheckRows(bank, stem, file, sound.GetBankVoices(bank), ReadSoundNameHeader(header, (int32_t)file.size()),
                       rows);
}

void AddSoundCheckVolume(SoundCheckRow *row, int32_t delta) {
  // Channels clamp separately, so a step is not always undone by its opposite: 5, 20, 20 less 10
  // is 0, 10, 10, and plus 10 gives 10, 20, 20.
  for (int32_t &volume : row->live_volumes) volume = std::clamp(volume + delta, 0, kSoundCheckVolumeMax);
}

int32_t WrapSoundCheckCursor(int32_t cursor, int32_t delta, int32_t rows) {
  // One place more than the rows, for the exit line after the last one. The second remainder
  // handles large negative steps: with 5 rows, 0 moved by -10 gives -4, then 2. With no rows the
  // cursor stays at 0.
  const int32_t places = rows + 1;
  return ((cursor + delta) % places + places) % places;
}
