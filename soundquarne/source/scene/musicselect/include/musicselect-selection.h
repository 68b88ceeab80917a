// The key of one selectable chart: a music id (0..1535, -1 none), a
// difficulty (0 novice, 1 advanced, 2 exhaust, 3 the fourth difficulty,
// 4 maximum; 6 none) and a MIX id that only the generated music keeps.
// Wherever a selection is built it is brought into that form.
#ifndef MUSICSELECT_SELECTION_H
#define MUSICSELECT_SELECTION_H

#include <cstdint>

#include "gamedata-automation.h"

constexpr int32_t kNoMusic = -1;
constexpr int32_t kNoDifficulty = 6;
// The music a selection outside the database falls back to.
constexpr int32_t kFallbackMusicId = 4;

struct MusicSelection {
  int32_t music_id = kNoMusic;
  int32_t difficulty = kNoDifficulty;
  MixId mix_id;

  bool operator==(const MusicSelection &other) const = default;

  // {-1, 6, none}.
  void Reset() { *this = MusicSelection(); }
  // An id outside 0..1535 other than -1 becomes 4; the MIX id stays only
  // with the generated music.
  void SetMusicId(int32_t music_id);
  // A difficulty outside 0..4 other than 6 becomes 0.
  void SetDifficulty(int32_t difficulty);
  // Kept only with the generated music.
  void SetMixNumber(MixId mix);
  // The other's fields, each through its rule.
  void Assign(const MusicSelection &other);
  // As SetMusicId, but no music (-1) becomes 4 too; a difficulty outside
  // 0..5 becomes 0.
  void Normalize();
  bool HasMusic() const { return music_id != kNoMusic; }
};

// The generated musics 1259 and 1438.
bool IsGeneratedMusicId(int32_t music_id);

MusicSelection MakeEmptySelection();
// The selection of (music, difficulty, MIX id) in its built form: a
// difficulty outside 0..4 other than 6 becomes 0.
MusicSelection MakeSelection(int32_t music_id, int32_t difficulty, MixId mix_id = MixId());

#endif
