// Generator types: the card draws a player can buy, each a record with its
// texts, ticket item, prize list and rarity statistics, kept in one list
// ordered by priority once it is built.
#ifndef GAMEDATA_GENERATOR_TYPE_H
#define GAMEDATA_GENERATOR_TYPE_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"

enum { kGeneratorRarityCount = 7, kGeneratorIdLimit = 256 };

struct GeneratorPrize {
  int32_t cardId;
  int32_t rarity;  // 1..6
  int32_t weight;
};

// Copies are whole values: every fixed field and every text buffer in
// full (bytes after a terminator included), and a copy of the prize list.
struct GeneratorTypeRecord {
  int32_t id = 0;        // 1..255 in the list
  int32_t drawMode = 0;  // 1 distinct results, 2 unowned results, else plain
  char name[1024] = {};
  char plainName[256] = {};     // the name without inline image tags
  char frameTexture[128] = {};  // empty: the definition removes its type
  char illustration[128] = {};  // option "i:"
  char banner[128] = {};        // option "b:"
  int32_t ticketItemId = 0;
  std::vector<GeneratorPrize> prizes;
  int32_t countByRarity[kGeneratorRarityCount] = {};
  int32_t totalCount = 0;  // prizes counted into the statistics
  int32_t weightByRarity[kGeneratorRarityCount] = {};
  int32_t rateByRarity[kGeneratorRarityCount] = {};
  int32_t probabilityByRarity[kGeneratorRarityCount] = {};  // 1/10000, sum 10000
  int32_t priority = 0;
  int32_t startTime = 0;  // seconds since 1970; new for 30 days after it
  int32_t guaranteePeriod = 0;
  int32_t guaranteeKind = 0;
  int32_t drawCount = 0;
  int32_t soldOutMode = 0;
};

// Complete: an id of 1..255, a prize list, and every prize counted.
bool IsGeneratorTypeValid(const GeneratorTypeRecord &type);

class CGeneratorTypeInfoData : public CBaseGameData {
 public:
  CGeneratorTypeInfoData() = default;
  void Initialize() override;
  void Finalize() override {}
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Applies one parsed definition: nothing when it is not complete; an
  // empty frame texture removes every type of its id; else the type of the
  // same id is overwritten in place or the record appended. The count.
  int32_t StoreGeneratorType(const GeneratorTypeRecord &type);
  int32_t RemoveGeneratorType(int32_t id);
  // Ascending priority, compared unsigned; equal priorities end in no
  // fixed order.
  void SortGeneratorTypes();
  const GeneratorTypeRecord *FindGeneratorType(int32_t id) const;
  int32_t GetGeneratorTypeCount() const { return (int32_t)types_.size(); }
  const GeneratorTypeRecord *GetGeneratorTypeAt(int32_t index) const;
  // The type of the id, which becomes the selected one (0 when there is
  // none); the selection counter starts again.
  const GeneratorTypeRecord *SelectGeneratorType(int32_t id);
  int32_t GetSelectedId() const { return selectedId_; }

 private:
  std::vector<GeneratorTypeRecord> types_;
  int32_t selectedId_ = 0;
  int32_t selectionCounter_ = 0;
};

#endif
