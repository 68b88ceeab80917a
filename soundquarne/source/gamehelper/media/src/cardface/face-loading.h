// The face's loads, shared by the pipeline.
#ifndef GAMEHELPER_CARDFACE_FACE_LOADING_H
#define GAMEHELPER_CARDFACE_FACE_LOADING_H

#include "gamedata-records.h"

// The catalogue answers the 2D engine's card mounts.
void InstallGenesisCardMounts();
// The card's volume type; -1 without a card.
int32_t GetFaceKind(const RealGeneratorSlot *slot);
// The packages of the face kind into the slot's face; false when the face
// or the card package is missing.
bool LoadCardFacePackages(RealGeneratorSlot *slot);

#endif
