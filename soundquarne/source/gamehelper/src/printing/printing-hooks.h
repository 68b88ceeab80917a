// The printed cards' installed services, and the face release every slot
// change goes through.
#ifndef GAMEHELPER_PRINTING_HOOKS_H
#define GAMEHELPER_PRINTING_HOOKS_H

#include "gamehelper-printed-cards.h"

// Card kinds beside the player's (0, 1, 2, 5).
constexpr int32_t kTestCardKind = 3;    // operator prints
constexpr int32_t kChangeCardKind = 4;  // added by the printer device

// Never null, every member set.
const RealGeneratorHooks *RealGeneratorServices();
// The face's resources and the print image go; the image's overcoat values
// return to type 0, parameter 0.75, mask -1.
void ReleaseRealGeneratorFace(RealGeneratorSlot *slot);
// The cards' data object, created by the game data manager; null before.
CRealGeneratorGameData *RealGeneratorData();
// The per-frame age check: a print running more than 60 s (or a clock that
// went back) fails the slot (false); the shown state follows the state 5 s
// after each change.
bool CheckRealGeneratorSlotTimeout(RealGeneratorSlot *slot);
// The face of a slot in render stage 1 (stage 2 while it renders).
bool RenderRealGeneratorFace(RealGeneratorSlot *slot);

#endif
