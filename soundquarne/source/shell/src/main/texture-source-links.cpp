// The managers ask from their own thread as well as from the main thread:
// each thread gets its own copy of the record it asked for, and the music
// database and the card list are not changed once the boot has read them.
#include "texture-source-links.h"

#include "gamedata-appeal-card.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-cabinet.h"
#include "tl2d-texture-managers.h"

namespace {

using ThreadedTextureLoader::AppealCardPicture;
using ThreadedTextureLoader::JacketMusicInfo;

// The record is one per thread and is reused: FindMusic and MusicAt both end here, so a second
// lookup on the same thread overwrites what the first pointer shows. A null music returns before
// the record is touched.
const JacketMusicInfo *AsJacketMusic(const MusicInfoData *music) {
  if (music == nullptr) return nullptr;
  thread_local JacketMusicInfo info;
  info.musicId = music->music_id;
  info.ascii = music->ascii;
  info.difficulties = 0;
  for (int32_t d = 0; d < ThreadedTextureLoader::kJacketDifficultyCount; ++d) {
    // One bit per difficulty held: with 0 and 2 present the byte is 1 + 4 = 5. It has room for
    // eight difficulties, and the reset above drops the bits of the thread's last music.
    if (music->HasDifficulty(d)) info.difficulties |= static_cast<uint8_t>(1u << d);
    info.jacketMask[d] = music->jacket_mask[d];
  }
  return &info;
}

const JacketMusicInfo *FindMusic(int32_t musicId) {
  const CMusicInfoGameData *musics = GetMusicInfo();
  return AsJacketMusic(musics != nullptr ? musics->FindMusic(musicId) : nullptr);
}

// With no music list the count is 0, so a loop over MusicAt has nothing to ask for.
int32_t MusicCount() {
  const CMusicInfoGameData *musics = GetMusicInfo();
  return musics != nullptr ? musics->GetMusicCount() : 0;
}

const JacketMusicInfo *MusicAt(int32_t index) {
  const CMusicInfoGameData *musics = GetMusicInfo();
  return AsJacketMusic(musics != nullptr ? musics->GetMusicByIndex(index) : nullptr);
}

int32_t SoftRegion() { return GetSoftRegion(); }

const AppealCardPicture *AsCardPicture(const AppealCardInfo *card) {
  // Card id 0 counts as an empty entry, so CardAt can give null for an index below CardCount.
  if (card == nullptr || card->card_id == 0) return nullptr;
  thread_local AppealCardPicture picture;
  picture.cardId = card->card_id;
  picture.texture = card->texture;
  return &picture;
}

const AppealCardPicture *FindCard(int32_t cardId) {
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  return AsCardPicture(cards != nullptr ? cards->Find(cardId) : nullptr);
}

int32_t CardCount() {
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  return cards != nullptr ? cards->GetCount() : 0;
}

const AppealCardPicture *CardAt(int32_t index) {
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  return AsCardPicture(cards != nullptr ? cards->GetByIndex(index) : nullptr);
}

// Filled by position: FindMusic and MusicAt have the same signature, so the compiler would not
// notice them swapped.
const ThreadedTextureLoader::TextureManagerSources kTextureSources = {FindMusic, MusicCount, MusicAt, SoftRegion,
                                                                      FindCard,  CardCount,  CardAt};

}  // namespace

void InstallTextureSourceLinks() { ThreadedTextureLoader::SetTextureManagerSources(&kTextureSources); }
