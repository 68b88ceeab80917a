// Choosing and planning the generated-music test's source parts.
#include <algorithm>

#include "app-numbers.h"
#include "devtest-genmusic.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "kzm-log.h"

namespace TeldaneTest {
namespace {

// Both ends are inclusive, so a single level can belong to two bands: 15 fits {13, 15} as well as
// {15, 19}.
struct AutomaLevelBand {
  int32_t lowest, highest;
};
// The last two bands are equal, which gives levels 15 to 19 two of the five slots. Levels below 2
// or above 19 fit no band.
constexpr AutomaLevelBand kAutomaLevelBands[5] = {{2, 6}, {7, 12}, {13, 15}, {15, 19}, {15, 19}};
constexpr SourcePart kAutomaFallbackParts[] = {{120, 2}, {59, 2}, {256, 2}};
constexpr int32_t kAutomaPickTries = 10;

// The hardest playable difficulty of the music whose level lies in the
// band, or -1.
int32_t AutomaBandDifficulty(const MusicInfoData *music, const AutomaLevelBand &band) {
  // Counting down is what makes the first match the hardest one. With band {7, 12} and playable
  // levels 5, 9, 12 and 16 for difficulties 0 to 3, 16 is too high and 12 fits, so the result is
  // 2.
  for (int32_t difficulty = 4; difficulty >= 0; --difficulty) {
    if (!IsMusicDifficultyPlayable(music, difficulty)) continue;
    const int32_t level = music->GetLevel(difficulty);
    if (level >= band.lowest && level <= band.highest) return difficulty;
  }
  return -1;
}

// Ids with no music data and musics with nothing in the band both end up as -1 and are dropped. A
// music gives one part per appearance in sources, so a repeated id gives a repeated part.
std::vector<SourcePart> AutomaBandParts(const std::vector<int32_t> &sources, const AutomaLevelBand &band) {
  std::vector<SourcePart> parts;
  for (int32_t id : sources) {
    const MusicInfoData *music = FindMusicInfo(id);
    const int32_t difficulty = music ? AutomaBandDifficulty(music, band) : -1;
    if (difficulty >= 0) parts.push_back({id, difficulty});
  }
  return parts;
}

}  // namespace

AutomationParams MakeAutomaParams(const std::vector<SourcePart> &parts, int32_t grade) {
  AutomationParams params;
  params.musics = parts;
  params.dbVer = grade;
  return params;
}

// Overwrites whatever parameters the system held, and they stay in place even when every try
// fails. Each try calls Plan again on the same parts.
bool PlanAutomaFallback(AutomaSystem &system, int32_t grade) {
  system.SetParams(MakeAutomaParams({std::begin(kAutomaFallbackParts), std::end(kAutomaFallbackParts)}, grade));
  for (int32_t tries = 0; tries < kAutomaFallbackTries; ++tries)
    if (system.Plan(kAutomaPlanTempo)) return true;
  log_warning("MusicSelect", "AutoPara: the fallback parts did not plan in %d tries", (int)kAutomaFallbackTries);
  return false;
}

// Each try draws a band, plans a shuffled handful of its parts and returns at once on success,
// with the planned parts left in selection.
void PickRandomAutomaParts(AutomaSystem &system, const std::vector<int32_t> &sources, int32_t grade,
                           int32_t pick_count, std::mt19937 &random, std::vector<SourcePart> *selection) {
  selection->clear();
  for (int32_t tries = 0; tries < kAutomaPickTries; ++tries) {
    std::vector<SourcePart> parts = AutomaBandParts(sources, kAutomaLevelBands[RandomRange(0, 4)]);
    std::shuffle(parts.begin(), parts.end(), random);
    // The clamp matters for a negative pick_count: -1 passes the signed comparison even for an
    // empty list, and resize must not receive it as a huge unsigned size.
    if ((int32_t)parts.size() > pick_count) parts.resize(std::max(pick_count, 0));
    for (const SourcePart &part : parts) {
      log_info("MusicSelect", "AutoPara: music: %d(%d)", (int)part.musicId, (int)part.grade);
      selection->push_back(part);
    }
    system.SetParams(MakeAutomaParams(*selection, grade));
    if (system.Plan(kAutomaPlanTempo)) return;
    // The fallback runs only when the system holds no track at all. Its result is not read,
    // because the track is fetched again just below.
    if (!system.GetGeneratedMusic()) PlanAutomaFallback(system, grade);
    const AutomaSystem::CGeneratedMusic *track = system.GetGeneratedMusic();
    // With no track even after the fallback, the caller gets an empty selection and the remaining
    // tries are skipped.
    if (!track) {
      selection->clear();
      return;
    }
    *selection = track->GetSourceParts();
  }
}

// Keeps at most one difficulty per music. With {120, 2} selected, toggling 120 at 3 leaves {120,
// 3}, and toggling 120 at 3 again removes it.
void ToggleAutomaPart(std::vector<SourcePart> *selection, int32_t music, int32_t difficulty) {
  // This has to be read before the erase below, which would remove the very part it looks for.
  const bool was_selected = std::any_of(selection->begin(), selection->end(), [&](const SourcePart &part) {
    return part.musicId == music && part.grade == difficulty;
  });
  std::erase_if(*selection, [&](const SourcePart &part) { return part.musicId == music; });
  if (!was_selected) selection->push_back({music, difficulty});
}

}  // namespace TeldaneTest
