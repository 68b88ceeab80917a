// What the player owns of the crews: the owned level (item type 9), the
// owned forms (bits of item type 11: 0x1 level 0, 0x2 level 1, 0x4 level
// 2) and the per-crew counter of parameter list (1, 0) that raises a
// crew's grade.
#include "gamehelper-crews.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kItemTypeCrewLevel = 9;
constexpr int32_t kItemTypeCrewForms = 11;
constexpr int32_t kItemTypeCard = 4;
constexpr int32_t kBaseFormBit = 0x1;
constexpr int32_t kStoryUnlockingCrew = 4, kUnlockingStory = 20;

bool is_crew_id(int32_t crew) { return crew >= 0 && crew < kCrewCount; }

// Sets the base form bit of the crew's forms item; true when newly set.
bool grant_base_form(int32_t crew) {
  PlayerItemData *forms = find_item(kItemTypeCrewForms, crew);
  if (!forms || (forms->GetParam(true) & kBaseFormBit)) return false;
  forms->MarkObtained();
  forms->SetParam(forms->param | kBaseFormBit, true);
  return true;
}

// The crew a printed card of the catalogue names, -1 for none: crew 0
// stands for no crew, and it is what a card without a "character_id" reads.
int32_t crew_of_card(int32_t card_row) {
  const GenesisCardDefinition *card = GetGeneratorCardInfo(card_row);
  return card && card->character_id > 0 && is_crew_id(card->character_id) ? card->character_id : -1;
}

bool holds_card(int32_t card) {
  const PlayerItemData *item = find_item(kItemTypeCard, card);
  return item && (item->state == 1 || item->state == 2) && item->param > 0;
}

}  // namespace

int32_t GetCrewOwnedLevel(int32_t crew) {
  const PlayerItemData *item = find_item(kItemTypeCrewLevel, is_crew_id(crew) ? crew : 0);
  return item ? item->param : 0;
}

int32_t GetSelectedCrewLevel() { return GetCrewOwnedLevel(GetPlayerCrewId()); }

bool IsCrewLevelOwned(const CrewLevelInfo *record) {
  if (!record) return false;
  if (record->crew == 0 && record->level == 0) return true;
  const PlayerItemData *forms = find_item(kItemTypeCrewForms, record->crew);
  return forms && (forms->GetParam(true) & (1 << record->level)) != 0;
}

int32_t GetCrewValue(int32_t crew) {
  if (!is_crew_id(crew)) return 0;
  const CrewLevelInfo *base = GetCrewLevelInfo(crew, 0);
  return base && IsCrewLevelOwned(base) ? 1 : 0;
}

bool IsCrewValuePositive(int32_t crew) { return GetCrewValue(crew) > 0; }

int32_t GetCrewGrade(int32_t crew) {
  if (!is_crew_id(crew)) return 0;
  const CrewLevelInfo *base = GetCrewLevelInfo(crew, 0);
  if (!base) return 0;
  int32_t b = (IsCrewLevelOwned(base) ? 1 : 0) + (crew == 1 ? 1 : 0);
  if (b <= 0) return 0;
  PlayerParamData *counters = param_list(1, 0);
  b += counters ? counters->GetValue(crew) : 0;
  return b < 1 ? 1 : b > 10 ? 10 : b;
}

bool IsCrewStoryUnlocked(int32_t crew) {
  CStoryGameData *story = GetStoryGameData();
  return crew == kStoryUnlockingCrew && story && story->GetLoadedClearCount(kUnlockingStory) > 0;
}

bool IsCrewLinkedToGeneratorCard(const CrewLevelInfo *record, int32_t card_row) {
  return record && crew_of_card(card_row) == record->crew;
}

bool GrantCrewBaseForm(int32_t crew) {
  if (crew < 1 || crew >= kCrewCount) return false;
  return grant_base_form(crew);
}

int32_t GrantCrewsFromPrintedCards() {
  // Several cards may name one crew; it counts once.
  bool counted[kCrewCount] = {};
  int32_t crews = 0;
  for (int32_t row = 1; row < GetGeneratorCardCount(); ++row) {
    int32_t crew = crew_of_card(row);
    if (crew < 0 || !holds_card(row) || !find_item(kItemTypeCrewForms, crew)) continue;
    grant_base_form(crew);
    if (!counted[crew]) ++crews;
    counted[crew] = true;
  }
  return crews;
}
