// The object table: distinct objects per slot, the reset of the player side
// only, and a destroy that skips empty slots.
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "gamedata-manager.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

using ManagerTest = StoreTest;

// Checks the table that owns the game data objects through their whole life: creation, the reset
// between players and destruction. A table of rows ties each slot number to its accessor and
// expected class, so the same loops can compare the typed accessors with GetGameDataSlot(). The
// other tests fill objects on both sides of the reset and repeat the destroy call on an empty
// table.
struct SlotRow {
  int32_t slot;
  CBaseGameData *(*accessor)();
  const std::type_info &type;
};

// The accessors return different pointer types, so they cannot share one function pointer type.
// Each instance of this template wraps one accessor and converts its result to the base class.
template <typename T, T *(*Get)()>
CBaseGameData *as_base() {
  return Get();
}

// The accessor is a template argument, so it is fixed at compile time and each row gets its own
// wrapper function.
#define ROW(slot, Class, Getter) {slot, as_base<Class, Getter>, typeid(Class)}
// A new object needs a row here with its slot number, and the expected count in the test below has
// to grow with it.
const SlotRow kSlots[] = {
    ROW(0, CCabinetSettingGameData, GetCabinetSettingGameData),
    ROW(1, CMusicInfoGameData, GetMusicInfoGameData),
    ROW(2, CAppealCardInfoGameData, GetAppealCardInfoGameData),
    ROW(3, CCommonGameData, GetCommonGameData),
    ROW(4, CMusicRecordGameData, GetMusicRecordGameData),
    ROW(5, CStageResultGameData, GetStageResultGameData),
    ROW(6, CPlayerItemGameData, GetPlayerItemGameData),
    ROW(7, CMusicHiscoreGameData, GetMusicHiscoreGameData),
    ROW(8, CHitChartGameData, GetHitChartGameData),
    ROW(9, CExtendGameData, GetExtendGameData),
    ROW(10, CSkillAnalyzerCourseData, GetSkillAnalyzerCourseData),
    ROW(11, CSkillAnalyzerGameData, GetSkillAnalyzerGameData),
    ROW(12, CCatalogInfoGameData, GetCatalogInfoGameData),
    ROW(13, CFloorInfectionGameData, GetFloorInfectionGameData),
    ROW(14, CCreatorItemGameData, GetCreatorItemGameData),
    ROW(15, CPolicyBreakGameData, GetPolicyBreakGameData),
    ROW(16, CSerialCodeGameData, GetSerialCodeGameData),
    ROW(17, CRealGeneratorGameData, GetRealGeneratorGameData),
    ROW(18, CStoryGameData, GetStoryGameData),
    ROW(19, CGeneratorTypeInfoData, GetGeneratorTypeInfoData),
    ROW(20, CWHoleDataMan, GetWHoleDataMan),
    ROW(21, CBattleMemberGameData, GetBattleMemberGameData),
    ROW(22, CPlayerParamGameData, GetPlayerParamGameData),
    ROW(23, CRivalGameData, GetRivalGameData),
    ROW(24, CLirvenLinkGameData, GetLirvenLinkGameData),
    ROW(25, CPlayerInfoGameData, GetPlayerInfoGameData),
    ROW(26, CPlayerSettingGameData, GetPlayerSettingGameData),
    ROW(27, CAkaNameGameData, GetAkaNameGameData),
    ROW(28, CBlasterInfoGameData, GetBlasterInfoGameData),
    ROW(29, CQrnFesInfoGameData, GetQrnFesInfoGameData),
    ROW(30, CAutomationTrackGameData, GetAutomationTrackGameData),
    ROW(31, CAutomationRecordGameData, GetAutomationRecordGameData),
    ROW(32, CPlayerMirtInfo, GetPlayerMirtInfo),
};
#undef ROW

TEST_F(ManagerTest, EveryAccessorReturnsItsOwnObjectUntilDestroy) {
  CreateAllGameData();
  std::set<CBaseGameData *> seen;
  for (const SlotRow &row : kSlots) {
    CBaseGameData *object = row.accessor();
    ASSERT_NE(object, nullptr) << row.slot;
    // Dereferencing makes typeid look at the object itself, so a wrong class behind the right
    // pointer type would be found.
    EXPECT_EQ(typeid(*object), row.type) << row.slot;
    EXPECT_EQ(GetGameDataSlot(row.slot), object);
    seen.insert(object);
  }
  // The set drops duplicates. 33 entries from 33 rows mean that no two slots share an object.
  EXPECT_EQ(seen.size(), 33u);
  // These second accessors must return the same objects, not copies.
  EXPECT_EQ(GetMusicInfo(), GetMusicInfoGameData());
  EXPECT_EQ(GetPlayerItemData(), GetPlayerItemGameData());
  EXPECT_EQ(GetAkaNameData(), GetAkaNameGameData());
  EXPECT_EQ(GetMirtInfo(), GetPlayerMirtInfo());
  EXPECT_FALSE(GetWHoleDataMan()->IsValid());
  DestroyAllGameData();
  for (const SlotRow &row : kSlots) EXPECT_EQ(row.accessor(), nullptr) << row.slot;
}

TEST_F(ManagerTest, ResetPlayerGameDataKeepsTheShopWideObjects) {
  CreateAllGameData();
  // From here both groups are filled: settings, music and common events have to survive the reset,
  // while floor infection and policy break events have to go.
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 1;
  MusicInfoData music{};
  music.music_id = 7;
  GetMusicInfoGameData()->AddMusic(music);
  Document answer;
  property_node_create(answer.prop, nullptr, PROP_TYPE_STR, "r/event/info/event_id", "A");
  GetCommonGameData()->ReadCommonAnswer(property_search(answer.prop, nullptr, "/r"));
  GetFloorInfectionGameData()->events.push_back({});
  property_node_create(answer.prop, nullptr, PROP_TYPE_S32, "r/pb/info/id", 5);
  GetPolicyBreakGameData()->ReadResponse(property_search(answer.prop, nullptr, "/r"));
  // Confirms that the event was really stored; otherwise the count of 0 after the reset would
  // prove nothing.
  ASSERT_NE(GetPolicyBreakGameData()->FindEvent(5), nullptr);
  ResetPlayerGameData();
  EXPECT_EQ(GetCabinetSettingGameData()->GetGameSettings()->operationMode, 1);
  EXPECT_EQ(GetMusicInfoGameData()->GetMusicCount(), 1);
  EXPECT_EQ(GetCommonGameData()->GetEventCount(), 1);
  EXPECT_TRUE(GetFloorInfectionGameData()->events.empty());
  EXPECT_EQ(GetPolicyBreakGameData()->GetEventCount(), 0);
  DestroyAllGameData();
}

TEST_F(ManagerTest, DestroySkipsEmptySlots) {
  DestroyAllGameData();  // nothing created yet
  // The reset has to cope with an empty table too, as it can be called before anything is created.
  ResetPlayerGameData();
  CreateAllGameData();
  DestroyAllGameData();
  // The second call finds the slots already cleared. Without the clearing, it would delete the
  // same objects again.
  DestroyAllGameData();
  for (int32_t slot = 0; slot < kGameDataSlotCount; ++slot) EXPECT_EQ(GetGameDataSlot(slot), nullptr);
  // The valid slots are 0 to 32; the numbers on either side give null instead of reading past the
  // table.
  EXPECT_EQ(GetGameDataSlot(-1), nullptr);
  EXPECT_EQ(GetGameDataSlot(33), nullptr);
}

}  // namespace
}  // namespace gamedata_test
