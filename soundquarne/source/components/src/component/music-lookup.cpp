// The music record, jacket and MIX part lookups of the loading screen: the
// music database's texts and level, the game-wide jacket loader's picture,
// and a MIX's source parts with their titles.
#include "component/music-lookup.h"

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "genmusic-system.h"

namespace {

// Gathers what the loading screen shows from the music database, the generated MIX and the jacket
// loader. Single tracks and jackets both need a record that has the difficulty, while a MIX is
// built from its parts' records. The text lookups leave the caller's struct unchanged when they
// return false.
const char kPartSeparator[] = " / ";
constexpr int32_t kStageJacketKind = 2;

// "A" and then "B" give "A / B"; while the joined text is still empty no separator is written.
void Append(std::string *joined, const char *text) {
  if (!joined->empty()) *joined += kPartSeparator;
  *joined += text;
}

const MusicInfoData *FindChart(int32_t musicId, int32_t difficulty) {
  CMusicInfoGameData *db = GetMusicInfo();
  const MusicInfoData *record = db ? db->FindMusic(musicId) : nullptr;
  return record && record->HasDifficulty(difficulty) ? record : nullptr;
}

}  // namespace

bool LookUpStageMusic(int32_t musicId, int32_t difficulty, StageMusicTexts *out) {
  const MusicInfoData *record = FindChart(musicId, difficulty);
  if (!record) return false;
  out->title = record->GetTitleName(difficulty);
  out->artist = record->GetArtistName(difficulty);
  out->level = record->GetLevelNumber(difficulty);
  return true;
}

bool LookUpStageMixParts(int32_t musicId, StageMusicTexts *out) {
  const VavodovevoZizeruzu::CVavodovevoZizeruzuSystem::CGeneratedMusic *music =
      VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic();
  CMusicInfoGameData *db = GetMusicInfo();
  // The id has to match the MIX generated now, so another MIX's parts are not shown under this id.
  if (!music || musicId != music->GetMusicId() || !db) return false;
  // Filled locally and copied out only on success.
  StageMusicTexts texts;
  for (const SourcePart &part : music->GetSourceParts()) {
    const MusicInfoData *record = db->FindMusic(part.musicId);
    // A part without a record is left out, and the others still make the text.
    if (!record) continue;
    Append(&texts.title, record->title_name);
    Append(&texts.artist, record->artist_name);
  }
  if (texts.title.empty()) return false;
  texts.level = music->GetLevel();
  *out = texts;
  return true;
}

JacketHandle LookUpStageJacket(int32_t musicId, int32_t difficulty) {
  if (!FindChart(musicId, difficulty)) return nullptr;
  JacketHandle jacket = GetIndividualJacketLoader().Acquire(musicId, difficulty, kStageJacketKind);
  // A handle with texture id 0 has no picture to show, so it is treated like no jacket.
  return jacket && jacket->GetTextureId() != 0 ? jacket : nullptr;
}
