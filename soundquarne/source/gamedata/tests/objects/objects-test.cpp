// Lifetimes of the game data objects: construction into the empty state,
// destruction through the base, the title text pool and the release of a
// half-built object when an allocation fails.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "gamedata-akaname.h"
#include "gamedata-appeal-card.h"
#include "gamedata-automation.h"
#include "gamedata-battle.h"
#include "gamedata-blaster.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-catalog.h"
#include "gamedata-common.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-generator-type.h"
#include "gamedata-lirven-link.h"
#include "gamedata-goods.h"
#include "gamedata-lists.h"
#include "gamedata-player.h"
#include "gamedata-player-params.h"
#include "gamedata-records.h"
#include "gamedata-skill.h"
#include "objects/alloc-fault.h"

namespace {

using gamedata_test::ArmAllocationFault;
using gamedata_test::DisarmAllocationFault;
using gamedata_test::LiveAllocations;

// Builds game data objects, most of them through CBaseGameData, and checks their empty state,
// their copies and their release. Make hands the new object to the caller as a base pointer, so
// one array of function pointers can cover many classes. Where allocations are failed or counted,
// the switch is armed just before the work under test and results are kept in locals. The
// expectations come after disarming, because gtest may allocate too and would disturb the
// countdown and the count.
template <typename T>
CBaseGameData *Make() {
  return new T;
}

TEST(ObjectsTest, EveryClassConstructsAndDestroysThroughTheBase) {
  // The cabinet setting needs a constructor argument, so it gets a lambda in place of Make; a
  // lambda without captures converts to the same function pointer type.
  CBaseGameData *(*makers[])() = {
      Make<CMusicRecordGameData>,    Make<CMusicHiscoreGameData>,   Make<CSkillAnalyzerGameData>,
      Make<CRealGeneratorGameData>,  Make<CPlayerInfoGameData>,     Make<CCatalogInfoGameData>,
      Make<CFloorInfectionGameData>, Make<CPolicyBreakGameData>,    Make<CLirvenLinkGameData>,
      Make<CPlayerParamGameData>,    Make<CAkaNameGameData>,        Make<CAppealCardInfoGameData>,
      Make<CAutomationRecordGameData>, Make<CAutomationTrackGameData>, Make<CBattleMemberGameData>,
      Make<CBlasterInfoGameData>,    Make<CCommonGameData>,         Make<CGeneratorTypeInfoData>,
      Make<CMusicInfoGameData>,      Make<CHitChartGameData>,       Make<CSkillAnalyzerCourseData>,
      Make<CPlayerSettingGameData>,  Make<CCreatorItemGameData>,    Make<CExtendGameData>,
      [] { return (CBaseGameData *)new CCabinetSettingGameData(kSoftRegionJ); },
  };
  for (auto make : makers) {
    // The pointer deletes through the base class, which depends on a virtual destructor there.
    std::unique_ptr<CBaseGameData> data(make());
    data->Initialize();
    data->Reserved3();
    data->Reserved9();
    data->Reset();
    // Validity is asked after Reset, so the reset state itself has to count as valid.
    EXPECT_TRUE(data->IsValid());
    data->Finalize();
  }
  std::unique_ptr<CGoodsDataList> goods(new CGoodsDataList);
  EXPECT_EQ(goods->includeReserve, 1);
}

TEST(ObjectsTest, ChartRecordsExistForEveryMusicAndDifficulty) {
  // The record tables are built on the heap, not as locals, since they hold an entry for every id
  // in each difficulty.
  auto records = std::make_unique<CMusicRecordGameData>();
  auto hiscores = std::make_unique<CMusicHiscoreGameData>();
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      MusicRecordData *r = records->GetRecord(id, d);
      MusicHiscoreData *h = hiscores->GetRecord(id, d);
      // ASSERT stops at the first bad entry; the next lines dereference it, and EXPECT would also
      // repeat one fault for thousands of entries.
      ASSERT_NE(r, nullptr);
      ASSERT_NE(h, nullptr);
      // The two tables start differently: an empty record has music_id -1, while an empty hiscore
      // already carries its own id and difficulty.
      ASSERT_EQ(r->music_id, -1);
      ASSERT_EQ(r->status_word, 0x80000000u);
      ASSERT_EQ(h->music_id, id);
      ASSERT_EQ(h->difficulty, d);
    }
  }
  // Each pair breaks one bound: an id below 0, the id 1536, a difficulty of 5 and one of -1. The
  // first pair spells out the type, and the bare braces after it take the same one.
  for (auto [id, d] : {std::pair{-1, 0}, {1536, 0}, {0, 5}, {0, -1}}) {
    EXPECT_EQ(records->GetRecord(id, d), nullptr);
    EXPECT_EQ(hiscores->GetRecord(id, d), nullptr);
  }
  auto courses = std::make_unique<CSkillAnalyzerGameData>();
  // 63 and 15 are a corner of the table; course 64 is the first refused.
  ASSERT_NE(courses->GetResult(63, 15), nullptr);
  EXPECT_EQ(courses->GetResult(63, 15)->blocks[2].tracks[0].music_type, 6);
  EXPECT_EQ(courses->GetResult(64, 0), nullptr);
  ASSERT_NE(courses->GetCourseSummary(63), nullptr);
  EXPECT_EQ(courses->GetCourseSummary(63)->blocks[0].tracks[2].values[3], -1);
  EXPECT_EQ(courses->GetCourseSummary(64), nullptr);
}

// The reset states the fixed tables start in.
TEST(ObjectsTest, FixedTablesStartEmpty) {
  auto definitions = std::make_unique<CSkillAnalyzerCourseData>();
  ASSERT_NE(definitions->GetCourse(63, 15), nullptr);
  EXPECT_EQ(definitions->GetCourse(63, 15)->tracks[2].musicType, 6);
  EXPECT_EQ(definitions->GetCourse(64, 0), nullptr);
  EXPECT_EQ(definitions->GetCourse(0, -1), nullptr);
  auto extend = std::make_unique<CExtendGameData>();
  EXPECT_EQ(extend->GetCount(7), 0);
  // An empty list gives null even for entry 0.
  EXPECT_EQ(extend->GetEntry(7, 0), nullptr);
  EXPECT_EQ(extend->GetCount(18), 0);
  CPlayerSettingGameData settings;
  EXPECT_EQ(settings.GetCurrent()->ars_option, 1);
  EXPECT_EQ(settings.GetLoaded()->last_music_id, 4);
  CCreatorItemGameData creator;
  EXPECT_EQ(creator.GetItem(0), nullptr);
  CHitChartGameData hits;
  EXPECT_EQ(hits.GetHitChartTable(6)->entryCount, 0);
  // An index of 7 gives the very table of index 0, not null, so a caller cannot tell from the
  // pointer that the index was out of range.
  EXPECT_EQ(hits.GetHitChartTable(7), hits.GetHitChartTable(0));
}

TEST(ObjectsTest, TitleTextPool) {
  CAkaNameGameData titles;
  titles.AddPartText(7, "Star");
  // The size is taken after the first text, so adding the same text under the same id again must
  // leave it unchanged.
  size_t size = titles.Pool().PoolSize();
  titles.AddPartText(7, "Star");
  EXPECT_EQ(titles.Pool().PoolSize(), size);
  titles.AddPartText(7, "Moon");
  EXPECT_STREQ(titles.GetPartText(7), "Moon");
  // "Moon" takes four characters and a terminator. The replaced text is not reused or removed, so
  // the pool grows by the full 5.
  EXPECT_EQ(titles.Pool().PoolSize(), size + 5);
  EXPECT_EQ(titles.Pool().FindId("Star"), 0);  // the old bytes stay, unmapped
  titles.AddPartText(12, "Sun");
  titles.AddPartText(3, "Sun");
  // Two ids share this text and the smaller one wins, although 12 was added first.
  EXPECT_EQ(titles.Pool().FindId("Sun"), 3);
  // For an unknown id GetPartText gives an empty string, while the pool itself gives null.
  EXPECT_STREQ(titles.GetPartText(99), "");
  EXPECT_EQ(titles.Pool().Find(99), nullptr);
}

TEST(ObjectsTest, EmptyGeneratorListFreesNothing) {
  // The object is made before arming and its memory is returned after disarming, so the count sees
  // just what the destructor does. A delete inside it would leave -1.
  auto *data = new CGeneratorTypeInfoData;
  void *block = data;
  // With 0 no allocation fails; the switch merely counts.
  ArmAllocationFault(0);
  // The destructor is called directly because delete would also release the object's own block and
  // bring that into the count.
  data->~CGeneratorTypeInfoData();
  int64_t live = LiveAllocations();
  DisarmAllocationFault();
  EXPECT_EQ(live, 0);
  ::operator delete(block);
}

template <typename T>
void ReleasesWhatWasBuiltOnEveryFailure() {
  // Fails the first allocation, then the second, and so on until the object gets built. With three
  // allocations, rounds 1 to 3 throw and round 4 completes and ends the loop.
  for (int64_t fail_at = 1;; ++fail_at) {
    ArmAllocationFault(fail_at);
    bool built = false;
    try {
      // If the constructor throws, the language destroys the finished members and frees the
      // object's block, but memory held by a raw pointer has to be released by the class.
      CBaseGameData *data = new T;
      built = true;
      delete data;
    } catch (const std::bad_alloc &) {
    }
    // Read before disarming, while the count still belongs to this round. It must also be 0 in the
    // last round, where the object was built and deleted.
    int64_t live = LiveAllocations();
    DisarmAllocationFault();
    EXPECT_EQ(live, 0) << "failing allocation " << fail_at;
    if (built) break;
  }
}

TEST(ObjectsTest, FailedAllocationReleasesTheHalfBuiltObject) {
  ReleasesWhatWasBuiltOnEveryFailure<CPlayerParamGameData>();
  ReleasesWhatWasBuiltOnEveryFailure<CPlayerInfoGameData>();
  ReleasesWhatWasBuiltOnEveryFailure<CRealGeneratorGameData>();
  ReleasesWhatWasBuiltOnEveryFailure<CAkaNameGameData>();
  ReleasesWhatWasBuiltOnEveryFailure<CBattleMemberGameData>();
}

TEST(ObjectsTest, CharacterArrayFailureLeavesNone) {
  CBattleMemberGameData battle;
  // An array of three exists first, so the failure below has something old to lose.
  ASSERT_TRUE(battle.AllocateCharacters(3));
  EXPECT_EQ(battle.CharacterCount(), 3);
  ArmAllocationFault(1);
  bool allocated = battle.AllocateCharacters(5);
  DisarmAllocationFault();
  // The failed allocation is reported as false and the exception does not get out.
  EXPECT_FALSE(allocated);
  // The three earlier characters are not kept when the new array fails: the count is 0 and the
  // pointers are null, so the two cannot disagree.
  EXPECT_EQ(battle.CharacterCount(), 0);
  EXPECT_EQ(battle.GetCharacter(0), nullptr);
  EXPECT_EQ(battle.GetStepCount(), 0);
}

TEST(ObjectsTest, ProfileResetKeepsTheFestival) {
  CPlayerInfoGameData info;
  PlayerInfoData *record = info.GetPlayerInfoRecord();
  record->fes_id = 12;
  record->appeal_id = 5;
  record->rankings[3] = 9;
  record->live_energy_history.push_back({1, 2});
  // The copy is made before the reset, and its history must still have one entry afterwards, so it
  // has containers of its own.
  PlayerInfoData copy = *record;
  EXPECT_EQ(copy.rankings.at(3), 9);
  info.Reset();
  // The record is read through the pointer taken before Reset, so the reset works in place. The
  // festival id survives it, while the card returns to its default of 4001.
  EXPECT_EQ(record->fes_id, 12);
  EXPECT_EQ(record->appeal_id, 4001);
  EXPECT_EQ(record->result, -1);
  EXPECT_TRUE(record->rankings.empty());
  EXPECT_TRUE(record->live_energy_history.empty());
  EXPECT_EQ(copy.live_energy_history.size(), 1u);
}

TEST(ObjectsTest, RecordCopiesShareNothing) {
  AutomaMusicData track;
  track.mix_name.assign(64, 'n');
  AutomaMusicData copy = track;
  // Equal text at the same address would mean that the copy points into the original, so address
  // and content are both compared.
  EXPECT_NE(copy.mix_name.data(), track.mix_name.data());
  EXPECT_EQ(copy.mix_name, track.mix_name);
}

}  // namespace
