// What the authentication does with a loaded player: the first-time
// profile and the day's and week's resets before the player-data screen,
// and the summary that screen shows. Main thread only.
#ifndef ENTRY_PLAYER_PREP_H
#define ENTRY_PLAYER_PREP_H

#include <cstdint>

#include "entry-components.h"
#include "entry-work.h"

// Music ids whose records feed parameter 77: the generated musics.
constexpr int32_t kGeneratedMusicIds[] = {1259, 1438};

// A load status of a player who has not finished the first set-up.
bool IsNewPlayerStatus(int32_t status);
void PrepareLoadedPlayer(const CCardEntryWork &work);
CardEntryComponent::PlayerDataSummary SummarizeLoadedPlayer();
// Something the player-data screen would show after a saved game end.
bool HasPlayerDataToShow();
// Parameter 77's start: the generated musics' play counts over the
// difficulties 0, 1, 2 and 4.
int32_t CountGeneratedMusicPlays();

#endif
