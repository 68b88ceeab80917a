// The master's choice of the next sub-scene, row by row, over a work whose
// flags each case sets and services that answer as the case says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry-scene.h"
#include "support/entry-fixture.h"

namespace {

// Calls NextCardEntrySubScene directly, with no dispatcher or scenes running, and compares the id
// it returns, the services it called and the mode and kind it wrote. A case states a finished
// child and its result, and arranges the work's flags and the global world that the fake services
// read. The services log their calls into that same world, so it has to be reset before a case is
// arranged.
struct World {
  int32_t ovcoinStatus = 0;
  bool tournament = false, gameEndSaved = false;
  std::vector<std::string> calls;
};
// Global because the services are plain function pointers: their lambdas cannot capture a test's
// own state.
World g_world;

// Filled by position: the first three answer from g_world, the last three log their call. A new or
// moved service has to be matched here in the same order.
const CardEntryServices kFakeServices = {
    [] { return g_world.ovcoinStatus; },
    [] { return g_world.tournament; },
    [] { return g_world.gameEndSaved; },
    [] { g_world.calls.push_back("game start"); },
    [] { g_world.calls.push_back("player state"); },
    [] { g_world.calls.push_back("reset requests"); },
};

struct Case {
  const char *what;
  int32_t child;
  intptr_t result;
  int32_t next;
  // A plain function pointer, so a row can name a helper or hold a lambda without captures. It may
  // change the work, g_world or both.
  void (*arrange)(CCardEntryWork *work);
  std::vector<std::string> calls;
};

void Nothing(CCardEntryWork *) {}
void Identified(CCardEntryWork *work) { work->playerIdentified = true; }
// The saved game end is an answer of the services, not a flag of the work, so the work goes
// unused.
void GameEndSaved(CCardEntryWork *) { g_world.gameEndSaved = true; }
void RegistChosen(CCardEntryWork *work) { work->registChosen = true; }
void NewPlayer(CCardEntryWork *work) { work->newPlayer = true; }
void CheckinCard(CCardEntryWork *work) { work->cardInfo.ovcoinState = 1; }
// With the name already entered the new player skips the name entry, and the card's state then
// decides: the row expects the check-in, where NewPlayer alone expects the name entry.
void NewPlayerNamedCheckinCard(CCardEntryWork *work) {
  work->newPlayer = true;
  work->nameEntered = true;
  CheckinCard(work);
}
// The card alone would lead to the check-in; status 3 is what turns the row to the information
// scene.
void CheckinCardOvcoinBusy(CCardEntryWork *work) {
  CheckinCard(work);
  g_world.ovcoinStatus = 3;
}
void CheckinCardTournament(CCardEntryWork *work) {
  CheckinCard(work);
  g_world.tournament = true;
}

class TransitionTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    g_world = World();
    SetCardEntryServices(&kFakeServices);
  }
  // The services are taken back before the base fixture is torn down, so the fakes do not stay
  // installed for a later test.
  void TearDown() override {
    SetCardEntryServices(nullptr);
    EntryTest::TearDown();
  }
};

TEST_F(TransitionTest, EveryRowOfTheTable) {
  const Case cases[] = {
      {"caution", kEntryCautionId, 3, kCardEntryEndId, Nothing, {}},
      {"join failed", kCardEntryJoinId, 1, kCardEntryErrorEndId, Nothing, {}},
      {"join other result", kCardEntryJoinId, 2, kCardEntryChainEnd, Nothing, {}},
      {"join identified", kCardEntryJoinId, 0, kCardEntryAuthId, Identified, {}},
      {"join after a saved game end", kCardEntryJoinId, 0, kCardEntryAuthId, GameEndSaved, {}},
      {"join guest", kCardEntryJoinId, 0, kCardEntryInformationId, Nothing, {}},
      {"new pass, register", kCardEntryNewOvPassId, 1, kCardEntryRegistId, RegistChosen, {}},
      {"new pass, not", kCardEntryNewOvPassId, 0, kCardEntryErrorEndId, Nothing, {}},
      {"auth failed", kCardEntryAuthId, 1, kCardEntryErrorEndId, Nothing, {}},
      {"regist other result", kCardEntryRegistId, 2, kCardEntryChainEnd, Nothing, {}},
      {"auth new player", kCardEntryAuthId, 0, kNameEntrySceneId, NewPlayer, {}},
      {"regist new player named", kCardEntryRegistId, 0, kCardEntryCheckinId, NewPlayerNamedCheckinCard, {}},
      {"auth, e-money card", kCardEntryAuthId, 0, kCardEntryCheckinId, CheckinCard, {}},
      {"auth, no e-money", kCardEntryAuthId, 0, kCardEntryInformationId, Nothing, {}},
      {"auth, e-money library busy", kCardEntryAuthId, 0, kCardEntryInformationId, CheckinCardOvcoinBusy, {}},
      {"auth, tournament", kCardEntryAuthId, 0, kCardEntryInformationId, CheckinCardTournament, {}},
      {"auth after a saved game end",
       kCardEntryAuthId,
       0,
       kCardEntryInformationId,
       [](CCardEntryWork *work) {
         // The card is set so that the saved game end is what decides: without it this row would
         // go to the check-in. After the join the same flag leads to the auth child instead.
         CheckinCard(work);
         g_world.gameEndSaved = true;
       },
       {}},
      {"check-in", kCardEntryCheckinId, 1, kCardEntryInformationId, Nothing, {}},
      {"information", kCardEntryInformationId, 0, kCardEntryModeSelectId, Nothing, {"reset requests"}},
      {"mode select failed", kCardEntryModeSelectId, 1, kCardEntryErrorEndId, Nothing, {}},
      {"mode select other", kCardEntryModeSelectId, 2, kCardEntryChainEnd, Nothing, {}},
      {"mode select", kCardEntryModeSelectId, 0, kMyRoomSceneId, Nothing, {"game start", "player state"}},
      {"error end", kCardEntryErrorEndId, 0, kCardEntryChainEnd, Nothing, {}},
      {"end", kCardEntryEndId, 0, kCardEntryChainEnd, Nothing, {}},
      {"name entry failed", kNameEntrySceneId, 1, kCardEntryErrorEndId, Nothing, {}},
      {"name entry other", kNameEntrySceneId, 5, kCardEntryChainEnd, Nothing, {}},
      {"name entry", kNameEntrySceneId, 0, kCardEntryAuthId, Nothing, {}},
      {"map select", kRadarMapSelectId, 0, kEntryCautionId, Nothing, {}},
      {"my room", kMyRoomSceneId, 1, kCardEntryEndId, Nothing, {}},
      {"an unknown id", 99, 0, kCardEntryChainEnd, Nothing, {}},
  };
  for (const Case &c : cases) {
    // Reset before arrange, which may write to g_world; otherwise a tournament or a logged call of
    // an earlier row would carry over into this one.
    g_world = World();
    CCardEntryWork work;
    c.arrange(&work);
    int32_t mode = 3, kind = 1;
    // The fade is null here, even for the end child; the pair is passed but not compared, as the
    // next test covers both.
    EXPECT_EQ(NextCardEntrySubScene(&work, c.child, c.result, &mode, &kind, nullptr), c.next) << c.what;
    EXPECT_EQ(g_world.calls, c.calls) << c.what;
  }
}

TEST_F(TransitionTest, TheEndsPublishTheirPair) {
  CCardEntryWork work;
  // Values unlike the zeros below, so finding 2 and 3 at the end shows that they came from the
  // work.
  work.chosenMode = 2;
  work.chosenKind = 3;
  int32_t mode = 0, kind = 0;
  NextCardEntrySubScene(&work, kCardEntryErrorEndId, 0, &mode, &kind, nullptr);
  EXPECT_EQ(mode, kEntryNoPlayMode);
  EXPECT_EQ(kind, kEntryNoPlayKind);
  ScreenFade fade = {};
  ScreenFade_Init(&fade, kEntryFadePriority);
  // The same mode and kind still hold the no-play pair from the error end, so this call has to
  // overwrite them with the chosen 2 and 3. It also has to start the fade, seen by its kind.
  NextCardEntrySubScene(&work, kCardEntryEndId, 0, &mode, &kind, &fade);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(fade.kind, 5);
}

// A player whose load reports a new player names it once: the second
// return of the auth child goes on past the name entry.
TEST_F(TransitionTest, TheNameEntryRunsOnce) {
  // One work serves all three calls, since the memory that the name was entered has to live in it;
  // the test sets nothing between them.
  CCardEntryWork work;
  work.newPlayer = true;
  int32_t mode = 0, kind = 0;
  int32_t next = NextCardEntrySubScene(&work, kCardEntryAuthId, 0, &mode, &kind, nullptr);
  ASSERT_EQ(next, kNameEntrySceneId);
  next = NextCardEntrySubScene(&work, next, 0, &mode, &kind, nullptr);
  ASSERT_EQ(next, kCardEntryAuthId);
  // The same child and result as the first call now lead elsewhere: newPlayer no longer asks for a
  // name, and with no e-money card set the check-in is passed over too.
  EXPECT_EQ(NextCardEntrySubScene(&work, next, 0, &mode, &kind, nullptr), kCardEntryInformationId);
}

}  // namespace
