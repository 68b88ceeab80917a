// The developer test scenes of the process table.
#ifndef DEVTEST_SCENES_H
#define DEVTEST_SCENES_H

#include <cstdint>

class CProcess;

constexpr int32_t kImpossibleNotesCheckId = 38;
// Start data of the check: a pointer to its 32-bit mode, 1 the strict
// check ("NOTES CHECK HARD"), anything else (or null) the normal one.
enum { kNotesCheckNormal = 0, kNotesCheckHard = 1 };

CProcess *CreateCheckImpossibleNotes();

#endif
