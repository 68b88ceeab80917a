// The MIX request's tracks, its planning by the generated-music system
// and the name of a new MIX.
#include "musicselect-mix-request.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-player.h"
#include "genmusic-registry.h"
#include "genmusic-system.h"
#include "kzm-log.h"

namespace {

// Edits a MIX request's picks, fills free places with random charts, has the generated-music
// system plan the result and names the new MIX. The picks live in request->params.musics in the
// order they were made, and MixTrackLimit bounds them by the request's mode. PlanMix drives the
// rest: it takes the cabinet's sources, lets ChooseMixTracks complete the picks, writes the list
// back into the request and plans it. MixName depends only on its arguments, while CountAndNameMix
// changes the player's counters.
const char kMixModule[] = "MusicSelect";
constexpr int32_t kPlanTries = 10;
constexpr int32_t kRandomCountParam = 86, kPickedCountParam = 87;
constexpr size_t kMixNameBytes = 1024;
// The 0-based level window of each difficulty, both ends included.
constexpr int32_t kLevelWindows[5][2] = {{2, 6}, {7, 12}, {13, 15}, {15, 19}, {15, 19}};
// Each id is played at kFallbackGrade; these tracks are planned only after all tries with the
// request's own tracks have failed.
constexpr int32_t kFallbackMusics[3] = {120, 59, 256};
constexpr int32_t kFallbackGrade = 2, kFallbackSourceSet = 3;

std::mt19937 &MixRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

bool IsPicked(const std::vector<SourcePart> &picked, int32_t music_id) {
  return std::any_of(picked.begin(), picked.end(), [&](const SourcePart &p) { return p.musicId == music_id; });
}

// The first of difficulties 4 down to 0 the music has, in the window;
// -1 when none is.
int32_t ChartInWindow(const MusicInfoData *music, int32_t difficulty) {
  // The table is indexed unchecked, so difficulty must be 0 to 4; ChooseMixTracks turns other
  // values away first.
  const int32_t *window = kLevelWindows[difficulty];
  // Searching from the top makes the hardest fitting chart win. For difficulty 1 the window is 7
  // to 12: with levels 5, 9 and 14 on charts 0, 1 and 2, chart 2 is too high and chart 1 is
  // returned.
  for (int32_t d = 4; d >= 0; --d) {
    if (!music->HasDifficulty(d)) continue;
    int32_t level = music->GetLevel(d);
    if (level >= window[0] && level <= window[1]) return d;
  }
  return -1;
}

AutomationParams FallbackParams() {
  AutomationParams params;
  for (int32_t music : kFallbackMusics) params.musics.push_back({music, kFallbackGrade});
  params.dbVer = kFallbackSourceSet;
  return params;
}

bool PlanOnce(VavodovevoZizeruzu::CVavodovevoZizeruzuSystem *system, const AutomationParams &params, float tempo) {
  for (const SourcePart &part : params.musics)
    log_info(kMixModule, "AutoPara: music: %d(%d)", part.musicId, part.grade);
  // The parameters must be set before Plan, which is given only the tempo.
  system->SetParams(params);
  return system->Plan(tempo);
}

}  // namespace

// Any mode other than the two named ones gets three tracks.
int32_t MixTrackLimit(int32_t mode) {
  if (mode == kMixModeFour) return 4;
  if (mode == kMixModeTwenty) return 20;
  return 3;
}

// A full list gives up its last pick for the new one: with a limit of 3, A B C plus D becomes A B
// D. The loop also shortens a list that is over the limit, as after a change to a smaller mode.
void AppendMixPick(MixRequest *request, const SourcePart &pick) {
  std::vector<SourcePart> &picks = request->params.musics;
  size_t limit = static_cast<size_t>(MixTrackLimit(request->mode));
  while (!picks.empty() && picks.size() >= limit) picks.pop_back();
  picks.push_back(pick);
}

// Removes every pick of the music whatever its grade, keeps the order of the rest and tells
// whether the list became shorter.
bool RemoveMixPicksOf(MixRequest *request, int32_t music_id) {
  std::vector<SourcePart> &picks = request->params.musics;
  size_t before = picks.size();
  picks.erase(std::remove_if(picks.begin(), picks.end(), [&](const SourcePart &p) { return p.musicId == music_id; }),
              picks.end());
  return picks.size() != before;
}

bool RemoveLastMixPick(MixRequest *request) {
  if (request->params.musics.empty()) return false;
  request->params.musics.pop_back();
  return true;
}

bool IsMixPicked(const MixRequest &request, int32_t music_id) { return IsPicked(request.params.musics, music_id); }

bool AreMixPicksFull(const MixRequest &request) {
  return request.params.musics.size() >= static_cast<size_t>(MixTrackLimit(request.mode));
}

std::vector<int32_t> MixPickMusicIds(const MixRequest &request) {
  std::vector<int32_t> ids;
  for (const SourcePart &pick : request.params.musics) ids.push_back(pick.musicId);
  return ids;
}

MixSources CabinetMixSources(int32_t source_set) {
  MixSources sources;
  sources.musics = GetUsableSourceMusics(source_set);
  sources.available = IsGeneratedPartOpen;
  return sources;
}

std::vector<SourcePart> ChooseMixTracks(const MixRequest &request, int32_t difficulty, const MixSources &sources) {
  std::vector<SourcePart> tracks = request.params.musics;
  size_t limit = static_cast<size_t>(MixTrackLimit(request.mode));
  // A decision without a difficulty of the five has no window to draw in.
  if (tracks.size() >= limit || difficulty < 0 || difficulty > 4) {
    // Surplus tracks are cut from the end, so the earliest picks stay.
    if (tracks.size() > limit) tracks.resize(limit);
    return tracks;
  }
  CMusicInfoGameData *musics = GetMusicInfo();
  std::vector<SourcePart> found;
  for (int32_t id : sources.musics) {
    const MusicInfoData *music = musics ? musics->FindMusic(id) : nullptr;
    // An empty availability function lets each known music through; musics already picked are
    // passed over so that a draw does not repeat them.
    if (!music || IsPicked(tracks, id) || (sources.available && !sources.available(id))) continue;
    int32_t chart = ChartInWindow(music, difficulty);
    if (chart >= 0) found.push_back({id, chart});
  }
  // Shuffling all candidates and then cutting the list is a random draw without putting back. With
  // a limit of 4, one pick and 30 candidates, 31 tracks are cut to the pick and three random
  // charts.
  std::shuffle(found.begin(), found.end(), MixRandom());
  tracks.insert(tracks.end(), found.begin(), found.end());
  if (tracks.size() > limit) tracks.resize(limit);
  return tracks;
}

// Returns true as soon as one plan succeeds. A saved request is planned with its tracks as they
// are; otherwise difficulty selects the level window for the places the picks leave free.
bool PlanMix(MixRequest *request, int32_t difficulty, bool from_saved) {
  VavodovevoZizeruzu::CVavodovevoZizeruzuSystem *system = VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem();
  system->Clear();
  for (int32_t attempt = 0; attempt < kPlanTries; ++attempt) {
    if (!from_saved)
      request->params.musics = ChooseMixTracks(*request, difficulty, CabinetMixSources(request->params.dbVer));
    if (PlanOnce(system, request->params, request->tempo)) return true;
  }
  // The fallback MIX is tried as often as the first, never without end.
  AutomationParams fallback = FallbackParams();
  // The fallback is a local set at the standard tempo, so the request keeps its own tracks and
  // tempo even when the fallback is what was planned.
  for (int32_t attempt = 0; attempt < kPlanTries; ++attempt)
    if (PlanOnce(system, fallback, kMixTempo)) return true;
  log_warning(kMixModule, "no MIX could be planned");
  return false;
}

std::string MixName(bool entered, const char *player, bool picked, int32_t number) {
  const char *kind = picked ? "SELECTION" : "RANDOM";
  char name[kMixNameBytes];
  // An entered player with a null or empty name still gets a number, as in "GUEST RANDOM MIX
  // No.5"; without an entry the number is left out.
  if (entered)
    std::snprintf(name, sizeof name, "%s %s MIX No.%d", player && *player ? player : "GUEST", kind, number);
  else
    std::snprintf(name, sizeof name, "GUEST %s MIX", kind);
  return name;
}

std::string CountAndNameMix(bool picked) {
  // Counting comes before reading, so the number includes the new MIX: after 4 random and 2 picked
  // ones, another picked one is No.7.
  IncrementPlayerParamType5(picked ? kPickedCountParam : kRandomCountParam);
  int32_t number = GetPlayerParamType5(kRandomCountParam) + GetPlayerParamType5(kPickedCountParam);
  return MixName(IsPlayerEntered(), GetPlayerName(), picked, number);
}
