// The crews: the 104 navigator characters compiled into the game, each with
// up to three forms (levels), what the player owns of them, their rarity,
// kind and frame, their Live2D model, their result-screen package and two
// crew-specific voices. Crew ids outside 0..103 count as crew 0 where a
// record is looked up.
#ifndef GAMEHELPER_CREWS_H
#define GAMEHELPER_CREWS_H

#include <climits>
#include <cstdint>

enum { kCrewCount = 104, kCrewLevels = 3, kCrewRecordRows = 108, kCrewResultPackages = 43 };
constexpr int32_t kCrewOwnedLevel = INT_MAX;

struct CrewLevelInfo {
  int32_t crew;
  int32_t level;
  const char *package_a;   // "" for a crew without a full character animation
  const char *package_b;   // may be "" even when package_a is set
  const char *icon;
  const char *name_plate;
  int32_t special;         // 1 for crew 10 only
  int32_t live2d_model;    // 0: none
};

int32_t GetCrewLevelIndex(int32_t crew, int32_t level);
// Null for row 0; level kCrewOwnedLevel asks for the player's owned level.
const CrewLevelInfo *GetCrewLevelInfo(int32_t crew, int32_t level);
int32_t GetCrewOwnedLevel(int32_t crew);
int32_t GetSelectedCrewLevel();
bool IsCrewLevelOwned(const CrewLevelInfo *record);
int32_t GetCrewValue(int32_t crew);
bool IsCrewValuePositive(int32_t crew);
int32_t GetCrewGrade(int32_t crew);
int32_t GetCrewRarity(int32_t crew);
int32_t GetCrewKind(int32_t crew);
// "" for rarities without a frame (0, 1 and any value outside 0..4).
const char *GetRarityFrameName(int32_t rarity);
const char *GetCrewRarityFrameName(int32_t crew);
int32_t GetCrewLive2DModelIndex(int32_t crew);
bool IsLive2DCrew(int32_t crew);
bool IsCrewStoryUnlocked(int32_t crew);
// A genesis card names a crew by its character id 1..103; 0 (crew 0,
// no crew) is what a card without one reads, so it names none.
bool IsCrewLinkedToGeneratorCard(const CrewLevelInfo *record, int32_t card_row);
bool GrantCrewBaseForm(int32_t crew);
// The base form of every crew a held genesis card names; answers the
// number of those crews, each counted once.
int32_t GrantCrewsFromPrintedCards();

// The result screens' 2D crew picture: the package index of a crew (1 for
// an id no pair names, 0 for a crew without a picture) and its path ("" for
// 0 and for indexes outside 0..42).
int32_t GetCrewPackageIndex(int32_t crew);
const char *GetCrewPackagePath(int32_t index);

// The sound control sits beside the helpers: the shell installs the voice
// player. Until then no voice plays and the voice functions answer false.
struct CrewVoiceHooks {
  bool (*play_voice)(int32_t bank, int32_t index);  // false: nothing played
};
void SetCrewVoiceHooks(const CrewVoiceHooks *hooks);
// crew -1: the selected crew.
bool PlayCrewSpecialVoice(int32_t index, int32_t crew);
bool PlayCrewRandomVoice(int32_t kind, int32_t needed, int32_t crew);

// Installs the crews' and the player's answers to the battle and story
// questions of the game data.
void InstallCrewStoryRules();

#endif
