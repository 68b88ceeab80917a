// Lists of ids kept in the parameter lists: the recently played musics and
// generated tracks, the favourite generated tracks, the id sets of lists
// (4, n) and the one set spread over lists (9, 1), (9, 2), ...
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kRecentMusics = 100;
constexpr int32_t kRecentTracks = 10;
constexpr int32_t kFavoriteTrackCapacityParam = 51;

// Without the track object no track counts as known, so favourites can be neither confirmed nor
// toggled.
bool has_track(int32_t track) {
  const CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  return tracks && tracks->HasTrack(MixId(track));
}

// Whether the generated-music system would play the mix. That system is
// not part of this cabinet build yet, so no mix can be played.
bool is_mix_playable(const AutomaMusicData &) { return false; }

std::vector<int32_t> playable_tracks(PlayerParamData *list) {
  std::vector<int32_t> out;
  const CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  // The null tests sit in the loop condition, so a missing list or track object ends the loop
  // before the first read.
  for (int32_t i = 0; list && tracks && i < kParamValueCount; ++i) {
    int32_t track = list->GetValue(i);
    // Zero marks an empty slot; later slots may still be filled, so the scan goes on.
    if (track == 0) continue;
    std::shared_ptr<AutomaMusicData> mix = tracks->FindTrack(MixId(track));
    if (mix && is_mix_playable(*mix)) out.push_back(track);
  }
  return out;
}

bool set_contains(int32_t type, int32_t id, int32_t value) {
  PlayerParamData *list = param_list(type, id);
  return list && list->Contains(value);
}

bool set_add(int32_t type, int32_t id, int32_t value) {
  PlayerParamData *list = param_list(type, id);
  // False covers three cases: no list, a value already in it, or an append that failed. The order
  // keeps duplicates out of the set.
  return list && !list->Contains(value) && list->Append(value);
}

void set_clear(int32_t type, int32_t id) {
  if (PlayerParamData *list = param_list(type, id)) list->ClearAll();
}

// Zero slots count as free, so one cleared slot makes a list not full again.
bool is_full(const PlayerParamData &list) { return list.CountNonZero() >= kParamValueCount; }

}  // namespace

void AddRecentMusic(int32_t music_id) {
  if (PlayerParamData *recent = param_list(8, 1)) recent->MoveToFront(music_id, kRecentMusics);
}

bool IsRecentMusic(int32_t music_id) { return set_contains(8, 1, music_id); }

void AddRecentGeneratedTrack(int32_t track) {
  if (PlayerParamData *recent = param_list(8, 3)) recent->MoveToFront(track, kRecentTracks);
}

// The track must still be known as well as stored; an id left in list (0, 3) whose track is gone
// is no favourite.
bool IsFavoriteGeneratedTrack(int32_t track) { return has_track(track) && set_contains(0, 3, track); }

// Removes the track when it is stored, otherwise puts it into the first empty slot. The result
// tells whether the list changed, not whether the track is now a favourite.
bool ToggleFavoriteGeneratedTrack(int32_t track) {
  PlayerParamData *favorites = param_list(0, 3);
  if (!favorites || !has_track(track)) return false;
  if (favorites->Contains(track)) return favorites->Remove(track);
  int32_t capacity = GetPlayerMainParam(kFavoriteTrackCapacityParam);
  // Main parameter 51 sets how many slots may be filled, bounded by the list's size. At 0, also
  // the answer without parameter data, nothing can be added, though removal above still works.
  for (int32_t i = 0; i < capacity && i < kParamValueCount; ++i) {
    if (favorites->GetValue(i) == 0) {
      favorites->SetValue(i, track);
      return true;
    }
  }
  // All slots within the capacity are taken; no older favourite is pushed out.
  return false;
}

std::vector<int32_t> GetFavoriteGeneratedTracks() { return playable_tracks(param_list(0, 3)); }
std::vector<int32_t> GetRecentGeneratedTracks() { return playable_tracks(param_list(8, 3)); }

bool IsInIdSet42(int32_t id) { return set_contains(4, 2, id); }
bool AddToIdSet42(int32_t id) { return set_add(4, 2, id); }
void ClearIdSet42() { set_clear(4, 2); }
void ClearIdSet43() { set_clear(4, 3); }
bool IsInIdSet46(int32_t id) { return set_contains(4, 6, id); }
bool AddToIdSet46(int32_t id) { return set_add(4, 6, id); }
void ClearIdSet46() { set_clear(4, 6); }

// Walks the lists from (9, 1) and ends at the first one with room, because AddToSpreadIdSet uses a
// later list only when those before it are full. With 2 lists full, the third is the last one
// searched.
bool IsInSpreadIdSet(int32_t id) {
  for (int32_t list_id = 1;; ++list_id) {
    PlayerParamData *list = param_list(9, list_id);
    if (!list) return false;
    if (list->Contains(id)) return true;
    if (!is_full(*list)) return false;
  }
}

bool AddToSpreadIdSet(int32_t id) {
  if (IsInSpreadIdSet(id)) return false;
  for (int32_t list_id = 1;; ++list_id) {
    PlayerParamData *list = param_list(9, list_id);
    if (!list) return false;
    // The id goes to the first list with room. Lists are created on first use, so when the
    // existing ones are full the walk reaches a new, empty one.
    if (!is_full(*list)) return list->Append(id);
  }
}
