// Paths of a music's files under "/data/music/<id>_<ascii>/". The ascii
// name comes from the music file or the service's replacement, so it is
// checked to be one plain folder name before any path is built from it.
#include <cstdio>
#include <cstring>

#include "app-numbers.h"
#include "gamedata-music-info.h"
#include "kzm-log.h"

namespace {

constexpr size_t kPathBytes = 256;
const char kMusicRoot[] = "/data/music";
const char *const kSuffixes[kDifficultyCount] = {"1n", "2a", "3e", "4i", "5m"};

// False (with one log line) when the record's name is not a safe folder.
bool usable(const MusicInfoData *record) {
  if (!record) return false;
  if (IsSafeMusicAscii(record->ascii)) return true;
  log_warning("GAMEDATA", "music %d: ascii name refused, no file paths", (int)record->music_id);
  return false;
}

// The first of four candidates that exists, else the last; the first two
// carry the difficulty suffix.
const char *first_existing(char *buffer, const MusicInfoData *record, int32_t d,
                           const char *const formats[4]) {
  buffer[0] = '\0';
  if (!usable(record)) return buffer;
  if (d < 0 || d >= kDifficultyCount) d = 0;
  int32_t id = record->music_id;
  const char *ascii = record->ascii;
  for (int i = 0; i < 4; ++i) {
    if (i < 2)
      std::snprintf(buffer, kPathBytes, formats[i], kMusicRoot, id, ascii, id, ascii, kSuffixes[d]);
    else
      std::snprintf(buffer, kPathBytes, formats[i], kMusicRoot, id, ascii, id, ascii);
    if (FileExists(buffer)) break;
  }
  return buffer;
}

}  // namespace

bool IsSafeMusicAscii(const char *ascii) {
  if (!ascii || !*ascii || std::strstr(ascii, "..")) return false;
  for (const unsigned char *p = (const unsigned char *)ascii; *p; ++p)
    if (*p == '/' || *p == '\\' || *p < 0x20 || *p == 0x7f) return false;
  return true;
}

const char *GetChartFilePath(const MusicInfoData *record, int32_t d) {
  static char buffer[kPathBytes];
  buffer[0] = '\0';
  if (d < 0 || d >= kDifficultyCount || !usable(record)) return buffer;
  std::snprintf(buffer, sizeof buffer, "%s/%04d_%s/%04d_%s_%s.qel", kMusicRoot, record->music_id,
                record->ascii, record->music_id, record->ascii, kSuffixes[d]);
  return buffer;
}

const char *GetSoundFilePath(const MusicInfoData *record, int32_t d) {
  static char buffer[kPathBytes];
  static const char *const kFormats[4] = {
      "%s/%04d_%s/%04d_%s_%s.t8v", "%s/%04d_%s/%04d_%s_%s.q7w", "%s/%04d_%s/%04d_%s.t8v",
      "%s/%04d_%s/%04d_%s.q7w"};
  return first_existing(buffer, record, d, kFormats);
}

const char *GetPreviewSoundFilePath(const MusicInfoData *record, int32_t d) {
  static char buffer[kPathBytes];
  static const char *const kFormats[4] = {
      "%s/%04d_%s/%04d_%s_pre_%s.t8v", "%s/%04d_%s/%04d_%s_pre_%s.q7w",
      "%s/%04d_%s/%04d_%s_pre.t8v", "%s/%04d_%s/%04d_%s_pre.q7w"};
  return first_existing(buffer, record, d, kFormats);
}
