// The built form of a chart key.
#include "musicselect-selection.h"

#include "gamedata-music-info.h"

namespace {

bool is_music_id(int32_t id) { return id >= 0 && id < kMusicIdCount; }

}  // namespace

// Keeps the rule that only kGeneratedMusicId carries a mix id: changing to another music clears
// it. An id out of range becomes the fallback music, while kNoMusic is kept as the empty key.
void MusicSelection::SetMusicId(int32_t id) {
  music_id = (id == kNoMusic || is_music_id(id)) ? id : kFallbackMusicId;
  if (music_id != kGeneratedMusicId) mix_id.reset();
}

void MusicSelection::SetDifficulty(int32_t d) {
  difficulty = (d == kNoDifficulty || (d >= 0 && d < kDifficultyCount)) ? d : 0;
}

// Looks at the music id already set, so SetMusicId has to come first; otherwise the mix id is
// discarded.
void MusicSelection::SetMixNumber(MixId mix) { mix_id = music_id == kGeneratedMusicId ? mix : MixId(); }

void MusicSelection::Assign(const MusicSelection &other) {
  SetMusicId(other.music_id);
  SetDifficulty(other.difficulty);
  SetMixNumber(other.mix_id);
}

// Stricter than the setters: the empty markers are not accepted as such, and whatever lies outside
// the valid ranges becomes the fallback music or difficulty 0.
void MusicSelection::Normalize() {
  SetMusicId(is_music_id(music_id) ? music_id : kFallbackMusicId);
  if (difficulty < 0 || difficulty > 5) difficulty = 0;
}

// Both ids count as generated here, although only kGeneratedMusicId may hold a mix id.
bool IsGeneratedMusicId(int32_t id) { return id == kGeneratedMusicId || id == kStyleOnlyMusicId; }

MusicSelection MakeEmptySelection() { return MusicSelection(); }

MusicSelection MakeSelection(int32_t music_id, int32_t difficulty, MixId mix_id) {
  MusicSelection s;
  s.SetMusicId(music_id);
  s.SetDifficulty(difficulty);
  s.SetMixNumber(mix_id);
  return s;
}
