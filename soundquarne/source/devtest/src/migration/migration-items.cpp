// The checkers' shared work list, progress text and measures.
#include <cstdio>
#include <cstdlib>

#include "app-debug-config.h"
#include "device-input.h"
#include "devtest-migration.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "kzm-log.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace TeldaneTest {
namespace {

// An exclusive limit on the absolute sample value: -99 to 99 counts as quiet, 100 does not.
constexpr int32_t kMigrationQuiet = 100;
// Fatal, warning and info lines; the misc lines of the loaders would bury
// the findings.
constexpr uint32_t kMigrationLogLevel = 3;
constexpr float kMigrationWhite[4] = {1, 1, 1, 1}, kMigrationNoAdd[4] = {0, 0, 0, 0};

}  // namespace

// The music id fills the low 32 bits and the difficulty the high 32. The step through uint32_t
// keeps a negative id from spreading sign bits over the difficulty. Id 7 at difficulty 3 packs to
// 0x300000007.
uint64_t MakeMigrationItem(int32_t music_id, int32_t difficulty) {
  return (uint64_t)(uint32_t)music_id | ((uint64_t)(uint32_t)difficulty << 32);
}
int32_t MigrationItemMusic(uint64_t item) { return (int32_t)(uint32_t)item; }
int32_t MigrationItemDifficulty(uint64_t item) { return (int32_t)(uint32_t)(item >> 32); }

// Takes interleaved 16-bit stereo and answers in frames of four bytes. For 400 bytes whose first
// loud sample is at index 50, silent is 25 and total is 100.
LeadingSilence MeasureLeadingSilence(const int16_t *samples, size_t bytes) {
  const size_t count = bytes / 2;
  size_t quiet = 0;
  while (quiet < count && std::abs((int32_t)samples[quiet]) < kMigrationQuiet) ++quiet;
  // Data that is quiet throughout, or empty, reports no leading silence instead of its full
  // length.
  if (quiet == count) quiet = 0;
  return {(int32_t)(quiet / 2), (int32_t)(bytes / 4)};
}

// Swaps the last three characters and keeps the dot: "a/b.t8v" gives "a/b.q7w". Shorter strings
// come back unchanged.
std::string MigrationContainerPath(const std::string &sound_path) {
  if (sound_path.size() < 3) return sound_path;
  return sound_path.substr(0, sound_path.size() - 3) + "q7w";
}

// Rebuilds the list from scratch, ordered by music index and then by difficulty. Without music
// data the count is 0 and the list stays empty.
void MigrationChecker::Init(bool, intptr_t) {
  items_.clear();
  next_ = 0;
  const CMusicInfoGameData *musics = GetMusicInfo();
  const int32_t count = musics ? musics->GetMusicCount() : 0;
  for (int32_t index = 0; index < count; ++index) {
    const MusicInfoData *music = musics->GetMusicByIndex(index);
    // The generated music's id is left out of the list, so neither checker receives it.
    if (!music || music->music_id == kGeneratedMusicId) continue;
    for (int32_t difficulty = 0; difficulty < 5; ++difficulty)
      if (music->HasDifficulty(difficulty)) items_.push_back(MakeMigrationItem(music->music_id, difficulty));
  }
  log_ctl(nullptr, LOG_CTL_SET_LEVEL, kMigrationLogLevel);
}

void MigrationChecker::Draw() {
  // Room enough for two full-range 32-bit numbers, the slash and the terminator, 24 characters at
  // most.
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", (int)next_, (int)items_.size());
  DrawFontSetText(GetDefaultFontSet(), 0, 0, 0, text, nullptr, 1, 1, kMigrationWhite, kMigrationNoAdd, 0,
                  kAnchorStart, kAnchorStart);
}

bool MigrationChecker::IsLeaveAsked() { return IsFxPairPressed() || IsDebugKeyTriggered(0); }

}  // namespace TeldaneTest
