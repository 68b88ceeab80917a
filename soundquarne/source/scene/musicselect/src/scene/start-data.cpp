// The hand-over records of an ordinary chart and of a generated MIX, the
// blaster gate pair and what the play settings keep of the list.
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "genmusic-system.h"
#include "kzm-log.h"
#include "musicselect-start-data.h"

namespace {

const char kStartDataModule[] = "MusicSelect";
constexpr int32_t kDifficulties = 5;
constexpr int32_t kLastStoredFolder = 107, kMixFolder = 108, kMixPickFolder = 104;
constexpr int32_t kLastStoredSort = 5;
constexpr int32_t kBlasterLevelLow = 1, kBlasterLevelHigh = 10;

// The two builders return pointers to these records, so a result holds until the next call of the
// same builder overwrites it, and the caller must not delete it. Having two keeps an ordinary
// hand-over intact while a generated one is built.
GameStartData g_ordinary = {};
GameStartData g_generated = {};

// The difficulty to play: the selection's when the music has it, else
// its first playable one; -1 when it has none.
int32_t PlayableDifficulty(const MusicInfoData *music, int32_t difficulty) {
  // The requested difficulty is taken as soon as the music has it; the playable test applies to
  // the scan below. If 4 is asked for and the music has 0 to 2, all playable, the result is 0, the
  // lowest and not the nearest.
  if (music->HasDifficulty(difficulty)) return difficulty;
  for (int32_t d = 0; d < kDifficulties; ++d)
    if (IsMusicDifficultyPlayable(music, d)) return d;
  return -1;
}

// A gate or an event entry names its chart whether or not the player has
// opened it; a chart the music does not have stays closed.
void OpenForThisPlay(const MusicInfoData *music, int32_t difficulty) {
  // A null music is let through here because BuildGameStartData calls this before it has tested
  // the lookup.
  if (music && music->HasDifficulty(difficulty) && !IsDifficultyAvailableInfo(music, difficulty, 0))
    OpenChart(music->GetMusicId(), difficulty, true);
}

void SetNoteOptions(GameStartData *record) {
  const PlayerSettingData *settings = GetPlayerSettingRecord();
  // The option is read as two bits: 1 sets the low flag, 2 the high flag, 3 both. Zero, missing
  // settings and any other value set neither.
  int32_t notes = settings ? settings->notes_option : 0;
  record->noteOptionHigh = notes == 2 || notes == 3;
  record->noteOptionLow = notes == 1 || notes == 3;
}

GameStartData *ZeroedRecord(int32_t music_id) {
  log_warning(kStartDataModule, "mid%d is not in the music database: an empty play is handed over", music_id);
  g_ordinary = {};
  g_ordinary.musicId = kNoMusic;
  g_ordinary.counted = true;
  return &g_ordinary;
}

}  // namespace

GameStartData *BuildGameStartData(const MusicSelection &selection, bool special_folder, int32_t event_value) {
  MusicSelection chart = selection;
  chart.Normalize();
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(chart.music_id) : nullptr;
  if (special_folder) OpenForThisPlay(music, chart.difficulty);
  int32_t difficulty = music ? PlayableDifficulty(music, chart.difficulty) : -1;
  // An unknown music and a music with nothing playable both end here and are replaced by the
  // fallback music at difficulty 0. The chart is replaced too, so a later warning names the
  // fallback's id.
  if (difficulty < 0) {
    chart = MakeSelection(kFallbackMusicId, 0);
    difficulty = 0;
    music = musics ? musics->FindMusic(kFallbackMusicId) : nullptr;
  }
  if (!music) return ZeroedRecord(chart.music_id);
  // Clearing the whole record drops what the last play left in fields that are not set below, such
  // as the blaster pair.
  g_ordinary = {};
  SetupPlayMusicRecord(&g_ordinary, music->GetMusicId(), GetSoundFilePath(music, difficulty),
                       GetChartFilePath(music, difficulty), GetStageIndex(false), difficulty, true, GetPlayMode(),
                       0, 0);
  SetNoteOptions(&g_ordinary);
  g_ordinary.selectionId = event_value;
  return &g_ordinary;
}

GameStartData *BuildGeneratedGameStartData(const MusicSelection &selection) {
  const VavodovevoZizeruzu::CVavodovevoZizeruzuSystem::CGeneratedMusic *music =
      VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic();
  g_generated = {};
  // Both paths are needed for a play, so a music with just one of them counts as not built. The
  // record is already cleared, so the early return carries nothing over from the last MIX.
  if (!music || !music->GetWavePath() || !music->GetChartPath()) {
    log_warning(kStartDataModule, "the generated music was not built: an empty play is handed over");
    g_generated.musicId = kNoMusic;
    g_generated.counted = true;
    return &g_generated;
  }
  SetupPlayMusicRecord(&g_generated, selection.music_id, music->GetWavePath(), music->GetChartPath(),
                       GetStageIndex(false), selection.difficulty, true, GetPlayMode(), 0, 0);
  SetNoteOptions(&g_generated);
  g_generated.generatedMusic = true;
  // The flag beside the value tells a MIX whose id is 0 from a selection without a MIX id.
  g_generated.extraValue = {selection.mix_id.value_or(0), selection.mix_id.has_value()};
  return &g_generated;
}

int32_t EventFolderValue(int32_t folder_id, int32_t music_id) {
  int32_t phase = GetEventFolderGroup(folder_id);
  // Phase 0 means the folder belongs to no event; leaving here keeps it from matching a row whose
  // phase is also 0.
  if (phase == 0) return 0;
  // Entry 0 is skipped because 0 is the answer for no match. The first row with both the phase and
  // the music wins.
  for (int32_t entry = 1; entry < kEventFolderEntries; ++entry) {
    const EventFolderEntry *row = GetEventFolderRecord(entry);
    if (row->phase == phase && row->music_id == music_id) return entry;
  }
  return 0;
}

void SetBlasterSelection(GameStartData *record, int32_t gate_id, int32_t level, bool gate_open) {
  // Gate and level stand or fall together: level 11 on an open gate stores 0 for both, so the
  // record does not hold a level without its gate.
  bool valid = gate_id != 0 && level >= kBlasterLevelLow && level <= kBlasterLevelHigh && gate_open;
  record->blaster = valid ? gate_id : 0;
  record->blastiveLevel = valid ? level : 0;
}

int32_t StoredSortType(int32_t sort_index) {
  return sort_index >= 1 && sort_index <= kLastStoredSort ? sort_index : 0;
}

int32_t StoredFolderId(int32_t folder_id) {
  // The MIX folder, 108, lies just past the stored range and would become 0 below; it is kept as
  // 104 instead. Ids 1 to 107 stay as they are.
  if (folder_id == kMixFolder) return kMixPickFolder;
  return folder_id >= 1 && folder_id <= kLastStoredFolder ? folder_id : 0;
}
