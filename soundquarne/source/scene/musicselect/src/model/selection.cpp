// The built form of a chart key.
#include "musicselect-selection.h"

#include "gamedata-music-info.h"

namespace {

bool is_music_id(int32_t id) { return id >= 0 && id < kMusicIdCount; }

}  // namespace

void MusicSelection::SetMusicId(int32_t id) {
  music_id = (id == kNoMusic || is_music_id(id)) ? id : kFallbackMusicId;
  if (music_id != kGeneratedMusicId) mix_id.reset();
}

void MusicSelection::Normalize() {
  SetMusicId(is_music_id(music_id) ? music_id : kFallbackMusicId);
  if (difficulty < 0 || difficulty > 5) difficulty = 0;
}

bool IsGeneratedMusicId(int32_t id) { return id == kGeneratedMusicId || id == kStyleOnlyMusicId; }

MusicSelection MakeEmptySelection() { return MusicSelection(); }

MusicSelection MakeSelection(int32_t music_id, int32_t difficulty, MixId mix_id) {
  MusicSelection s;
  s.mix_id = mix_id;
  s.SetMusicId(music_id);
  s.difficulty = (difficulty == kNoDifficulty || (difficulty >= 0 && difficulty < kDifficultyCount))
                     ? difficulty
                     : 0;
  return s;
}
