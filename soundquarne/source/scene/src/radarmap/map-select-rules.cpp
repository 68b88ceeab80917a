// The radar-map select scene's decisions over the story data, the player's
// progress items and the wormholes.
#include "gamedata-music-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "scene-map-select-rules.h"

namespace {

// Decides what the map select does next, while the scene's states carry it out. The entry check
// comes first, then the choice of sequence, then the frame rules for selecting and turning pages.
// Two progress items steer the sequences: one counts the introductions, the other the reveals.
// FinishReveal moves the reveal counter on, which makes the next episode due.
enum { kIntroItem = 2, kRevealItem = 10, kFirstGroupEpisode = 27, kLastGroupEpisode = 30 };

int32_t item(int32_t id) { return GetPlayerItemType5Value(id); }

bool episode_exists(CWHoleDataMan *holes, int32_t id) { return holes->FindWormhole(id) != nullptr; }

// Item 10 names the next of episodes 27..33 to reveal.
bool reveal_due(CWHoleDataMan *holes, int32_t episode) {
  // With item 10 at 0 episode 27 is due, at 4 it is 31. The episode must also have a wormhole
  // record.
  return item(kRevealItem) == episode - kFirstGroupEpisode && episode_exists(holes, episode);
}

bool group_reveal_due(CWHoleDataMan *holes) {
  for (int32_t e = kFirstGroupEpisode; e <= kLastGroupEpisode; ++e)
    if (reveal_due(holes, e)) return true;
  return false;
}

}  // namespace

MapSelectEntry EnterMapSelect() {
  if (!IsPlayerEntered() || GetStoryValue(2) == 0) {
    SetCurrentStory(GetCurrentStoryId());
    return kMapSelectReturn;
  }
  if (IsVorsenMode()) {
    SetCurrentStory(0);
    return kMapSelectReturn;
  }
  return kMapSelectShowMap;
}

MapSelectSequence ChooseMapSelectSequence(CWHoleDataMan *holes) {
  int32_t intro = item(kIntroItem);
  if (intro == 0) return kSequenceStoryIntro;
  // The introductions are tested before the reveals. If their stories are not open yet, the tests
  // below still run.
  if (intro == 1 && IsStoryOpen(9) && IsStoryOpen(10) && IsStoryOpen(11) && IsStoryOpen(12))
    return kSequenceEmergency1;
  if (intro == 2 && IsStoryOpen(13)) return kSequenceEmergency2;
  if (group_reveal_due(holes) && IsStoryOpen(27)) return kSequenceRevealGroup;
  const MapSelectSequence later[] = {kSequenceReveal31, kSequenceReveal32, kSequenceReveal33};
  // The reveal item matches one episode at a time, so at most one of these can be chosen.
  for (int32_t e = 31; e <= 33; ++e)
    if (reveal_due(holes, e) && IsStoryOpen(e)) return later[e - 31];
  return kSequenceSelect;
}

bool RevealGroupPlaysStory() { return item(kRevealItem) == 0; }

int32_t RevealGroupEpisode(CWHoleDataMan *holes, int32_t value) {
  // value is the state's step: 2 gives 27 and 5 gives 30. A 0 tells the caller to skip that step.
  int32_t episode = kFirstGroupEpisode + value - 2;
  if (episode < kFirstGroupEpisode || episode > kLastGroupEpisode) return 0;
  return reveal_due(holes, episode) ? episode : 0;
}

void FinishReveal(int32_t episode) {
  // Stores the distance from 27 to the following episode: finishing 27 writes 1, which makes 28
  // due.
  if (episode >= kFirstGroupEpisode && episode <= 33) SetPlayerItemType5Value(kRevealItem, episode - 26);
}

MapSelectNext SelectFrame(CRadarMapNavigator *map, bool *decided, const MapSelectInput &input) {
  if (input.start || input.timed_out) {
    SavePageSelection(map->CurrentEpisode(), map->CurrentPage());
    *decided = true;
  }
  // Once decided, the knobs are ignored, so the saved page and episode stay as they were.
  if (*decided) return kSelectEnd;
  if (input.left_knob != 0) {
    map->TurnPage(input.left_knob);
    // If the page is still settled after the turn, there is no page movement to wait for.
    if (map->IsPageSettled()) return kSelectStay;
    SavePageSelection(map->CurrentEpisode(), map->CurrentPage());
    return kSelectPageTurn;
  }
  // The right knob's sign is reversed, and its size is ignored: one step a frame.
  if (input.right_knob < 0) map->AddSteps(1);
  if (input.right_knob > 0) map->AddSteps(-1);
  return kSelectStay;
}

bool PageTurnFrame(CRadarMapNavigator *map, int32_t left_knob) {
  map->TurnPage(left_knob);
  return map->IsPageSettled();
}
