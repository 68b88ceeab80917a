// The policy-break events of the load answer, the present list, the
// station's view of the events and the save through the request stand-in.
#include <gtest/gtest.h>

#include "gamedata-policy-break.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-policy-break.h"
#include "gamedata-readers.h"
#include "network-answers.h"
#include "notices/notices-fixture.h"

namespace gamedata_test {
namespace {

// The events come from the demo answer, read straight into the game data, while saves go through
// hooks that record the queued values and hand back whatever state and answer the test sets.
class PolicyBreakTest : public NoticesTest {
 protected:
  void SetUp() override {
    NoticesTest::SetUp();
    ReadPolicyBreak(Demo("policy_break.xml"));
  }
  void TearDown() override {
    // The installed hooks would outlast the test, so they are taken out for the next one.
    SetPolicyBreakSaveHooks(nullptr);
    NoticesTest::TearDown();
  }
  void PlayableMusics(std::initializer_list<int32_t> ids) {
    // Each music gets a single chart, of level 3 with limited value 3; the other four levels are
    // -1.
    for (int32_t id : ids) Musics({{id, {3, -1, -1, -1, -1}, {3, 0, 0, 0, 0}}});
  }
  // Overwrites the exp of event 0 in place. The start value -2 differs from the -1 that stands for
  // no music, so a result that was never written shows up.
  static int32_t NextMusicAtExp(int32_t exp) {
    GetPolicyBreakGameData()->GetEvent(0)->exp = exp;
    int32_t next = -2;
    EXPECT_TRUE(GetPolicyBreakEntry(0, nullptr, nullptr, nullptr, &next));
    return next;
  }
  // The request machine as the save meets it: the values as queued, then
  // the answer the test gives.
  static inline int32_t sent_[2], state_ = kRequestFailed, answer_[2];
  static void InstallSaveRequests() {
    // Static, because the setter receives its address and the callbacks run after this function
    // has returned. The callbacks have no object to work on, so they use the static members.
    static const PolicyBreakSaveHooks hooks = {[](const int32_t values[2]) {
                                                 sent_[0] = values[0];
                                                 sent_[1] = values[1];
                                                 state_ = kRequestRunning;
                                                 return true;
                                               },
                                               [] { return state_; }, [] { return (const int32_t *)answer_; }};
    // The static state carries over from an earlier test, so it starts again as not running.
    state_ = kRequestFailed;
    SetPolicyBreakSaveHooks(&hooks);
  }
  // {result, after} of the demo answer.
  static void Answer(const std::string &xml) {
    network_testing::AnswerDocument answer(xml);
    // The answer holds the result as a signed byte while the hook hands out 32-bit values, so it
    // is read into a variable of its own and widened.
    int8_t result = -1;
    ReadPropertyS8(nullptr, answer.top, "result", &result);
    ReadPropertyS32(nullptr, answer.top, "after", &answer_[1]);
    answer_[0] = result;
    state_ = kRequestDone;
  }
};

TEST_F(PolicyBreakTest, AnswerEvents) {
  CPolicyBreakGameData *data = GetPolicyBreakGameData();
  ASSERT_EQ(data->GetEventCount(), 3);
  EXPECT_EQ(data->FindEvent(7), data->GetEvent(0));  // two of id 7: the first
  EXPECT_EQ(data->GetEvent(1)->id, 7);
  EXPECT_EQ(data->GetEvent(3), nullptr);
  EXPECT_EQ(data->FindEvent(8), nullptr);
  const PolicyBreakEvent *first = data->GetEvent(0);
  EXPECT_EQ(first->start_time, 1546300800u);  // milliseconds cut to whole seconds
  EXPECT_EQ(first->end_time, 1548979200u);
  EXPECT_EQ(first->GetMaxPoint(), 600);
  EXPECT_EQ(data->GetEvent(1)->GetMaxPoint(), 0);  // no musics
  EXPECT_EQ(data->FindEnergy(2)->energy, 40);
  EXPECT_EQ(data->GetEnergy(0)->target_id, 1);
  EXPECT_EQ(data->FindEnergy(3), nullptr);
  data->Reset();
  EXPECT_EQ(data->GetEventCount(), 0);
  EXPECT_EQ(data->GetEnergy(0), nullptr);
}

TEST_F(PolicyBreakTest, LongDatesWrapToThirtyTwoBits) {
  ReadPolicyBreak("<r><pb><info><id __type=\"s32\">1</id><start_date __type=\"u64\">5000000000999</start_date>"
                  "</info></pb></r>");
  // The division comes before the cut to 32 bits: 5000000000999 / 1000 is 5000000000, which wraps
  // to 705032704.
  EXPECT_EQ(GetPolicyBreakGameData()->GetEvent(0)->start_time, (uint32_t)(5000000000999ull / 1000));
  EXPECT_EQ(GetPolicyBreakGameData()->GetEvent(0)->target_id, -1);
  // The helper resets the data before reading, so an answer without a pb node leaves no events
  // from the previous one.
  ReadPolicyBreak("<r><other/></r>");
  EXPECT_EQ(GetPolicyBreakGameData()->GetEventCount(), 0);
}

TEST_F(PolicyBreakTest, StationEntries) {
  // The third event needs music 104; without it the count below would be 2.
  PlayableMusics({101, 102, 103, 104});
  EXPECT_EQ(CountPolicyBreakEntries(), 3);
  PolicyBreakEntry entry;
  int32_t value = -1, energy = -1;
  ASSERT_TRUE(GetPolicyBreakEntry(0, &entry, &value, &energy, nullptr));
  EXPECT_EQ(entry.id, 7);
  EXPECT_EQ(entry.target_id, 1);
  EXPECT_EQ(entry.max_point, 600);
  EXPECT_EQ(entry.music_count, 3);
  EXPECT_EQ(entry.slots[2].music_id, 103);
  EXPECT_EQ(entry.slots[2].point, 600);
  EXPECT_EQ(value, 300);
  EXPECT_EQ(energy, 1200);
  // A music numbered outside 0..2 stays out; unfilled slots hold -1 and 0.
  ASSERT_TRUE(GetPolicyBreakEntry(2, &entry, nullptr, &energy, nullptr));
  EXPECT_EQ(entry.slots[0].music_id, 104);
  EXPECT_EQ(entry.slots[1].music_id, -1);
  EXPECT_EQ(entry.slots[1].point, 0);
  EXPECT_EQ(entry.slots[2].music_id, -1);
  EXPECT_EQ(entry.max_point, 900);
  // The energy is looked up by the event's target, and a missing one is written as 0, replacing
  // the 1200 left from the first call.
  EXPECT_EQ(energy, 0);  // no energy of target 3
  EXPECT_FALSE(GetPolicyBreakEntry(3, &entry, nullptr, nullptr, nullptr));
  EXPECT_FALSE(HasPolicyBreakNotice());  // only for an entered player
  Enter(true);
  EXPECT_TRUE(HasPolicyBreakNotice());
}

TEST_F(PolicyBreakTest, NextMusicFollowsTheExp) {
  PlayableMusics({101, 102, 103});
  // A threshold counts as reached when the exp equals it: 100 already leads on to music 102. From
  // 600, the max point, the last music stays instead of turning into -1.
  struct {
    int32_t exp, next;
  } cases[] = {{50, 101}, {100, 102}, {300, 103}, {599, 103}, {600, 103}, {5000, 103}};
  for (auto c : cases) EXPECT_EQ(NextMusicAtExp(c.exp), c.next) << c.exp;
  int32_t next = 55;
  ASSERT_TRUE(GetPolicyBreakEntry(1, nullptr, nullptr, nullptr, &next));
  EXPECT_EQ(next, -1);  // no musics: the exp has reached max point 0, in the empty slot 0
}

TEST_F(PolicyBreakTest, AnUnplayableMusicHidesItsEventAndTheLaterOnes) {
  PlayableMusics({101, 102, 103});  // 104 is missing
  EXPECT_EQ(CountPolicyBreakEntries(), 2);
  EXPECT_FALSE(GetPolicyBreakEntry(2, nullptr, nullptr, nullptr, nullptr));
  ReadPolicyBreak(
      "<r><pb><info><id __type=\"s32\">1</id><target_id __type=\"s32\">1</target_id></info>"
      "<info><id __type=\"s32\">2</id><target_id __type=\"s32\">1</target_id><music><no __type=\"s32\">0</no>"
      "<music_id __type=\"s32\">999</music_id></music></info>"
      "<info><id __type=\"s32\">3</id><target_id __type=\"s32\">1</target_id></info>"
      "<info><id __type=\"s32\">-1</id><target_id __type=\"s32\">1</target_id></info></pb></r>");
  // The count stops at the first hidden event, here the second, whose music 999 is unknown.
  // Fetching by index judges each event alone, so index 2 still works although the count is 1.
  EXPECT_EQ(CountPolicyBreakEntries(), 1);
  EXPECT_TRUE(GetPolicyBreakEntry(2, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(GetPolicyBreakEntry(3, nullptr, nullptr, nullptr, nullptr));  // id -1
  EXPECT_FALSE(GetPolicyBreakEntry(-1, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(PolicyBreakTest, SaveThroughTheRequestMachine) {
  InstallSaveRequests();
  Enter(true);
  ASSERT_TRUE(StartPolicyBreakSave(0, 77));
  // The call takes an index, but the request carries the event's id: index 0 becomes 7.
  EXPECT_EQ(sent_[0], 7);
  EXPECT_EQ(sent_[1], 77);
  // The odd start value proves that done is cleared while the request is still running.
  uint8_t done = 9;
  int32_t value = -1;
  EXPECT_FALSE(UpdatePolicyBreakSave(&done, &value));  // running
  EXPECT_EQ(done, 0);
  Answer(Demo("policy_break_save.xml"));
  // The return value says the request has ended, and done says whether it succeeded; the failed
  // save below also returns true, with done at 0.
  EXPECT_TRUE(UpdatePolicyBreakSave(&done, &value));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(value, 450);
  EXPECT_EQ(GetPolicyBreakGameData()->GetEvent(0)->exp, 450);  // shown without a reload

  ASSERT_TRUE(StartPolicyBreakSave(1, 5));
  state_ = kRequestFailed;
  EXPECT_TRUE(UpdatePolicyBreakSave(&done, &value));
  EXPECT_EQ(done, 0);
  // A failed save leaves the exp as it was.
  EXPECT_EQ(GetPolicyBreakGameData()->GetEvent(1)->exp, 50);
  EXPECT_TRUE(RequestPolicyBreakSave(9, 5));  // no such event: nothing queued, still true
  EXPECT_EQ(PollPolicyBreakSave(nullptr), 0xffff);
}

TEST_F(PolicyBreakTest, NoSaveWithoutPlayerOrMachine) {
  InstallSaveRequests();
  Enter(false);
  EXPECT_FALSE(StartPolicyBreakSave(0, 1));
  uint8_t done = 9;
  // With no save started the update reports the end at once, so a caller waiting for true does not
  // hang. The value pointer may be null.
  EXPECT_TRUE(UpdatePolicyBreakSave(&done, nullptr));
  EXPECT_EQ(done, 0);
  // The other half of the condition: a player is entered, but there is no request machine.
  SetPolicyBreakSaveHooks(nullptr);
  Enter(true);
  EXPECT_FALSE(StartPolicyBreakSave(0, 1));
  EXPECT_EQ(PollPolicyBreakSave(nullptr), 0xffff);
}

TEST_F(PolicyBreakTest, CollaborationSprites) {
  EXPECT_STREQ(GetCollaborationLogoSprite(9), "");
  EXPECT_STREQ(GetCollaborationLogoSprite(-1), "");
  // Indices 0 to 8 are valid; anything outside gives an empty string, not null.
  EXPECT_STRNE(GetCollaborationLogoSprite(8), "");
  EXPECT_STRNE(GetCollaborationCharaSprite(0), "");
  EXPECT_STREQ(GetCollaborationCharaSprite(9), "");
}

TEST_F(PolicyBreakTest, PresentList) {
  PutGameDbFile("present_db.xml", Demo("others/game_db/present_db.xml"));
  LoadPresentDb();
  EXPECT_EQ(GetPresentDbCount(), kPresentDbEntries);  // 600 works, the first 512
  // Sized for all 600 works of the file, so the entries past the 512 read can be checked as well.
  std::vector<uint8_t> first(600), second(600);
  MarkPresentWorks(1, first.data(), first.size(), second.data(), second.size());
  // Creator 1 holds the works i % 3 == 0: even ones of type 2, odd of 3.
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(first[6], 1);
  EXPECT_EQ(first[3], 0);
  EXPECT_EQ(second[3], 1);
  EXPECT_EQ(first[510], 1);
  // Work 516 is even and divisible by 3, so it would be marked had it been read; 510 is the last
  // such work within the limit.
  EXPECT_EQ(first[516], 0);  // past the 512 read
  EXPECT_EQ(first[1], 0);    // creator 2
  // Arrays shorter than the work ids: those past them are skipped.
  std::vector<uint8_t> short_first(100), short_second(100);
  MarkPresentWorks(1, short_first.data(), short_first.size(), short_second.data(), short_second.size());
  // 96 and 99 are the last even and odd multiples of 3 that fit into 100 elements.
  EXPECT_EQ(short_first[96], 1);
  EXPECT_EQ(short_second[99], 1);
  MarkPresentWorks(2, nullptr, 0, nullptr, 0);

  ASSERT_TRUE(PutFile("/data/others/game_db/present_db.xml", "<other/>"));
  // Loading a file without the list clears the 512 entries held before.
  LoadPresentDb();
  EXPECT_EQ(GetPresentDbCount(), 0);
}

}  // namespace
}  // namespace gamedata_test

namespace gamedata_test {
namespace {

TEST_F(NoticesTest, LastStoryRow) {
  // 0 stands both for a missing table and for an unknown story, as the last two checks show, so
  // callers cannot tell the two apart.
  EXPECT_EQ(GetLastStoryRow(2), 0);  // no story table yet
  ASSERT_TRUE(PutOthersFile("story_db.xml", Demo("others/story_db.xml")));
  ASSERT_TRUE(GetStoryGameData()->LoadDatabase());
  EXPECT_EQ(GetLastStoryRow(2), 35);  // rows 19..35 chained through their first links
  // Checks the row through its node, so the test does not depend on where story 24 ends in the
  // table.
  EXPECT_EQ(GetStoryGameData()->GetNode(GetLastStoryRow(24)).story, 24);
  EXPECT_EQ(GetLastStoryRow(34), 0);
  EXPECT_EQ(GetLastStoryRow(-3), 0);
}

}  // namespace
}  // namespace gamedata_test
