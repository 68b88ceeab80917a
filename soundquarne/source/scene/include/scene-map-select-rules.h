// The radar-map select scene's decisions: whether the map is shown at all,
// which first-time sequence a visit plays, which episode each reveal step
// shows, and what one frame of the selection does with the player's input.
// The scene's states act on these answers.
#ifndef SCENE_MAP_SELECT_RULES_H
#define SCENE_MAP_SELECT_RULES_H

#include <cstdint>

#include "scene-radar-map-model.h"

enum MapSelectEntry {
  kMapSelectReturn,  // the current story was stored again (or 0 in tournament mode)
  kMapSelectShowMap,
};
// The first frame's decision; it stores the current story when it returns.
MapSelectEntry EnterMapSelect();

enum MapSelectSequence {
  kSequenceSelect,  // none: straight to the selection
  kSequenceStoryIntro,
  kSequenceEmergency1,
  kSequenceEmergency2,
  kSequenceRevealGroup,
  kSequenceReveal31,
  kSequenceReveal32,
  kSequenceReveal33,
};
// The one first-time sequence of this visit.
MapSelectSequence ChooseMapSelectSequence(CWHoleDataMan *holes);

// The reveal group: the story plays only before the first of its episodes;
// value 2..5 reveals episode 27..30 when item 10 has reached it and the
// episode exists, else 0 (the value is passed over).
bool RevealGroupPlaysStory();
int32_t RevealGroupEpisode(CWHoleDataMan *holes, int32_t value);
// After a reveal of an episode of the reveal sequences: item 10 moves on.
void FinishReveal(int32_t episode);

struct MapSelectInput {
  bool start, timed_out;
  int32_t left_knob, right_knob;
};
enum MapSelectNext { kSelectStay, kSelectEnd, kSelectPageTurn };
// One frame of the selection. A decision stores the page selection first.
MapSelectNext SelectFrame(CRadarMapNavigator *map, bool *decided, const MapSelectInput &input);
// One frame of a page turn: the left knob keeps moving the target; true
// once the page has settled.
bool PageTurnFrame(CRadarMapNavigator *map, int32_t left_knob);

#endif
