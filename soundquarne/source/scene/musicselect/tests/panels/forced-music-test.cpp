// The operator's forced music, as the load step reads the last extend
// entry of its type into the music the first track's list starts on.
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-player.h"
#include "musicselect-scene.h"
#include "network-answers.h"
#include "panels/panels-fixture.h"

namespace musicselect_test {
namespace {

// Differs from 12 and 13, the musics the entries force, so reading it back after a load means that
// no entry was applied.
constexpr int32_t kBefore = 10;

class ForcedMusicTest : public PanelsTest {};

// One extend entry of the forced-music type: "guests" its parameter 1,
// then the music, the limit and the slot with its key.
std::string ForcedEntry(uint32_t id, int32_t guests, int32_t music, int32_t limit, int32_t slot_key) {
  std::string xml = "<info><extend_id __type=\"u32\">" + std::to_string(id) +
                    "</extend_id><extend_type __type=\"s32\">13</extend_type>";
  // The tags count from 1, so guests goes out as param_num_2 and slot_key as param_num_5.
  const int32_t numbers[] = {0, guests, music, limit, slot_key};
  for (int32_t k = 0; k < 5; ++k)
    xml += "<param_num_" + std::to_string(k + 1) + " __type=\"s32\">" + std::to_string(numbers[k]) + "</param_num_" +
           std::to_string(k + 1) + ">";
  return xml + "</info>";
}

TEST_F(ForcedMusicTest, TheLastEntryStartsTheFirstTrackOnItsMusicWithinItsRule) {
  // A case delivers its answer once and loads once per element of starts, so a use limit shows as
  // the load that falls back to kBefore.
  struct Case {
    const char *name;
    std::string entries;
    bool entered, cleared;
    std::vector<int32_t> starts;  // the last music after each load
  };
  // In slot_key the last digit is the slot and the rest the key: 31 is slot 1 under key 3, and 2
  // is slot 2 with no key of its own. An earlier clear blocks an entry without a limit, but not
  // one with a limit of 2.
  const Case cases[] = {
      {"for guests too", ForcedEntry(5, 1, 12, 0, 0), false, false, {12, 12}},
      {"for entered players only, a guest", ForcedEntry(5, 0, 12, 0, 0), false, false, {kBefore}},
      {"for entered players only, entered", ForcedEntry(5, 0, 12, 0, 0), true, false, {12}},
      {"a music the database lacks", ForcedEntry(5, 1, 300, 0, 0), true, false, {kBefore}},
      {"no limit, cleared already", ForcedEntry(5, 1, 12, 0, 0), true, true, {kBefore}},
      {"the last entry counts", ForcedEntry(5, 1, 13, 0, 0) + ForcedEntry(6, 1, 12, 0, 0), true, false, {12}},
      {"two uses in slot 1 under key 3", ForcedEntry(5, 1, 12, 2, 31), true, true, {12, 12, kBefore}},
      {"one use under the entry's id", ForcedEntry(5, 1, 12, 1, 2), true, false, {12, kBefore}},
      {"a slot that cannot count", ForcedEntry(5, 1, 12, 2, 9), true, false, {kBefore}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(network_testing::DeliverCommonAnswer("<qn5_common><extend>" + c.entries + "</extend></qn5_common>"));
    GetPlayerInfoRecord()->entered = c.entered ? 1 : 0;
    // The cases share one fixture, so uses counted under an earlier case's key must not carry
    // over.
    for (int32_t slot = 0; slot < 8; ++slot) IncrementSlotCounter(slot, -1);
    // Both marks go back to 0 on all five difficulties, or a cleared case would fail the
    // HasAnyClearMark check of the next uncleared one.
    for (int32_t difficulty = 0; difficulty < 5; ++difficulty)
      GetMusicRecordGameData()->GetRecord(12, difficulty)->clear_mark =
          GetMusicRecordGameData()->GetRecord(12, difficulty)->play_clear_mark = 0;
    // A clear on one difficulty is enough to count the music as cleared.
    if (c.cleared) GetMusicRecordGameData()->GetRecord(12, 1)->MergeClearMark(2);
    ASSERT_EQ(GetMusicRecordGameData()->HasAnyClearMark(12), c.cleared);
    for (int32_t start : c.starts) {
      // An applied entry overwrites this field, so without the reset the third load of the two-use
      // case would still read 12.
      GetPlayerSettingRecord()->last_music_id = kBefore;
      RefreshMusicSelectData();
      EXPECT_EQ(GetPlayerSettingRecord()->last_music_id, start);
    }
  }
}

}  // namespace
}  // namespace musicselect_test
