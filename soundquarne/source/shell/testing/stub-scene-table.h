// The stub scenes put into the process table a run starts: a process the
// script has rows for runs as the stub scene that plays those rows. A run
// through the launcher takes its rows from the game configuration's
// "stub_scenes" (rows of "row" children, each with the numbers and texts
// of a StubSceneRow); an in-process run may hand its own rows to its next
// start instead. Test support: the shipped module has none of it.
#ifndef STUB_SCENE_TABLE_H
#define STUB_SCENE_TABLE_H

#include <vector>

#include "app-game-config.h"
#include "stub-scene.h"

// The rows of the document's "stub_scenes"; a row without its id, frames
// or result is logged and left out.
std::vector<StubSceneRow> ReadStubSceneRows(property document);

// From now on each CApp::Start runs its table with the stubs of its rows:
// those UseStubScenes gave it, else the configuration's.
void InstallStubSceneTable();
// The rows the next start plays (that start alone); installs the table.
void UseStubScenes(std::vector<StubSceneRow> rows);

#endif
