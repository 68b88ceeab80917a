// The crew get window of the story radar: the crew a handout gives and the
// crew its first clear gives, told in the universal window. A crew already
// past level 9 has nothing left to tell, and the window stays shut.
// Beside it, the step by which a crew row's shown experience climbs to
// what a credit gave, one level at a time. Main thread only.
#ifndef SCENE_CREW_GET_WINDOW_H
#define SCENE_CREW_GET_WINDOW_H

#include <cstdint>

#include "gamedata-battle.h"
#include "ui-universal-window.h"

class CCrewGetWindow : public CUniversalWindow {
 public:
  // Reads the crew's level and chooses the window's text.
  void SetCrew(int32_t crew, int32_t first_clear_crew);
  // Opens, closable, when either crew is left; else stays shut.
  void OpenIfAny();

  int32_t GetCrew() const { return crew_; }
  int32_t GetFirstClearCrew() const { return first_clear_crew_; }
  int32_t GetOpenCount() const { return opened_; }

 private:
  int32_t crew_ = 0, first_clear_crew_ = 0;
  int32_t opened_ = 0;
};

// A crew row of the window: its crew's member, which sets the cap, and the
// experience the row shows.
struct CrewExperienceRow {
  const BattleMember *crew = nullptr;
  int32_t shown = 0;
};

// One step of *amount into the row and the party's members 0 to 4: true at
// a level-up, with the rest left in *amount for the next call; false once
// all of it went (then *amount is 0). Past the crew's cap the amount goes
// to the supporting members 1 to 4 only.
bool StepCrewExperience(CrewExperienceRow *row, int32_t *amount, BattleMember *const members[kBattlePartySlots]);

#endif
