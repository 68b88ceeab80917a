// The stand-in of a scene that is not built yet: it shows "process N NAME"
// (its record's id and name), logs that line once, and returns to its
// caller. Unscripted it returns 0 after kStubSceneFrames frames or at a
// START press, so a run keeps flowing; scripted (the game configuration's
// "stub_scenes"), the n-th start of an id returns the result of that id's
// n-th row after the row's frames, the last row standing for every later
// start; a row may also leave behind what its scene would (the play mode
// the card entry's mode select chose, a stage a play recorded), so that a
// scripted run takes the flows' other ways. TEST leaves it for the test
// mode like any scene. Test support: the shipped module has none.
#ifndef STUB_SCENE_H
#define STUB_SCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-process.h"

enum { kStubSceneFrames = 120 };

// A row of the script: "id", "frames" and "result", and where the scene
// stands in for what its scene leaves behind, "play_mode" (the mode the
// card entry chose), "stage_state" (a stage the play recorded, with that
// state) and "player_name" (the name the log-in left in the player's
// profile).
struct StubSceneRow {
  int32_t id, frames, result;
  int32_t play_mode = -1, stage_state = -1;  // -1: none
  std::string player_name = {};              // empty: none
};

// Replaces the script and starts every id's count anew; an empty script
// leaves every stub unscripted.
void SetStubSceneScript(const std::vector<StubSceneRow> &rows);
CProcess *MakeStubScene();

#endif
