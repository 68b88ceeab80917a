// Game data objects whose contents and operations are not built yet: each
// holds its slot in the object table with an empty state only, so that the
// table, its accessors and the reset order are complete.
#ifndef GAMEDATA_PENDING_H
#define GAMEDATA_PENDING_H

#include "gamedata-base.h"

class CPendingGameData : public CBaseGameData {
 public:
  void Initialize() override {}
  void Finalize() override {}
  void Reset() override {}
  bool IsValid() override { return true; }
};

// The story's progress after a stage is not kept yet: nothing to update.
class CStoryGameData final : public CPendingGameData {
 public:
  void UpdateAfterStage(int32_t /*kind*/) {}
};

// Valid only while it holds a record; it holds none yet.
class CWHoleDataMan final : public CPendingGameData {
 public:
  bool IsValid() override { return false; }
};

#endif
