// The music record, jacket and MIX part lookups of the loading screen. The
// record and jacket lookups still stand in (nothing is known); a MIX's
// parts are the generated music's source parts with their titles.
#include "component/music-lookup.h"

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "genmusic-system.h"

namespace {

const char kPartSeparator[] = " / ";

void Append(std::string *joined, const char *text) {
  if (!joined->empty()) *joined += kPartSeparator;
  *joined += text;
}

}  // namespace

bool LookUpStageMusic(int32_t, int32_t, StageMusicTexts *) { return false; }

bool LookUpStageMixParts(int32_t musicId, StageMusicTexts *out) {
  const VavodovevoZizeruzu::CVavodovevoZizeruzuSystem::CGeneratedMusic *music =
      VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic();
  CMusicInfoGameData *db = GetMusicInfo();
  if (!music || musicId != music->GetMusicId() || !db) return false;
  StageMusicTexts texts;
  for (const SourcePart &part : music->GetSourceParts()) {
    const MusicInfoData *record = db->FindMusic(part.musicId);
    if (!record) continue;
    Append(&texts.title, record->title_name);
    Append(&texts.artist, record->artist_name);
  }
  if (texts.title.empty()) return false;
  texts.level = music->GetLevel();
  *out = texts;
  return true;
}

StageJacketState LookUpStageJacket(int32_t, int32_t, std::string *) { return kStageJacketNone; }
