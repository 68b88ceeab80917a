// The attract, total-result and test-mode flows on their own, and the
// main flow's rows that a run does not reach, asked directly.
#include <gtest/gtest.h>

#include "flow/flow-fixture.h"
#include "gamedata-manager.h"
#include "gamedata-player.h"
#include "gamehelper-extend.h"
#include "kzm-property.h"
#include "play-demo-selector.h"

namespace flow_test {
namespace {

// One case of the title demo flow. An expected choice reads "flow: finished returned result ->
// next", so "4: 12 returned 0 -> 20" means flow 4 was told that 12 ended with 0 and chose 20. The
// first choice has -1 as the finished id because nothing has run yet.
struct AttractCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char *name;
  bool information_page;
  bool tournament;
  // The demo games that end with the demo chooser still there (its mode
  // on); the next one lets it go.
  int chooser_kept;
  // Only the start of the run is compared: the flow may make more choices than are listed, but not
  // fewer.
  std::vector<std::string> choices;
};

// After each 12 comes the next stop of the rotation: 20, 19, 37, then 13 again, with a 42 between
// stops. Without the information page, 13 follows 19 directly. In a tournament the stops for 20
// and 19 are still used up but give 42, so 37 comes after the third 12.
const AttractCase kAttractCases[] = {
    {"WithInformationPage",
     true,
     false,
     0,
     {"4: -1 returned 0 -> 42", "4: 42 returned 0 -> 13", "4: 13 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 20", "4: 20 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 19", "4: 19 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 37", "4: 37 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 13"}},
    {"WithoutInformationPage",
     false,
     false,
     0,
     {"4: -1 returned 0 -> 42", "4: 42 returned 0 -> 13", "4: 13 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 20", "4: 20 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 19", "4: 19 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 13", "4: 13 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 20"}},
    {"TournamentSkipsTheDemos",
     true,
     true,
     0,
     {"4: -1 returned 0 -> 42", "4: 42 returned 0 -> 13", "4: 13 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 42", "4: 42 returned 0 -> 12",
      "4: 12 returned 0 -> 42", "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 37",
      "4: 37 returned 0 -> 42", "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 13",
      "4: 13 returned 0 -> 42", "4: 42 returned 0 -> 12"}},
    {"ChooserRepeatsTheDemoGame",
     true,
     false,
     2,
     {"4: -1 returned 0 -> 42", "4: 42 returned 0 -> 13", "4: 13 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 20", "4: 20 returned 0 -> 42",
      "4: 42 returned 0 -> 12", "4: 12 returned 0 -> 19", "4: 19 returned 0 -> 19",
      "4: 19 returned 0 -> 19", "4: 19 returned 0 -> 42", "4: 42 returned 0 -> 12",
      "4: 12 returned 0 -> 37", "4: 37 returned 0 -> 42"}},
};

// As a demo game ends: the chooser it made stays while its mode is on.
void EndDemoGame(bool chooserKept) {
  // Called for its effect, not its result: a chooser has to exist before the mode is set and the
  // release decides whether to drop it.
  GetDemoMusicSelector();
  SetDemoSelectorMode(chooserKept ? 1 : kDemoModeOff);
  ReleaseDemoMusicSelectorUnlessKept();
}

const char kInformationPage[] =
    "<common><extend><info><extend_id __type=\"u32\">1</extend_id>"
    "<extend_type __type=\"u32\">1</extend_type><param_num_1 __type=\"s32\">5</param_num_1></info>"
    "</extend></common>";

// Reads the extend answer with one information page into the game data.
void AddInformationPage() {
  // Storage for the parsed document, 16384 * 8 = 131072 bytes. The elements are uint64_t so that
  // the block is aligned for 8-byte values, and it must outlive the document.
  std::vector<uint64_t> memory(1 << 14);
  property doc = property_mem_read(kInformationPage, sizeof(kInformationPage) - 1,
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                   memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
  // A failed ASSERT in this helper leaves only the helper; the calling test carries on.
  ASSERT_NE(doc, nullptr);
  GetExtendGameData()->ReadExtend(
      property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
  property_destroy(doc);
  // Looked up after the document is destroyed, so the entry has to come from the game data itself.
  ASSERT_NE(GetExtendType5Entry(0), nullptr);
}

class OtherFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    // The dispatcher goes first because its destructor detaches and deletes the processes still
    // running, and they may still use the game data. The chooser is then released with its mode
    // off, so one kept by a test does not reach the next.
    dispatcher_.reset();
    EndDemoGame(false);
    DestroyAllGameData();
    FlowTest::TearDown();
  }
  // Queue the scene results before calling this, since the frames run before it returns. Creation
  // is a mail, so the flow only comes into being at the end of the first frame.
  void StartFlow(int32_t id, int frames) {
    dispatcher_ = std::make_unique<CDispatcher>(table_.data());
    ASSERT_TRUE(dispatcher_->PostCreate(id, 0));
    RunFrames(frames);
  }
  void QueueEach(std::initializer_list<int32_t> ids, intptr_t result = 0) {
    for (int32_t id : ids) Queue(id, {result});
  }
};

class AttractFlowTest : public OtherFlowTest, public ::testing::WithParamInterface<AttractCase> {};

TEST_P(AttractFlowTest, Rotation) {
  const AttractCase &c = GetParam();
  if (c.information_page) AddInformationPage();
  // Operation mode 2 is what makes the flow pass over the demo stops.
  if (c.tournament) GetCabinetSettingGameData()->GetGameSettings()->operationMode = 2;
  // Twenty rounds give each scene more results than the listed choices use up.
  for (int i = 0; i < 20; ++i) {
    QueueEach({42, 13, 12, 20, 37});
    // The callback runs later, when 19 ends, so it captures the answer for this round by value.
    // With chooser_kept 2, rounds 0 and 1 keep the chooser and 19 follows itself twice; round 2
    // releases it and 42 comes next.
    Queue(19, {0, 1, [kept = i < c.chooser_kept] { EndDemoGame(kept); }});
  }
  StartFlow(kTitleDemoFlowId, 50);
  std::vector<std::string> choices = Choices(kTitleDemoFlowId);
  // Checked before the resize, which would otherwise pad a short run with empty strings.
  ASSERT_GE(choices.size(), c.choices.size());
  choices.resize(c.choices.size());
  EXPECT_EQ(choices, c.choices);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttractFlowTest, ::testing::ValuesIn(kAttractCases),
                         [](const ::testing::TestParamInfo<AttractCase> &info) {
                           return info.param.name;
                         });

using AttractFlowEndTest = OtherFlowTest;

// The information state: 1 for the warning scene, 4 for the others.
TEST_F(AttractFlowEndTest, InformationStateFollowsTheScene) {
  QueueEach({42, 13, 42});
  StartFlow(kTitleDemoFlowId, 10);
  EXPECT_EQ(Attaches(42), std::vector<std::string>({"42 attach 0 serial 0 credit 0 info 4",
                                                    "42 attach 0 serial 0 credit 0 info 4"}));
  EXPECT_EQ(Attaches(13), std::vector<std::string>({"13 attach 0 serial 0 credit 0 info 1"}));
}

TEST_F(AttractFlowEndTest, NonZeroResultIsTheNextScene) {
  QueueEach({42, 13, 42});
  Queue(12, {7});
  StartFlow(kTitleDemoFlowId, 20);
  std::vector<std::string> choices = Choices(kTitleDemoFlowId);
  ASSERT_FALSE(choices.empty());
  // The result 7 is taken as the next process id in place of the rotation's own pick, and 7 is
  // then alive in the dispatcher.
  EXPECT_EQ(choices.back(), "4: 12 returned 7 -> 7");
  EXPECT_NE(dispatcher_->Find(7), nullptr);
}

TEST_F(AttractFlowEndTest, IntMaxEndsTheFlow) {
  // INT_MAX as a result passes through as the next id and ends the flow instead of naming a scene.
  Queue(42, {INT_MAX});
  StartFlow(kTitleDemoFlowId, 10);
  EXPECT_EQ(Choices(kTitleDemoFlowId),
            std::vector<std::string>(
                {"4: -1 returned 0 -> 42", "4: 42 returned 2147483647 -> 2147483647"}));
  EXPECT_EQ(dispatcher_->Find(kTitleDemoFlowId), nullptr);
}

TEST_F(AttractFlowEndTest, TotalResultChain) {
  // Each scene returns 0, so the order comes from the flow; after 9 it picks INT_MAX itself and is
  // disposed.
  QueueEach({16, 33, 9});
  StartFlow(kTotalResultFlowId, 20);
  EXPECT_EQ(Choices(kTotalResultFlowId),
            std::vector<std::string>({"5: -1 returned 0 -> 16", "5: 16 returned 0 -> 33",
                                      "5: 33 returned 0 -> 9", "5: 9 returned 0 -> 2147483647"}));
  EXPECT_EQ(dispatcher_->Find(kTotalResultFlowId), nullptr);
}

TEST_F(AttractFlowEndTest, TestModeFlowReturnsWithTheTestMenu) {
  Queue(43, {0, 5});
  StartFlow(kTestModeFlowId, 20);
  EXPECT_EQ(Choices(kTestModeFlowId),
            std::vector<std::string>({"3: -1 returned 0 -> 43", "3: 43 returned 0 -> 2147483647"}));
  EXPECT_EQ(dispatcher_->Find(kTestModeFlowId), nullptr);
}

// Rows asked of an unattached main flow: card out, the station, the QC
// menu and results the table does not name.
struct RowCase {
  const char *name;
  int32_t finished;
  intptr_t result;
  bool game_end_saved;
  bool player_entered;
  int32_t next;
};

// The first four rows come in pairs that differ in one flag: 33 leads to 21 with a saved game end
// and to 9 without, 34 leads to 33 with an entered player and to 9 without. A result of 5 from 18
// and the unknown id 123 both fall back to 4.
const RowCase kRowCases[] = {
    {"CardOutWithContinue", 33, 0, true, false, 21},
    {"CardOutWithoutContinue", 33, 0, false, false, 9},
    {"StationWithPlayer", 34, 0, false, true, 33},
    {"StationWithoutPlayer", 34, 0, false, false, 9},
    {"QcMenu", 79, 5, false, false, 1},
    {"AttractWithoutEnd", 4, 0, false, false, 4},
    {"GameWithOtherResult", 18, 5, false, false, 4},
    {"UnknownProcess", 123, 0, false, false, 4},
};

class MainFlowRowTest : public OtherFlowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MainFlowRowTest, Next) {
  const RowCase &c = GetParam();
  // Both flags are written for every row, also where the row does not depend on them, so nothing
  // carries over from an earlier row.
  SetGameEndSaved(c.game_end_saved ? 1 : 0);
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = c.player_entered ? 1 : 0;
  // Never handed to a dispatcher: the answer comes from the two arguments and the game data set
  // above.
  CAppMainFlow flow;
  EXPECT_EQ(flow.GetNextProcessId(c.finished, c.result), c.next);
}

INSTANTIATE_TEST_SUITE_P(Rows, MainFlowRowTest, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase> &info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace flow_test
