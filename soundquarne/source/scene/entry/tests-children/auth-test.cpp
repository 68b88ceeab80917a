// The authentication called on its own: the requests in order, a new
// player's two passes, the failures that end in "error_01", the volume
// ramp of the player-data screen, the generated musics' count, and the
// name of a player the server knows no name of.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "children-support.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "children/entry-player-prep.h"
#include "gamedata-records.h"
#include "gamehelper-player.h"

namespace {

using entry_children_test::ChildTest;
using entry_children_test::g_run;
using entry_children_test::g_script;
using entry_children_test::Script;

using entry_children_test::StartPresses;

// Runs the authentication child through the shared fixture and reads the log of request starts
// afterwards. Partner checks are logged too, so the tests compare the server requests through
// Requests(), which leaves them out.
class AuthTest : public ChildTest {
 protected:
  std::vector<std::string> Requests() const {
    std::vector<std::string> requests;
    // A load is logged as "load " plus the card number, so it is matched by its prefix and
    // shortened to "load"; the other three names must match whole.
    for (const std::string &call : Calls())
      if (call.rfind("load", 0) == 0 || call == "music" || call == "rival" || call == "frozen")
        requests.push_back(call.rfind("load", 0) == 0 ? "load" : call);
    return requests;
  }
};

const std::vector<std::string> kAllLoads = {"load", "music", "rival", "frozen"};

TEST_F(AuthTest, AKnownPlayerLoadsInOrderAndLeavesThroughThePlayerData) {
  g_script.partner[1] = 3;  // the join's partner request never answered
  ScriptButtons(StartPresses(100, 3000));
  ASSERT_GT(RunChild(kCardEntryAuthId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Requests(), kAllLoads);
  EXPECT_FALSE(work_->newPlayer);
}

TEST_F(AuthTest, TheJoinsPartnerAnswerBringsThePartnerChecksFirst) {
  g_script.partner[1] = 1;
  ScriptButtons(StartPresses(100, 3000));
  ASSERT_GT(RunChild(kCardEntryAuthId), 0);
  EXPECT_EQ(g_run.returned, 0);
  const std::vector<std::string> calls = Calls();
  // The size check ends the test before begin() + 3 could pass the end of a short log, and a
  // fourth entry shows that requests follow the three checks.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"partner 2", "partner 3", "partner 5"}));
}

TEST_F(AuthTest, APartnerCheckNotFullyValidEndsInTheFirstError) {
  // Channel 1 keeps its default answer of 1, so the partner checks run; channel 3 then answers 3
  // where 1 passes, and the load must not start.
  g_script.partner[3] = 3;
  ASSERT_GT(RunChild(kCardEntryAuthId), 0);
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_STREQ(ErrorPicture(), "error_01");
  EXPECT_TRUE(Requests().empty());
}

struct NewPlayerCase {
  int32_t status;
  bool inherit;
};

class AuthNewPlayerTest : public AuthTest, public testing::WithParamInterface<NewPlayerCase> {};

TEST_P(AuthNewPlayerTest, TheFirstPassSkipsMusicAndRivalsAndTheSecondLoadsThem) {
  // The script keeps this status for both passes. The work is shared as well, so the newPlayer
  // flag set by the first pass is still there when the second starts.
  g_script.loadedStatus = GetParam().status;
  ASSERT_GT(RunChild(kCardEntryAuthId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"load", "frozen"}));
  EXPECT_TRUE(work_->newPlayer);
  EXPECT_EQ(work_->inheritOffered, GetParam().inherit);
  EXPECT_TRUE(work_->termsAgreed);

  g_script.calls.clear();
  // Start() leaves the last result in place. Without this line RunChild would see the old 0 after
  // one frame and take the second pass for finished.
  g_run.returned = entry_children_test::kNoReturn;
  ScriptButtons(StartPresses(100, 3000));
  ASSERT_GT(RunChild(kCardEntryAuthId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Requests(), kAllLoads) << "after the name entry";
}

INSTANTIATE_TEST_SUITE_P(Statuses, AuthNewPlayerTest, testing::Values(NewPlayerCase{1, false}, NewPlayerCase{2, true}));

struct FailureCase {
  const char *name;
  // A pointer to a member of Script, so one test body can set whichever answer the case picks.
  int32_t Script::*field;
  int32_t value;
  const char *trace;  // "" for none
};

class AuthFailureTest : public AuthTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(AuthFailureTest, EndsInTheFirstErrorWithResultOne) {
  g_script.*GetParam().field = GetParam().value;
  // The busy cases answer 1 at every poll, so the child has to give up by itself; the limit is
  // above the default 8000 to leave it room.
  ASSERT_GT(RunChild(kCardEntryAuthId, 12000), 0);
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_STREQ(ErrorPicture(), "error_01");
  // The first character is read directly, so a case without a trace needs "" and not a null
  // pointer.
  if (*GetParam().trace) {
    EXPECT_TRUE(Traced(GetParam().trace)) << GetParam().trace;
  }
}

// In the first case the frozen request finishes with 0 and its separate result of 1 brings the
// error. The others answer 0xffff for failed or 1 for busy. The names become test names, so they
// must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, AuthFailureTest,
    testing::Values(FailureCase{"FrozenResultOne", &Script::frozenResult, 1, ""},
                    FailureCase{"FrozenFailed", &Script::frozen, 0xffff, ""},
                    FailureCase{"LoadFailed", &Script::load, 0xffff, ""},
                    FailureCase{"LoadBusy", &Script::load, 1, "CE.AuthS.:StateFGetPD GMLD R_BUSY 3600"},
                    FailureCase{"MusicBusy", &Script::music, 1, "CE.AuthS.:StateFGetPD MSCL R_BUSY 3600"},
                    FailureCase{"FrozenBusy", &Script::frozen, 1, "CE.AuthS.:StateFGetPD FRZN R_BUSY 3600"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(AuthTest, HeadphoneHeldRampsTheVolumeEvery20FramesAndStartWaitsForIt) {
  GetPlayerSettingRecord()->headphone = 5;
  // Button 10 goes down at frame 0 and has no matching up line, so it stays held.
  ScriptButtons("0 button 10 down\n" + StartPresses(100, 3000));
  Start(kCardEntryAuthId);
  std::vector<int> stepFrames;
  int last = -1, frame = 0;
  while (++frame < 3000 && g_run.returned == entry_children_test::kNoReturn) {
    Step();
    const int level = GetPlayerSettingRecord()->headphone;
    // Because last starts at -1, the first visible level counts as a step: levels 1 to 5 give five
    // entries and four gaps of 20 frames, 80 in all.
    if (work_->playerData.IsVisible() && level != last) {
      stepFrames.push_back(frame);
      last = level;
    }
  }
  EXPECT_EQ(g_run.returned, 0);
  ASSERT_EQ(stepFrames.size(), 5u) << "1 to 5";
  for (size_t i = 1; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], 20);
  EXPECT_GT(frame, stepFrames.back()) << "START waited for the last step";
  EXPECT_EQ(GetPlayerSettingRecord()->headphone, 5);
}

TEST_F(AuthTest, GeneratedMusicRecordsMissingAndDifficultyThreeAddNothing) {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  // A music_id of -1 marks a record as missing. Clearing all five difficulties keeps other play
  // counts out of the sum below.
  for (int32_t music : kGeneratedMusicIds)
    for (int32_t difficulty = 0; difficulty < 5; ++difficulty) records->GetRecord(music, difficulty)->music_id = -1;
  EXPECT_EQ(CountGeneratedMusicPlays(), 0);
  // Each record holds 2 plays: difficulties 0 and 4 give 2 + 2 = 4, while counting difficulty 3
  // too would give 6.
  for (int32_t difficulty : {0, 3, 4}) {
    MusicRecordData *record = records->GetRecord(1259, difficulty);
    record->music_id = 1259;
    record->play_count = 2;
  }
  EXPECT_EQ(CountGeneratedMusicPlays(), 4) << "difficulties 0 and 4, never 3";
}

// The partner board's name stands in for a name the load left empty, cut
// at a whole character to the profile's eight bytes; a loaded name stays,
// a player nobody identified keeps none (the guest's name), and a new
// player's name is left to the name entry.
TEST_F(AuthTest, AnIdentifiedPlayerWithoutANameTakesThePartnersName) {
  // LONGERNAME loses its last two bytes. The last name takes 1 + 4 x 2 = 9 bytes in Shift-JIS; a
  // cut at 8 would split the fourth wide character, so 7 bytes remain.
  struct Case {
    const char *loaded, *partner;  // partner: UTF-8
    bool identified;
    int32_t status;
    const char *name;  // Shift-JIS
  } cases[] = {{"", "DEMO", true, 0, "DEMO"},
               {"KEPT", "DEMO", true, 0, "KEPT"},
               {"", "DEMO", false, 0, "GUEST"},
               {"", "DEMO", true, 1, "GUEST"},
               {"", "LONGERNAME", true, 0, "LONGERNA"},
               {"", "A\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88", true, 0, "A\x82\xa0\x82\xa2\x82\xa4"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.partner);
    // The zeroed message supplies the name's terminator, which the copy below leaves out.
    PartnerStartPlay message = {};
    std::memcpy(message.name, c.partner, std::strlen(c.partner));
    GetPlayerMirtInfo()->FillFromStartPlay(message);
    PlayerInfoData *profile = GetPlayerInfoRecord();
    std::snprintf(profile->name, sizeof profile->name, "%s", c.loaded);
    profile->result = c.status;
    work_->playerIdentified = c.identified;
    PrepareLoadedPlayer(*work_);
    EXPECT_STREQ(GetPlayerName(), c.name);
  }
}

}  // namespace
