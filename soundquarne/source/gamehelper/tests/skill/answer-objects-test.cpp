// The small answer objects of the player's load and of the serial-code
// answer, through the request stand-in: floor-infection events and their
// save exchange, creator items and serial codes.
#include "gamehelper-reports.h"
#include "ovm-serv.h"
#include "skill/skill-fixture.h"

namespace gamedata_test {
namespace {

// Feeds demo answers to the reading code and checks the objects that are left: floor-infection
// events, creator items and the serial-code result. These objects are shared by the whole program,
// so a test that depends on a start value resets it or plants one. Load takes the path of a whole
// player load, while the creator items and the broken serial answer go straight to their readers.
// The save test puts its own request hooks in place of the request machine and moves the request's
// state by hand.
class AnswerObjectsTest : public SkillTest {
 protected:
  // Takes the save test's hooks out again, so no later test reaches them.
  void TearDown() override {
    SetFloorInfectionRequestHooks(nullptr);
    SkillTest::TearDown();
  }
  // A full profile so the stand-in reads the player objects.
  void Load(const std::string &name) {
    std::string answer = Demo(name);
    // The result node goes in behind the first closing bracket, so the demo file must begin with
    // its root element; after an XML declaration the node would land outside the root.
    answer.insert(answer.find('>') + 1, "<result __type=\"s32\">0</result>");
    AnswerText document(answer);
    ASSERT_NE(document.top, nullptr);
    ASSERT_TRUE(OvmServ::OnLoadAnswer(document.top));
  }
};

TEST_F(AnswerObjectsTest, FloorInfectionEventsOfTheLoadAnswer) {
  Load("floor_infection.xml");
  CFloorInfectionGameData *infection = GetFloorInfectionGameData();
  ASSERT_EQ(infection->events.size(), 4u);
  const FloorInfectionEvent *first = infection->GetFloorInfection(0);
  EXPECT_EQ(first->target_id, 10);
  EXPECT_EQ(first->start_date, 1766000000u);
  EXPECT_EQ(first->end_date, 1767000000u);  // milliseconds truncated
  ASSERT_EQ(first->musics.size(), 2u);
  EXPECT_EQ(first->musics[1].point, 400);
  // FindFloorInfection searches by event id, while GetFloorInfection takes the position in the
  // list. With four events, position 4 is past the end.
  EXPECT_TRUE(infection->FindFloorInfection(2)->musics.empty());
  EXPECT_EQ(infection->FindFloorInfection(5), nullptr);
  EXPECT_EQ(infection->GetFloorInfection(4), nullptr);

  FloorInfectionRecord record;
  int32_t progress = 0;
  ASSERT_TRUE(GetFloorInfectionEventEntry(0, &record, &progress));
  EXPECT_EQ(record.music_count, 2);
  EXPECT_EQ(record.musics[1].music_id, 102);
  EXPECT_EQ(progress, 300);
  ASSERT_TRUE(GetFloorInfectionEventEntry(1, &record, &progress));
  EXPECT_EQ(record.musics[0].point, 500);  // the music of slot 7 is left out
  EXPECT_FALSE(GetFloorInfectionEventEntry(2, &record, &progress));  // no musics
  // Event 4 is done; the walk stops at event 2, before the open event 3.
  EXPECT_EQ(CountOpenFloorInfectionEvents(), 1);
  // The index here counts open events and not list positions; with one open event, index 1 finds
  // nothing.
  ASSERT_TRUE(GetOpenFloorInfectionEvent(0, &record, &progress));
  EXPECT_EQ(record.id, 1);
  EXPECT_FALSE(GetOpenFloorInfectionEvent(1, &record, &progress));
  EXPECT_EQ(GetFloorInfectionPointsPerPlay(), 1000);

  // Reads event 0 again, because the calls above share the same record and have written other
  // events into it.
  ASSERT_TRUE(GetFloorInfectionEventEntry(0, &record, &progress));
  FloorInfectionMusicTexts texts;
  EXPECT_FALSE(GetFloorInfectionStepReward(&record, 1, &texts));  // target 10 names no partner title
  EXPECT_STREQ(texts.logo, "");
  // Only the test's record is changed. Target 3 gives the logo fi_logo_03, and step 1 picks
  // musics[1], which is music 102.
  record.target_id = 3;
  ASSERT_TRUE(GetFloorInfectionStepReward(&record, 1, &texts));
  EXPECT_EQ(texts.music_id, 102);
  EXPECT_STREQ(texts.logo, "fi_logo_03");
  EXPECT_STREQ(texts.title, "Demo B");
  EXPECT_STREQ(texts.artist, "SQ Sound Team");
  EXPECT_FALSE(GetFloorInfectionStepReward(&record, 2, &texts));  // an empty slot: no music
  EXPECT_FALSE(GetFloorInfectionStepReward(&record, 5, &texts));
}

TEST_F(AnswerObjectsTest, TournamentOperationLeavesTheEventsEmpty) {
  GameRuleHooks rules = *GameRules();
  rules.tournament_mode = [] { return true; };
  SetGameRuleHooks(&rules);
  // Plants an event first, so an empty list at the end shows that the load cleared it and did not
  // merely skip the reading.
  GetFloorInfectionGameData()->events.push_back({});
  Load("floor_infection.xml");
  EXPECT_TRUE(GetFloorInfectionGameData()->events.empty());
}

TEST_F(AnswerObjectsTest, TheFloorInfectionSaveTakesTheAnswersProgress) {
  Load("floor_infection.xml");
  // The request machine as the save meets it: the values as queued, then
  // the answer the test gives.
  static int32_t state, answer[2], sent[2];
  // The hooks are plain function pointers, so their lambdas can capture nothing and reach the
  // test's values only because those are static.
  static const FloorInfectionRequestHooks hooks = {[](int32_t event_id, int32_t value) {
                                                     sent[0] = event_id;
                                                     sent[1] = value;
                                                     state = kRequestRunning;
                                                     return true;
                                                   },
                                                   [] { return state; },
                                                   [](int32_t *result, int32_t *after) {
                                                     *result = answer[0];
                                                     *after = answer[1];
                                                   }};
  state = kRequestFailed;
  SetFloorInfectionRequestHooks(&hooks);
  int32_t code = 7, progress = 0;
  EXPECT_FALSE(StartFloorInfectionSave(1, 50));  // not entered
  // A true result means that no request is running, not that a save succeeded; the code tells
  // that. Here nothing was ever started.
  EXPECT_TRUE(PollFloorInfectionSave(&code, &progress));
  Enter(true);
  EXPECT_FALSE(StartFloorInfectionSave(9, 50));  // no such event
  ASSERT_TRUE(StartFloorInfectionSave(1, 50));
  EXPECT_EQ(sent[0], 1);
  EXPECT_EQ(sent[1], 50);
  EXPECT_FALSE(PollFloorInfectionSave(&code, &progress));  // running
  answer[0] = 0;
  answer[1] = 350;
  state = kRequestDone;
  ASSERT_TRUE(PollFloorInfectionSave(&code, &progress));
  EXPECT_EQ(code, 0);
  // The poll hands out the answer's two values and leaves the event at 350, up from the 300 it was
  // loaded with.
  EXPECT_EQ(progress, 350);
  EXPECT_EQ(GetFloorInfectionGameData()->FindFloorInfection(1)->exp, 350);

  // The save fails this time. The answer still holds 0 and 350, so a code of -1 with progress
  // untouched shows that it is not read after a failure. The 60 points are not added to the event
  // either.
  ASSERT_TRUE(StartFloorInfectionSave(1, 60));
  state = kRequestFailed;
  progress = 0;
  ASSERT_TRUE(PollFloorInfectionSave(&code, &progress));
  EXPECT_EQ(code, -1);
  EXPECT_EQ(progress, 0);
  EXPECT_EQ(GetFloorInfectionGameData()->FindFloorInfection(1)->exp, 350);
}

TEST_F(AnswerObjectsTest, CreatorItemsStopAt256) {
  GetCreatorItemGameData()->Reset();
  auto answer = DemoAnswer("creator_items.xml");
  // The reader reports failure when the items do not all fit, yet keeps the first 256, from which
  // index 255 is the last that can be read.
  EXPECT_FALSE(GetCreatorItemGameData()->ReadCreatorItems(answer->top));
  EXPECT_EQ(GetCreatorItemGameData()->GetCount(), 256);
  EXPECT_EQ(GetCreatorItemGameData()->GetItem(255)->itemId, 1255);
  EXPECT_EQ(GetCreatorItemGameData()->GetItem(256), nullptr);
  AnswerText eleven(
      "<p><creator_item><info><creator_type __type=\"u32\">11</creator_type></info></creator_item></p>");
  GetCreatorItemGameData()->Reset();
  // An item of creator type 11 is left out without making the read fail, unlike a full list: the
  // result is true and the count stays 0.
  EXPECT_TRUE(GetCreatorItemGameData()->ReadCreatorItems(eleven.top));
  EXPECT_EQ(GetCreatorItemGameData()->GetCount(), 0);
  EXPECT_FALSE(GetCreatorItemGameData()->HasCreatorType(11));
}

TEST_F(AnswerObjectsTest, SerialCodeAnswers) {
  CSerialCodeGameData *serial = GetSerialCodeGameData();
  // Before any answer the result is -1, which keeps it apart from 0, the result of the accepted
  // answer below.
  EXPECT_EQ(serial->GetSerialResult(), -1);
  auto whole = DemoAnswer("serial_code.xml");
  ASSERT_TRUE(OvmServ::OnSerialCodeAnswer(whole->top));
  EXPECT_EQ(serial->GetSerialResult(), 0);
  EXPECT_STREQ(serial->GetSerialName(), "Demo Serial");
  ASSERT_EQ(serial->GetSerialItemCount(), 2);
  EXPECT_EQ(serial->GetSerialItem(1)->id, 102u);
  EXPECT_EQ(serial->GetSerialItem(2), nullptr);
  EXPECT_EQ(serial->GetGamecoinPacket(), 120u);
  EXPECT_EQ(serial->GetGamecoinBlock(), 340u);

  auto broken = DemoAnswer("serial_code_no_block.xml");
  EXPECT_FALSE(serial->ReadSerialCode(broken->top));
  EXPECT_EQ(serial->GetSerialResult(), -1);  // never read as accepted
  // A failed read resets the result but leaves the items and coins of the earlier answer in place.
  // A caller must therefore look at the result first, since a count of 2 does not show that the
  // last answer was good.
  EXPECT_EQ(serial->GetSerialItemCount(), 2);
  EXPECT_EQ(serial->GetGamecoinPacket(), 120u);
}

}  // namespace
}  // namespace gamedata_test
