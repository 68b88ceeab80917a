// The player's favourite music: music ids in the parameter list (0, 1),
// a free slot holding 0, -1 or a music that can no longer be played.
#include "gamehelper-charts.h"
#include "gamehelper-events.h"
#include "gamehelper-music.h"
#include "player/player-access.h"

namespace {

// Treats the favourites as a toggle over a list of slots: AddFavoriteMusic clears a music that is
// already listed and otherwise writes it into the first free slot below the capacity.
constexpr int32_t kFavoriteMusicCapacity = 100;

bool can_be_favorite(int32_t music_id) {
  switch (music_id) {
    case 840:
    case 1219:
    case kGeneratedMusicId:
    case kStyleOnlyMusicId: return false;
    default: return IsAnyDifficultyPlayable(music_id);
  }
}

bool is_free_favorite_slot(int32_t value) {
  return value == 0 || value == -1 || !IsAnyDifficultyPlayable(value);
}

int32_t favorite_capacity() {
  int32_t capacity = kFavoriteMusicCapacity;
  GetEventParam("FAVORITE_MUSIC_MAX", &capacity);
  // Keeps slot indexes below kParamValueCount even if the event value is larger. A value of 0 or
  // less gives the loop in AddFavoriteMusic no turn, so nothing can be added.
  return capacity < kParamValueCount ? capacity : kParamValueCount;
}

}  // namespace

bool IsFavoriteMusic(int32_t music_id) {
  PlayerParamData *favorites = param_list(0, 1);
  return favorites && IsAnyDifficultyPlayable(music_id) && favorites->Contains(music_id);
}

bool AddFavoriteMusic(int32_t music_id) {
  PlayerParamData *favorites = param_list(0, 1);
  if (!favorites || !can_be_favorite(music_id)) return false;
  // True means that the list changed, not that the music is now in it. This comes before the
  // capacity is looked at, so removal also works on a full list.
  if (favorites->Contains(music_id)) return favorites->ClearValue(music_id) > 0;
  int32_t capacity = favorite_capacity();
  for (int32_t slot = 0; slot < capacity; ++slot) {
    if (is_free_favorite_slot(favorites->GetValue(slot))) {
      favorites->SetValue(slot, music_id);
      return true;
    }
  }
  return false;
}
