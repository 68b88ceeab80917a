// The object table. Invariant: a slot holds null or the one object of its
// slot's class; only the three manager operations change a slot. The
// accessors cast without checking, which the invariant makes safe.
#include "gamedata-manager.h"

#include <cstring>

#include "kzm-std.h"

namespace {

// Static storage starts as null, so before CreateAllGameData the accessors give null and the reset
// and destroy loops skip each slot.
CBaseGameData *g_slots[kGameDataSlotCount];

// Construction order: the music records before the appeal-card list, the
// common data after the link table.
constexpr int32_t kConstructionOrder[kGameDataSlotCount] = {
    0,  1,  4,  2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 3,  25, 26, 27, 28, 29, 30, 31, 32};

// Slots that ResetPlayerGameData resets, in this order. The rest, 0 to 3, 7 to 10, 24 and 27 to
// 30, keep their contents through it. A new slot holding a player's data has to be added here by
// hand.
constexpr int32_t kPlayerSideSlots[] = {4,  5,  6,  11, 12, 13, 14, 15, 16, 17,
                                        18, 19, 20, 21, 22, 23, 25, 26, 31, 32};

// A new object of slot's class; new releases a half-built object itself
// when its constructor throws.
CBaseGameData *ConstructSlot(int32_t slot, int32_t soft_region) {
  // Each case number must agree with the number in the matching accessor below, because SlotAs
  // casts on that number alone. The default serves slot 32, and would also serve a number without
  // a case, so a new slot needs a case of its own as well as an entry in kConstructionOrder.
  switch (slot) {
    // An unknown region arrives as -1 and becomes 0 here, the same index as the letter J.
    case 0: return new CCabinetSettingGameData(soft_region < 0 ? 0 : soft_region);
    case 1: return new CMusicInfoGameData();
    case 2: return new CAppealCardInfoGameData();
    case 3: return new CCommonGameData();
    case 4: return new CMusicRecordGameData();
    case 5: return new CStageResultGameData();
    case 6: return new CPlayerItemGameData();
    case 7: return new CMusicHiscoreGameData();
    case 8: return new CHitChartGameData();
    case 9: return new CExtendGameData();
    case 10: return new CSkillAnalyzerCourseData();
    case 11: return new CSkillAnalyzerGameData();
    case 12: return new CCatalogInfoGameData();
    case 13: return new CFloorInfectionGameData();
    case 14: return new CCreatorItemGameData();
    case 15: return new CPolicyBreakGameData();
    case 16: return new CSerialCodeGameData();
    case 17: return new CRealGeneratorGameData();
    case 18: return new CStoryGameData();
    case 19: return new CGeneratorTypeInfoData();
    case 20: return new CWHoleDataMan();
    case 21: return new CBattleMemberGameData();
    case 22: return new CPlayerParamGameData();
    case 23: return new CRivalGameData();
    case 24: return new CLirvenLinkGameData();
    case 25: return new CPlayerInfoGameData();
    case 26: return new CPlayerSettingGameData();
    case 27: return new CAkaNameGameData();
    case 28: return new CBlasterInfoGameData();
    case 29: return new CQrnFesInfoGameData();
    case 30: return new CAutomationTrackGameData();
    case 31: return new CAutomationRecordGameData();
    default: return new CPlayerMirtInfo();
  }
}

// Works only while T is the class ConstructSlot builds for that slot; a wrong pairing compiles and
// then reads the object as something else. A null slot stays null through the cast.
template <typename T>
T *SlotAs(int32_t slot) {
  return static_cast<T *>(g_slots[slot]);
}

}  // namespace

// The fifth character of the code picks the region, and the result is its position in "JKAYC": a
// code with A in that place gives 2, one with C gives 4. A failed read, a code under five
// characters or a letter outside the list gives -1.
int32_t ReadSoftRegionFromEnvironment() {
  char code[32] = {};
  if (std_getenv("/env/profile/soft_id_code", code, (int32_t)sizeof code) < 0) return -1;
  // Ends the text at the last byte even if the read filled the whole buffer, so that strlen stays
  // inside it.
  code[sizeof code - 1] = '\0';
  // Beyond keeping the index in range, this guarantees that code[4] is not the terminator. strchr
  // would find a terminator at the end of the list and report region 5.
  if (std::strlen(code) < 5) return -1;
  const char *regions = "JKAYC";
  const char *found = std::strchr(regions, code[4]);
  return found ? (int32_t)(found - regions) : -1;
}

// Expects empty slots, since it writes over the pointers without deleting what they held. Each
// object is constructed before the first Initialize runs, so an Initialize may reach any other
// object through the accessors, though that one may not be initialized yet.
void CreateAllGameData() {
  int32_t soft_region = ReadSoftRegionFromEnvironment();
  // The order array names each slot from 0 to 32 once. A slot left out would stay null and crash
  // the unchecked loop that follows.
  for (int32_t slot : kConstructionOrder) g_slots[slot] = ConstructSlot(slot, soft_region);
  // Runs in slot order, not construction order: slot 3 is initialized before slot 4 although it
  // was built long after it.
  for (CBaseGameData *object : g_slots) object->Initialize();
}

// Objects stay in place and only their contents are reset, so pointers to the objects themselves
// remain good. The null check lets this run before creation or after destruction.
void ResetPlayerGameData() {
  for (int32_t slot : kPlayerSideSlots)
    if (g_slots[slot]) g_slots[slot]->Reset();
}

void DestroyAllGameData() {
  // The loop variable is a reference to the slot, so setting it to null changes the table itself.
  // A second call then finds nothing to do, and CreateAllGameData may run again.
  for (CBaseGameData *&object : g_slots) {
    if (!object) continue;
    // Slots go down in ascending order. While one object finalizes, lower slots already read as
    // null and higher ones still hold their objects, so a Finalize that uses another slot depends
    // on this order.
    object->Finalize();
    delete object;
    object = nullptr;
  }
}

// Unlike the typed accessors, this takes a number from outside and checks its range; the caller
// gets the base class and has to know the real one.
CBaseGameData *GetGameDataSlot(int32_t slot) {
  return slot >= 0 && slot < kGameDataSlotCount ? g_slots[slot] : nullptr;
}

// Null before creation and after destruction, and callers get a borrowed pointer: the table alone
// deletes the object.
CCabinetSettingGameData *GetCabinetSettingGameData() { return SlotAs<CCabinetSettingGameData>(0); }
CMusicInfoGameData *GetMusicInfoGameData() { return SlotAs<CMusicInfoGameData>(1); }
CAppealCardInfoGameData *GetAppealCardInfoGameData() { return SlotAs<CAppealCardInfoGameData>(2); }
CCommonGameData *GetCommonGameData() { return SlotAs<CCommonGameData>(3); }
CMusicRecordGameData *GetMusicRecordGameData() { return SlotAs<CMusicRecordGameData>(4); }
CStageResultGameData *GetStageResultGameData() { return SlotAs<CStageResultGameData>(5); }
CPlayerItemGameData *GetPlayerItemGameData() { return SlotAs<CPlayerItemGameData>(6); }
CMusicHiscoreGameData *GetMusicHiscoreGameData() { return SlotAs<CMusicHiscoreGameData>(7); }
CHitChartGameData *GetHitChartGameData() { return SlotAs<CHitChartGameData>(8); }
CExtendGameData *GetExtendGameData() { return SlotAs<CExtendGameData>(9); }
CSkillAnalyzerCourseData *GetSkillAnalyzerCourseData() { return SlotAs<CSkillAnalyzerCourseData>(10); }
CSkillAnalyzerGameData *GetSkillAnalyzerGameData() { return SlotAs<CSkillAnalyzerGameData>(11); }
CCatalogInfoGameData *GetCatalogInfoGameData() { return SlotAs<CCatalogInfoGameData>(12); }
CFloorInfectionGameData *GetFloorInfectionGameData() { return SlotAs<CFloorInfectionGameData>(13); }
CCreatorItemGameData *GetCreatorItemGameData() { return SlotAs<CCreatorItemGameData>(14); }
CPolicyBreakGameData *GetPolicyBreakGameData() { return SlotAs<CPolicyBreakGameData>(15); }
CSerialCodeGameData *GetSerialCodeGameData() { return SlotAs<CSerialCodeGameData>(16); }
CRealGeneratorGameData *GetRealGeneratorGameData() { return SlotAs<CRealGeneratorGameData>(17); }
CStoryGameData *GetStoryGameData() { return SlotAs<CStoryGameData>(18); }
CGeneratorTypeInfoData *GetGeneratorTypeInfoData() { return SlotAs<CGeneratorTypeInfoData>(19); }
CWHoleDataMan *GetWHoleDataMan() { return SlotAs<CWHoleDataMan>(20); }
CBattleMemberGameData *GetBattleMemberGameData() { return SlotAs<CBattleMemberGameData>(21); }
CPlayerParamGameData *GetPlayerParamGameData() { return SlotAs<CPlayerParamGameData>(22); }
CRivalGameData *GetRivalGameData() { return SlotAs<CRivalGameData>(23); }
CLirvenLinkGameData *GetLirvenLinkGameData() { return SlotAs<CLirvenLinkGameData>(24); }
CPlayerInfoGameData *GetPlayerInfoGameData() { return SlotAs<CPlayerInfoGameData>(25); }
CPlayerSettingGameData *GetPlayerSettingGameData() { return SlotAs<CPlayerSettingGameData>(26); }
CAkaNameGameData *GetAkaNameGameData() { return SlotAs<CAkaNameGameData>(27); }
CBlasterInfoGameData *GetBlasterInfoGameData() { return SlotAs<CBlasterInfoGameData>(28); }
CQrnFesInfoGameData *GetQrnFesInfoGameData() { return SlotAs<CQrnFesInfoGameData>(29); }
CAutomationTrackGameData *GetAutomationTrackGameData() { return SlotAs<CAutomationTrackGameData>(30); }
CAutomationRecordGameData *GetAutomationRecordGameData() { return SlotAs<CAutomationRecordGameData>(31); }
CPlayerMirtInfo *GetPlayerMirtInfo() { return SlotAs<CPlayerMirtInfo>(32); }

// Second names for four of the accessors above. They forward instead of naming a slot, so a slot
// number is written in one accessor only.
CMusicInfoGameData *GetMusicInfo() { return GetMusicInfoGameData(); }
CPlayerItemGameData *GetPlayerItemData() { return GetPlayerItemGameData(); }
CAkaNameGameData *GetAkaNameData() { return GetAkaNameGameData(); }
CPlayerMirtInfo *GetMirtInfo() { return GetPlayerMirtInfo(); }
