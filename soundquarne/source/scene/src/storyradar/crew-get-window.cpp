// The crew get window: its text, by what the player held of the crew
// before, and the experience step of its rows.
#include <cstdio>
#include <string>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "kzm-log.h"
#include "scene-crew-get-window.h"

namespace {

// Past this level the window has nothing to tell of the crew.
constexpr int32_t kTellableLevel = 9;
constexpr bool kClosable = true;

// The texts of the window, Japanese and the K region's.
constexpr int32_t kCrewGetSubKind = 2;
// levelUp is a format string taking the icon, the held level and the next level in that order;
// each language must keep the same arguments.
struct CrewGetTexts {
  const char *overLimit, *levelUp, *newCrew, *newSubCrew;
};
const CrewGetTexts kCrewGetTexts = {"[sz:28]クルーのレベルが上限に達しているため、[br:12]経験値に変換されました。",
                          "[sz:28]%sクルーのレベルが上がりました。[br:12]Lv.%d → Lv.%d",
                          "[sz:28]新しいクルーを獲得しました。", "[sz:28]新しいサポートクルーを獲得しました。"};
const CrewGetTexts kCrewGetTextsK = {"[sz:28]Your crew is at its highest level:[br:12]it became experience.",
                           "[sz:28]%sYour crew levelled up![br:12]Lv.%d → Lv.%d", "[sz:28]You got a new crew!",
                           "[sz:28]You got a new support crew!"};

// Returns 0 both when there is no member data and when the crew is not held, and SetCrew reads 0
// as a new crew.
int32_t CrewLevel(int32_t crew) {
  CBattleMemberGameData *members = GetBattleMemberGameData();
  const BattleMember *member = members ? members->GetCrewMember(crew) : nullptr;
  return member ? member->level : 0;
}

// Empty party slots are skipped. Each filled slot from first on gets the full amount, not a share
// of it.
void AddToMembers(BattleMember *const members[kBattlePartySlots], int32_t first, int32_t amount) {
  for (int32_t slot = first; slot < kBattlePartySlots; ++slot)
    if (members[slot]) members[slot]->AddExperience(amount);
}

}  // namespace

// Chooses the text from the level found at the time of the call, so it has to run before the new
// crew is added to the player's data.
void CCrewGetWindow::SetCrew(int32_t crew, int32_t first_clear_crew) {
  crew_ = crew;
  first_clear_crew_ = first_clear_crew;
  const int32_t level = crew > 0 ? CrewLevel(crew) : 0;
  // Both ids are cleared, the first clear one too, so OpenIfAny opens nothing. Level 9 still
  // passes and reads Lv.9 → Lv.10.
  if (level > kTellableLevel) {
    crew_ = first_clear_crew_ = 0;
    return;
  }
  if (crew <= 0 && first_clear_crew <= 0) return;
  const CrewGetTexts &texts = IsSoftRegionK() ? kCrewGetTextsK : kCrewGetTexts;
  char text[kUniversalTextBytes];
  // A first clear crew wins over crew when both are given.
  if (first_clear_crew > 0) {
    std::snprintf(text, sizeof text, "%s", texts.overLimit);
  } else if (level > 0) {
    const CrewLevelInfo *form = GetCrewLevelInfo(crew, kCrewOwnedLevel);
    // Without an icon the prefix is empty, and the text starts with the plain sentence.
    std::string icon = form && form->icon && form->icon[0] ? std::string("[img:") + form->icon + "]" : "";
    std::snprintf(text, sizeof text, texts.levelUp, icon.c_str(), level, level + 1);
  } else {
    std::snprintf(text, sizeof text, "%s", GetCrewKind(crew) == kCrewGetSubKind ? texts.newSubCrew : texts.newCrew);
  }
  SetText(text);
}

// The ids double as the request to open: with neither above zero, opened_ is not counted and the
// window stays as it was.
void CCrewGetWindow::OpenIfAny() {
  if (crew_ <= 0 && first_clear_crew_ <= 0) return;
  log_info("CCrewGetWindow", "crew %d first clear %d: %s", crew_, first_clear_crew_, GetText());
  ++opened_;
  Open(kClosable);
}

// Moves one row forward by at most one level and hands the same experience to the party. True
// means the row stopped at a level boundary and the caller should call again with what is left in
// amount. With 80 shown, the next level at 100 and an amount of 50, it shows 100, leaves 30 and
// returns true.
bool StepCrewExperience(CrewExperienceRow *row, int32_t *amount, BattleMember *const members[kBattlePartySlots]) {
  const int32_t maxLevel = row->crew ? row->crew->GetMaxLevel() : kBattleMaxLevel;
  const int32_t cap = GetExperienceForLevel(maxLevel);
  if (row->shown >= cap) {
    // The row is full, so slot 0 gets nothing and the other slots take it all.
    AddToMembers(members, 1, *amount);
    *amount = 0;
    return false;
  }
  // Only the part up to the cap may enter the row. With a cap of 1000, 990 shown and an amount of
  // 30, the slots from 1 on take the excess 20 and 10 goes on below.
  if (row->shown + *amount > cap) {
    const int32_t excess = row->shown + *amount - cap;
    AddToMembers(members, 1, excess);
    *amount -= excess;
  }
  const int32_t level = GetLevelForExperience(row->shown);
  const int32_t next = level < maxLevel ? GetExperienceForLevel(level + 1) : cap;
  // Landing exactly on the boundary counts as a level step as well: amount becomes 0 and the
  // result is still true.
  if (row->shown + *amount >= next) {
    const int32_t part = next - row->shown;
    AddToMembers(members, 0, part);
    row->shown = next;
    *amount -= part;
    return true;
  }
  AddToMembers(members, 0, *amount);
  row->shown += *amount;
  *amount = 0;
  return false;
}
