// The music select's request for a generated MIX: how many tracks it
// takes, the generation parameters with the player's picks and the tempo;
// the random tracks that fill it up, the planning with its retries, and
// the name a new MIX is saved under.
#ifndef MUSICSELECT_MIX_REQUEST_H
#define MUSICSELECT_MIX_REQUEST_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "genmusic-params.h"

// Track-count modes: 0 three tracks, 1 four, 20 twenty (music 1438); any
// other value three.
constexpr int32_t kMixModeThree = 0, kMixModeFour = 1, kMixModeTwenty = 20;
constexpr float kMixTempo = 165.0f, kStyleMixTempo = 210.0f;
// The source set random tracks are drawn from.
constexpr int32_t kMixSourceSet = 8;

struct MixRequest {
  int32_t mode = kMixModeThree;
  AutomationParams params;
  float tempo = kMixTempo;
};

int32_t MixTrackLimit(int32_t mode);

// The picks of the MIX pick folder, in pick order. A pick that would pass
// the mode's count takes the place of the last ones.
void AppendMixPick(MixRequest *request, const SourcePart &pick);
// Every pick of the music; false when it had none.
bool RemoveMixPicksOf(MixRequest *request, int32_t music_id);
bool RemoveLastMixPick(MixRequest *request);
bool IsMixPicked(const MixRequest &request, int32_t music_id);
bool AreMixPicksFull(const MixRequest &request);
std::vector<int32_t> MixPickMusicIds(const MixRequest &request);

// Where random tracks come from: the source set's musics and whether a
// music's source part may be used.
struct MixSources {
  std::vector<int32_t> musics;
  std::function<bool(int32_t music_id)> available;
};
// The generated-music system's source list of the set, its parts open by
// their part value (3, or 1 while the player holds the part).
MixSources CabinetMixSources(int32_t source_set);

// The picks, then one chart of every other source music (its highest
// difficulty whose level lies in the difficulty's window), shuffled,
// the whole cut to the mode's count.
std::vector<SourcePart> ChooseMixTracks(const MixRequest &request, int32_t difficulty, const MixSources &sources);

// Plans the generated music: up to ten tries with fresh random tracks
// (the saved parameters as they are when from_saved), then up to ten of
// the fallback MIX. False when nothing could be planned.
bool PlanMix(MixRequest *request, int32_t difficulty, bool from_saved);

// "<player> SELECTION|RANDOM MIX No.<n>" for an entered player (a player
// without a name is "GUEST"), "GUEST SELECTION|RANDOM MIX" otherwise.
std::string MixName(bool entered, const char *player, bool picked, int32_t number);
// Counts the new MIX among the player's (picked or random) and names it.
std::string CountAndNameMix(bool picked);

#endif
