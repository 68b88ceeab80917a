// Record queries of a music: levels and editions per difficulty, the unlock
// rule in force, genres, texts and the attract-demo priority.
#include <cstring>

#include "gamedata-common.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "kzm-time.h"
#include "music/music-fields.h"

namespace {

constexpr int32_t kFourth = 3;

bool in_difficulties(int32_t d) { return d >= 0 && d < kDifficultyCount; }

// Replacement texts of two fourth difficulties whose chart carries a name
// of its own.
struct AlternativeNames {
  int32_t music_id;
  int32_t difficulty;
  const char *title;
  const char *artist;
};

const AlternativeNames kAlternativeNames[] = {
    {26, kFourth, "Starfall Circuit -Fourth Edit-", "SQ Sound Team feat. Rilla"},
    {822, kFourth, "Lantern Drive -Overclocked-", "Hoshimi vs SQ Sound Team"},
};

const AlternativeNames *alternative(int32_t music_id, int32_t d) {
  for (const AlternativeNames &names : kAlternativeNames)
    if (names.music_id == music_id && names.difficulty == d) return &names;
  return nullptr;
}

bool illustrator_hidden(const MusicInfoData &r, int32_t d) {
  int32_t region = GameRules()->soft_region();
  return region >= 0 && region < 31 && (r.jacket_mask[d] & (1 << region)) != 0;
}

}  // namespace

int32_t MusicInfoData::GetLevel(int32_t d) const { return in_difficulties(d) ? level[d] : -1; }

int32_t MusicInfoData::GetLevelNumber(int32_t d) const {
  int32_t value = GetLevel(d);
  return MusicLevelIsValid(value) ? value + 1 : 0;
}

int32_t MusicInfoData::GetVersion(int32_t d) const {
  if (d != kFourth) return version;
  return HasDifficulty(kFourth) ? inf_ver : -1;
}

int32_t MusicInfoData::GetDifficultyKind(int32_t d) const {
  switch (d) {
    case 0:
    case 1:
    case 2: return d;
    case 4: return 6;
    case kFourth: return inf_ver >= 1 && inf_ver <= 3 ? inf_ver + 2 : 7;
    default: return 0;
  }
}

int32_t MusicInfoData::GetLimited(int32_t d) const {
  if (!HasDifficulty(d)) return 0;
  if (music_id == kGeneratedMusicId) return IsGeneratedMusicAvailable() ? 3 : 0;
  if (music_id == kStyleOnlyMusicId && GameRules()->play_style() != 3) return 0;
  const CCommonGameData *common = GetCommonGameData();
  const LimitedMusicEntry *entry = common ? common->FindLimitedMusic(music_id, d) : nullptr;
  if (entry && entry->limited != 0) return music_fields::ConvertLimited(entry->limited);
  return limited[d];
}

bool MusicInfoData::IsGenre(int32_t mask) const {
  if (mask != -1) return (genre & mask) != 0;
  return (genre & 0x7f) == 0 || (genre & 32) != 0;
}

const char *MusicInfoData::GetGenreLayerName(int32_t size) const {
  static const char *const kLayers[3][2] = {
      {"s_origin", "origin"}, {"s_floor", "floor"}, {"s_vesk", "vesk"}};
  if (size < 0 || size > 1) return nullptr;
  for (int32_t bit = 0; bit < 3; ++bit)
    if (genre & (1 << bit)) return kLayers[bit][size];
  return nullptr;
}

bool MusicInfoData::HasTag(int32_t tag_id) const {
  for (int32_t i = 0; i < tag_count && i < 8; ++i)
    if (tag[i] == tag_id) return true;
  return false;
}

const char *MusicInfoData::GetTitleName(int32_t d) const {
  const AlternativeNames *names = alternative(music_id, d);
  return names ? names->title : title_escaped;
}

const char *MusicInfoData::GetArtistName(int32_t d) const {
  const AlternativeNames *names = alternative(music_id, d);
  return names ? names->artist : artist_name;
}

const char *MusicInfoData::GetIllustrator(int32_t d) const {
  if (!in_difficulties(d)) return "";
  return illustrator_hidden(*this, d) ? "-" : illustrator[d];
}

const char *MusicInfoData::GetEffectedBy(int32_t d) const {
  return in_difficulties(d) ? effected_by[d] : "";
}

bool MusicInfoData::IsJacketPrintable(int32_t d) const {
  if (!in_difficulties(d) || illustrator_hidden(*this, d)) return false;
  if (jacket_print[d] != -2) return jacket_print[d] == 1;
  return (genre & (2 | 16 | 32)) != 0 && (genre & (1 | 4 | 8)) == 0;
}

// --- dates and the attract demo -------------------------------------------

uint32_t DayStartSeconds(uint64_t clock_ms) {
  uint32_t local = (uint32_t)(clock_ms / 1000) - 25200u;
  return local - local % 86400u;
}

bool IsNewOnDay(uint32_t distribution_date, uint32_t day_start_seconds) {
  uint32_t last_new_day = (uint32_t)DateToSeconds(distribution_date) + 28u * 86400u;
  return day_start_seconds <= last_new_day;
}

bool MusicInfoData::IsNewMusic() const {
  return version >= GetCurrentEditionFirstVersion() &&
         IsNewOnDay(distribution_date, DayStartSeconds(kzm_time_clock_get(1)));
}

bool MusicInfoData::IsLatestMusic() const {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  return db && distribution_date >= db->GetLatestDate();
}

int32_t MusicInfoData::GetDemoPriority() const {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  bool qc_mode = db && db->IsQcMode();
  if (!HasDifficulty(0) || (!qc_mode && GetLimited(0) == 0)) return 0;
  if (demo_pri != -2) return demo_pri;
  if (IsLatestMusic()) return 2;
  return IsNewMusic() ? 1 : 0;
}

// --- prices ---------------------------------------------------------------

int32_t MusicInfoData::GetAutoPrice(int32_t d) const {
  if (!in_difficulties(d)) return -1;
  if (price[d] >= 0) return price[d];
  return ComputeMusicPrice(version, level[d]);
}
